// Small makers of tree nodes for tests that need trees the parser would build
// (or could never build), each node at a chosen source line.
#pragma once

#include <initializer_list>

#include "runtime/pool_allocator.h"
#include "tree/intermediate.h"
#include "types/pool_fixture.h"

namespace esslc {

// Every maker is static and ends in at, which stamps the line, so calls can be nested into a whole
// tree in one expression. Children are linked by pointer and not copied.
class HandBuiltTreeTest : public PoolTest {
 protected:
  static SourceLocation lineAt(uint32_t line) { return makeLocation(0, line); }

  // Returns the node under its own type, so a maker can go on with setters that only that kind of
  // node has.
  template <class Node>
  static Node* at(Node* node, uint32_t line) {
    node->setLine(lineAt(line));
    return node;
  }

  static Type intType(Qualifier qualifier = EQualTemporary) { return Type(EBasicInt, EPrecNone, qualifier); }
  static Type floatType(Qualifier qualifier = EQualTemporary) { return Type(EBasicFloat, EPrecNone, qualifier); }
  static Type arrayOf(Type type, int size) {
    type.setArray(true, size);
    return type;
  }

  static SymbolNode* symbol(int32_t id, const char* name, const Type& type, uint32_t line = 1) {
    return at(new SymbolNode(id, name, type), line);
  }
  static ConstantNode* intConstant(int32_t value, uint32_t line = 1) {
    // The cell is raw pool memory with no constructor run, so setInt must come before the node
    // uses it. It lives as long as the pool's scope.
    ConstantUnion* cell = static_cast<ConstantUnion*>(newFromCurrentPool(sizeof(ConstantUnion)));
    cell->setInt(value);
    return at(new ConstantNode(cell, intType(EQualConst)), line);
  }
  static ConstantNode* floatConstant(float value, uint32_t line = 1) {
    ConstantUnion* cell = static_cast<ConstantUnion*>(newFromCurrentPool(sizeof(ConstantUnion)));
    cell->setFloat(value);
    return at(new ConstantNode(cell, floatType(EQualConst)), line);
  }
  // The result type is int whatever the operands are, so a float or comparison node must be given
  // its type.
  static BinaryNode* binary(Operator op, TreeNode* left, TreeNode* right, uint32_t line = 1,
                            const Type& type = Type(EBasicInt)) {
    BinaryNode* node = at(new BinaryNode(op), line);
    node->setLeft(left);
    node->setRight(right);
    node->setType(type);
    return node;
  }
  // The type is fixed to int here; a test that needs another sets it on the returned node.
  static UnaryNode* unary(Operator op, TreeNode* operand, uint32_t line = 1) {
    UnaryNode* node = at(new UnaryNode(op), line);
    node->setOperand(operand);
    node->setType(Type(EBasicInt));
    return node;
  }
  // Adds the children in the order given and sets no type.
  static AggregateNode* aggregate(Operator op, std::initializer_list<TreeNode*> children, uint32_t line = 1) {
    AggregateNode* node = at(new AggregateNode(op), line);
    for (TreeNode* child : children) node->getChildren().push_back(child);
    return node;
  }
  static AggregateNode* sequence(std::initializer_list<TreeNode*> children, uint32_t line = 1) {
    return aggregate(EOpSequence, children, line);
  }
  static LoopNode* loop(LoopType type, TreeNode* init, TreeNode* condition, TreeNode* expression, TreeNode* body,
                        uint32_t line = 1) {
    return at(new LoopNode(type, init, condition, expression, body), line);
  }
};

}  // namespace esslc
