// Statements, selections and lists: if/else and ?: (pruned when the
// condition is constant), the comma operator, aggregates, swizzle offsets,
// loops and branches, and the final touch on the root.
#include "tree/tree_builder.h"

#include <algorithm>
#include <cstddef>

namespace esslc {

namespace {

bool constantIsTrue(ConstantNode* constant) {
  const ConstantUnion* values = constant->getValues();
  return values && constant->getType().objectSize() > 0 && values[0].getBool();
}

}  // namespace

TreeNode* TreeBuilder::AddIfElse(TypedNode* condition, TreeNode* trueBlock, TreeNode* falseBlock, SourceLocation line) {
  if (!condition) return nullptr;
  // A constant condition prunes the statement while parsing.
  if (ConstantNode* constant = condition->asConstant()) return constantIsTrue(constant) ? trueBlock : falseBlock;
  SelectionNode* node = new SelectionNode(condition, trueBlock, falseBlock);
  node->setLine(line);
  return node;
}

TypedNode* TreeBuilder::AddConditional(TypedNode* condition, TypedNode* trueExpr, TypedNode* falseExpr,
                                       SourceLocation line) {
  if (!condition || !trueExpr || !falseExpr) return nullptr;
  if (TypedNode* converted = AddConversion(EOpSequence, trueExpr->getType(), falseExpr)) {
    falseExpr = converted;
  } else if (TypedNode* convertedTrue = AddConversion(EOpSequence, falseExpr->getType(), trueExpr)) {
    trueExpr = convertedTrue;
  } else {
    return nullptr;
  }
  ConstantNode* constant = condition->asConstant();
  if (constant && trueExpr->asConstant() && falseExpr->asConstant()) {
    return constantIsTrue(constant) ? trueExpr : falseExpr;
  }
  // Unless folded above, the choice is made when the shader runs: the result
  // is no constant, even when the first branch is one. Left const, a field
  // selection on it would look for cells it does not have.
  Type type = trueExpr->getType();
  type.setQualifier(EQualTemporary);
  SelectionNode* node = new SelectionNode(condition, trueExpr, falseExpr, type);
  node->setLine(line);
  return node;
}

TypedNode* TreeBuilder::AddComma(TypedNode* left, TypedNode* right, SourceLocation line) {
  if (!right) return nullptr;
  if (left && left->getQualifier() == EQualConst && right->getQualifier() == EQualConst) return right;
  AggregateNode* comma = AppendToAggregate(left, right, line);
  comma->setOp(EOpComma);
  comma->setType(right->getType());
  comma->setQualifier(EQualTemporary);
  return comma;
}

AggregateNode* TreeBuilder::AppendToAggregate(TreeNode* left, TreeNode* right, SourceLocation line) {
  if (!left && !right) return nullptr;
  AggregateNode* aggregate = left ? left->asAggregate() : nullptr;
  if (!aggregate || aggregate->getOp() != EOpNull) {
    aggregate = new AggregateNode();
    // Room for both and two more at once: a list started from two nodes is
    // most often an argument list, and growing would leave a spent array
    // in the pool.
    if (left && right) aggregate->getChildren().reserve(4);
    if (left) aggregate->getChildren().push_back(left);
  }
  if (right) {
    // Lists that grow (statements, arguments, declarations) grow from one
    // or two straight to four: every spent array stays in the pool.
    TreeNodeList& children = aggregate->getChildren();
    if (children.size() == children.capacity()) children.reserve(std::max<std::size_t>(4, 2 * children.size()));
    children.push_back(right);
  }
  if (line != 0) aggregate->setLine(line);
  return aggregate;
}

AggregateNode* TreeBuilder::WrapInAggregate(TreeNode* node, SourceLocation line) {
  if (!node) return nullptr;
  AggregateNode* aggregate = new AggregateNode();
  aggregate->getChildren().push_back(node);
  aggregate->setLine(line != 0 ? line : node->getLine());
  return aggregate;
}

AggregateNode* TreeBuilder::SetAggregateOperator(TreeNode* node, Operator op, SourceLocation line) {
  AggregateNode* aggregate = node ? node->asAggregate() : nullptr;
  if (!aggregate || aggregate->getOp() != EOpNull) {
    aggregate = new AggregateNode();
    if (node) {
      aggregate->getChildren().push_back(node);
      if (line == 0) line = node->getLine();
    }
  }
  aggregate->setOp(op);
  if (line != 0) aggregate->setLine(line);
  return aggregate;
}

AggregateNode* TreeBuilder::AddSwizzle(const SwizzleFields& fields, SourceLocation line) {
  AggregateNode* sequence = new AggregateNode(EOpSequence);
  sequence->setLine(line);
  const Type offsetType(EBasicInt, EPrecNone, EQualConst, 1, false, false);
  const int32_t count = fields.count < 0 ? 0 : (fields.count > 4 ? 4 : fields.count);
  sequence->getChildren().reserve(static_cast<std::size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    ConstantUnion cell;
    cell.setInt(fields.offsets[i]);
    sequence->getChildren().push_back(AddScalarConstant(cell, offsetType, line));
  }
  return sequence;
}

LoopNode* TreeBuilder::AddLoop(LoopType loopType, TreeNode* init, TreeNode* condition, TreeNode* expression,
                               TreeNode* body, SourceLocation line) {
  LoopNode* node = new LoopNode(loopType, init, condition, expression, body);
  node->setLine(line);
  return node;
}

BranchNode* TreeBuilder::AddBranch(Operator op, TreeNode* expression, SourceLocation line) {
  BranchNode* node = new BranchNode(op, expression);
  node->setLine(line);
  return node;
}

bool TreeBuilder::postProcess(TreeNode* root) {
  if (!root) return true;
  AggregateNode* aggregate = root->asAggregate();
  if (aggregate && aggregate->getOp() == EOpNull) aggregate->setOp(EOpSequence);
  return true;
}

}  // namespace esslc
