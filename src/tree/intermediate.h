// The intermediate tree: the node classes the front end builds a shader into
// and every later pass reads.
//
// This header owns the node classes, their fields and `as...` queries. The
// rules for building nodes (type resolution, conversions, folding) belong to
// the tree builder (tree/tree_builder.h); the walking protocol to
// tree/tree_visitor.h; the operator table to tree/operators.def.
//
// Nodes live in the compile's pool (PoolObject) and are never freed one by
// one: `delete node` only runs the destructor, and removeTree does that for a
// whole tree. A node's destructor never touches its children, so dropping a
// node from the tree (folding replaces an operator by a constant) is always
// safe. Nothing a node holds lies outside the pool (an aggregate's copy of
// the pragma table included), so a compile may also simply let the pool scope
// take a tree without walking it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "runtime/info_sink.h"
#include "runtime/pool_allocator.h"
#include "runtime/pool_containers.h"
#include "tree/constant_union.h"
#include "tree/operator.h"
#include "tree/tree_visitor.h"
#include "types/type.h"

namespace esslc {

class TypedNode;
class ConstantNode;
class SymbolNode;
class BinaryNode;
class UnaryNode;
class AggregateNode;
class SelectionNode;
class LoopNode;
class BranchNode;
class EqualityMemo;

// The pragma name-to-value table the front end keeps, and the copy of it a
// function definition keeps in the pool.
using PragmaTable = std::map<std::string, std::string>;
using PoolPragmaTable = PoolMap<PoolString, PoolString>;

// Which class a node is; lets traverse dispatch without a chain of queries.
enum class NodeClass : uint8_t { Symbol, Constant, Binary, Unary, Aggregate, Selection, Loop, Branch };

class TreeNode : public PoolObject {
 public:
  virtual ~TreeNode() = default;
  TreeNode(const TreeNode&) = delete;
  TreeNode& operator=(const TreeNode&) = delete;

  // Walks this node and its subtree with visitor (see tree/tree_visitor.h).
  void traverse(TreeVisitor* visitor);

  // The node as its class, or null. They read the node's class rather than
  // make a virtual call: the builder and every pass ask them at each node.
  TypedNode* asTyped();
  ConstantNode* asConstant();
  AggregateNode* asAggregate();
  BinaryNode* asBinary();
  UnaryNode* asUnary();
  SelectionNode* asSelection();
  SymbolNode* asSymbol();
  LoopNode* asLoop();

  SourceLocation getLine() const { return line_; }
  void setLine(SourceLocation line) { line_ = line; }
  NodeClass nodeClass() const { return class_; }

 protected:
  explicit TreeNode(NodeClass nodeClass, Operator op = EOpNull)
      : class_(nodeClass), op_(static_cast<int16_t>(op)) {}

  Operator op() const { return static_cast<Operator>(op_); }
  void setOperator(Operator op) { op_ = static_cast<int16_t>(op); }

  // Small members of the derived classes (a symbol's id, an aggregate's
  // flags) live in the room the layout leaves after the class, so that they
  // add no padding to nodes made by the hundred thousand.
  uint8_t flags() const { return flags_; }
  void setFlags(uint8_t flags) { flags_ = flags; }
  int32_t word() const { return word_; }
  void setWord(int32_t word) { word_ = word; }

 private:
  SourceLocation line_ = 0;
  NodeClass class_;
  uint8_t flags_ = 0;
  // The operator of an operator or branch node; EOpNull elsewhere.
  int16_t op_;
  int32_t word_ = 0;
};

class TypedNode : public TreeNode {
 public:

  const Type& getType() const { return type_; }
  Type& getType() { return type_; }
  void setType(const Type& type) { type_ = type; }

  BasicType getBasicType() const { return type_.getBasicType(); }
  Precision getPrecision() const { return type_.getPrecision(); }
  Qualifier getQualifier() const { return type_.getQualifier(); }
  void setPrecision(Precision precision) { type_.setPrecision(precision); }
  void setQualifier(Qualifier qualifier) { type_.setQualifier(qualifier); }
  int getNominalSize() const { return type_.getNominalSize(); }
  bool isMatrix() const { return type_.isMatrix(); }
  bool isArray() const { return type_.isArray(); }
  bool isVector() const { return type_.isVector(); }
  // Size 1 and not a matrix (arrays and structures included).
  bool isScalar() const { return type_.getNominalSize() == 1 && !type_.isMatrix(); }

 protected:
  TypedNode(NodeClass nodeClass, const Type& type, Operator op = EOpNull) : TreeNode(nodeClass, op), type_(type) {}

 private:
  Type type_;
};

class ConstantNode : public TypedNode {
 public:
  // Keeps values (objectSize(type) cells), it does not copy them.
  ConstantNode(ConstantUnion* values, const Type& type) : TypedNode(NodeClass::Constant, type), values_(values) {}


  ConstantUnion* getValues() const { return values_; }
  void setValues(ConstantUnion* values) { values_ = values; }

  // Folds op with right as second operand (null for a unary op) into a new
  // constant; null when the operation does not fold (tree/constant_folding.cpp).
  // Equality verdicts of large constants are kept in memo when one is given.
  ConstantNode* foldOperation(Operator op, ConstantNode* right, InfoSink& infoSink, EqualityMemo* memo = nullptr);

 private:
  ConstantUnion* values_;
};

class SymbolNode : public TypedNode {
 public:
  // Keeps name, which must outlive the node and never change (a pool string
  // no destructor runs on): the uses of one variable share its name.
  SymbolNode(int32_t id, const PoolString* name, const Type& type)
      : TypedNode(NodeClass::Symbol, type), name_(name) {
    setWord(id);
  }
  // With a pool copy of name.
  SymbolNode(int32_t id, std::string_view name, const Type& type);


  int32_t getId() const { return word(); }
  void setId(int32_t id) { setWord(id); }
  const PoolString& getName() const { return *name_; }
  // Takes a pool copy of name.
  void setName(std::string_view name);

 private:
  const PoolString* name_;
};

class OperatorNode : public TypedNode {
 public:
  Operator getOp() const { return op(); }
  void setOp(Operator op) { setOperator(op); }

  // Writes its operand: the increments, `=` and the compound assignments.
  // Initialising a declared variable does not count.
  bool modifiesOperand() const {
    const Operator op = getOp();
    return isIncrementOrDecrement(op) || op == EOpMove || (op >= EOpAddInto && op <= EOpDivideInto);
  }
  bool isConstructor() const { return isConstructorOperator(getOp()); }

 protected:
  // The neutral type a fresh operator node has until the builder types it.
  OperatorNode(NodeClass nodeClass, Operator op)
      : TypedNode(nodeClass, Type(EBasicFloat, EPrecNone, EQualTemporary, 1, false, false), op) {}
};

class BinaryNode : public OperatorNode {
 public:
  explicit BinaryNode(Operator op) : OperatorNode(NodeClass::Binary, op) {}


  TreeNode* getLeft() const { return left_; }
  TreeNode* getRight() const { return right_; }
  void setLeft(TreeNode* left) { left_ = left; }
  void setRight(TreeNode* right) { right_ = right; }

  // Types the node from its operands and may rewrite `*` and `*=` into the
  // vector and matrix forms; false when the operand types do not combine.
  bool resolveType(InfoSink& infoSink);

 private:
  TreeNode* left_ = nullptr;
  TreeNode* right_ = nullptr;
};

class UnaryNode : public OperatorNode {
 public:
  explicit UnaryNode(Operator op) : OperatorNode(NodeClass::Unary, op) {}


  TreeNode* getOperand() const { return operand_; }
  void setOperand(TreeNode* operand) { operand_ = operand; }

  // Types the node from its operand; false when the operator does not apply.
  bool resolveType(InfoSink& infoSink);

 private:
  TreeNode* operand_ = nullptr;
};

using TreeNodeList = PoolVector<TreeNode*>;

class AggregateNode : public OperatorNode {
 public:
  AggregateNode() : OperatorNode(NodeClass::Aggregate, EOpNull) {}
  explicit AggregateNode(Operator op) : OperatorNode(NodeClass::Aggregate, op) {}


  TreeNodeList& getChildren() { return children_; }
  const TreeNodeList& getChildren() const { return children_; }

  // Empty when none was set.
  const PoolString& getName() const;
  // Takes a pool copy of name.
  void setName(std::string_view name);
  // Keeps name, which must outlive the node and never change (see newPoolString).
  void setName(const PoolString* name) { name_ = name; }

  bool isUserDefined() const { return flag(kUserDefined); }
  void setUserDefined(bool userDefined = true) { setFlag(kUserDefined, userDefined); }
  bool getOptimize() const { return flag(kOptimize); }
  void setOptimize(bool optimize) { setFlag(kOptimize, optimize); }
  bool getDebug() const { return flag(kDebug); }
  void setDebug(bool debug) { setFlag(kDebug, debug); }

  // Keeps a copy of table in the current pool (replacing an earlier copy).
  void addToPragmaTable(const PragmaTable& table);
  const PoolPragmaTable* getPragmaTable() const { return pragmaTable_; }

  // Location of the closing brace of a block; 0 when not set.
  SourceLocation getEndLine() const { return endLine_; }
  void setEndLine(SourceLocation line) { endLine_ = line; }

 private:
  TreeNodeList children_;
  const PoolString* name_ = nullptr;
  PoolPragmaTable* pragmaTable_ = nullptr;
  SourceLocation endLine_ = 0;
  static constexpr uint8_t kUserDefined = 1;
  static constexpr uint8_t kOptimize = 2;
  static constexpr uint8_t kDebug = 4;
  bool flag(uint8_t bit) const { return (flags() & bit) != 0; }
  void setFlag(uint8_t bit, bool on) { setFlags(static_cast<uint8_t>(on ? flags() | bit : flags() & ~bit)); }
};

// An if/else statement (type void) or a ?: expression (typed like its
// branches). Either block may be absent.
class SelectionNode : public TypedNode {
 public:
  SelectionNode(TreeNode* condition, TreeNode* trueBlock, TreeNode* falseBlock)
      : SelectionNode(condition, trueBlock, falseBlock, Type(EBasicVoid, EPrecNone, EQualTemporary, 1, false, false)) {}
  SelectionNode(TreeNode* condition, TreeNode* trueBlock, TreeNode* falseBlock, const Type& type)
      : TypedNode(NodeClass::Selection, type), condition_(condition), trueBlock_(trueBlock), falseBlock_(falseBlock) {}


  TreeNode* getCondition() const { return condition_; }
  TreeNode* getTrueBlock() const { return trueBlock_; }
  TreeNode* getFalseBlock() const { return falseBlock_; }
  void setCondition(TreeNode* node) { condition_ = node; }
  void setTrueBlock(TreeNode* node) { trueBlock_ = node; }
  void setFalseBlock(TreeNode* node) { falseBlock_ = node; }

 private:
  TreeNode* condition_;
  TreeNode* trueBlock_;
  TreeNode* falseBlock_;
};

// Every child may be absent. traverse never visits `init`: passes that need
// the initialiser of a for loop read it from the node.
class LoopNode : public TreeNode {
 public:
  LoopNode(LoopType loopType, TreeNode* init, TreeNode* condition, TreeNode* expression, TreeNode* body)
      : TreeNode(NodeClass::Loop), loopType_(loopType), init_(init), condition_(condition), expression_(expression), body_(body) {}


  LoopType getLoopType() const { return loopType_; }
  void setLoopType(LoopType loopType) { loopType_ = loopType; }
  TreeNode* getInit() const { return init_; }
  TreeNode* getCondition() const { return condition_; }
  TreeNode* getExpression() const { return expression_; }
  TreeNode* getBody() const { return body_; }
  void setInit(TreeNode* node) { init_ = node; }
  void setCondition(TreeNode* node) { condition_ = node; }
  void setExpression(TreeNode* node) { expression_ = node; }
  void setBody(TreeNode* node) { body_ = node; }

 private:
  LoopType loopType_;
  TreeNode* init_;
  TreeNode* condition_;
  TreeNode* expression_;
  TreeNode* body_;
};

// discard, return (with or without a value), break, continue. There is no
// `as` query: passes reach branches through visitBranch.
class BranchNode : public TreeNode {
 public:
  BranchNode(Operator op, TreeNode* expression) : TreeNode(NodeClass::Branch, op), expression_(expression) {}

  Operator getOp() const { return op(); }
  void setOp(Operator op) { setOperator(op); }
  TreeNode* getExpression() const { return expression_; }
  void setExpression(TreeNode* node) { expression_ = node; }

 private:
  TreeNode* expression_;
};

// The typed classes come first in NodeClass.
inline TypedNode* TreeNode::asTyped() {
  return class_ <= NodeClass::Selection ? static_cast<TypedNode*>(this) : nullptr;
}
inline ConstantNode* TreeNode::asConstant() {
  return class_ == NodeClass::Constant ? static_cast<ConstantNode*>(this) : nullptr;
}
inline AggregateNode* TreeNode::asAggregate() {
  return class_ == NodeClass::Aggregate ? static_cast<AggregateNode*>(this) : nullptr;
}
inline BinaryNode* TreeNode::asBinary() {
  return class_ == NodeClass::Binary ? static_cast<BinaryNode*>(this) : nullptr;
}
inline UnaryNode* TreeNode::asUnary() {
  return class_ == NodeClass::Unary ? static_cast<UnaryNode*>(this) : nullptr;
}
inline SelectionNode* TreeNode::asSelection() {
  return class_ == NodeClass::Selection ? static_cast<SelectionNode*>(this) : nullptr;
}
inline SymbolNode* TreeNode::asSymbol() {
  return class_ == NodeClass::Symbol ? static_cast<SymbolNode*>(this) : nullptr;
}
inline LoopNode* TreeNode::asLoop() { return class_ == NodeClass::Loop ? static_cast<LoopNode*>(this) : nullptr; }

// Nodes are made by the hundred thousand: keep them free of padding.
static_assert(sizeof(TreeNode) <= 24, "a node's own members fill two words after the vtable pointer");
static_assert(sizeof(SymbolNode) <= sizeof(TypedNode) + sizeof(void*), "a symbol node adds only its name");

}  // namespace esslc
