// The writer's walk over the tree: the visiting order and depth counting of
// TreeNode::traverse, driven by an explicit task stack that the writer's own
// visits can push statement pieces onto.
#include <algorithm>

#include "output/glsl_writer.h"
#include "platform/inlining.h"

namespace esslc {

bool GlslWriter::write(TreeNode* root) {
  if (!root) return true;
  pushNode(root);
  const bool written = run(output_.size());
  output_.flush();
  return written;
}

// A symbol or constant, written on the spot by its parent's step.
ESSLC_ALWAYS_INLINE void GlslWriter::enterLeaf(TreeNode* node) {
  prefetcher_.step();
  if (node->nodeClass() == NodeClass::Symbol) {
    visitSymbol(static_cast<SymbolNode*>(node));
  } else {
    visitConstantUnion(static_cast<ConstantNode*>(node));
  }
}

// Selections and loops never descend here: the writer's visits for them
// return false and push their own pieces. Inlined into perform, its one
// caller.
ESSLC_ALWAYS_INLINE void GlslWriter::enter(TreeNode* node) {
  if (!node) return;
  prefetcher_.step();
  switch (node->nodeClass()) {
    case NodeClass::Symbol:
      visitSymbol(static_cast<SymbolNode*>(node));
      return;
    case NodeClass::Constant:
      visitConstantUnion(static_cast<ConstantNode*>(node));
      return;
    case NodeClass::Binary: {
      auto* binary = static_cast<BinaryNode*>(node);
      if (preVisit && !visitBinary(VisitPre, binary)) return;
      incrementDepth();
      // Fetched ahead while the left side is written (a large tree is far
      // outside the cache).
      if (binary->getRight()) __builtin_prefetch(binary->getRight());
      TreeNode* left = binary->getLeft();
      if (!isLeaf(left)) {
        pushStep(Step::BinaryBetween, binary);
        pushNode(left);
        return;
      }
      if (left) enterLeaf(left);
      binaryBetween(binary);
      return;
    }
    case NodeClass::Unary: {
      auto* unary = static_cast<UnaryNode*>(node);
      if (preVisit && !visitUnary(VisitPre, unary)) return;
      incrementDepth();
      TreeNode* operand = unary->getOperand();
      if (!isLeaf(operand)) {
        pushStep(Step::UnaryEnd, unary);
        pushNode(operand);
        return;
      }
      if (operand) enterLeaf(operand);
      unaryEnd(unary);
      return;
    }
    case NodeClass::Selection:
      visitSelection(VisitPre, static_cast<SelectionNode*>(node));
      return;
    case NodeClass::Loop:
      visitLoop(VisitPre, static_cast<LoopNode*>(node));
      return;
    case NodeClass::Aggregate: {
      auto* aggregate = static_cast<AggregateNode*>(node);
      // The first children are fetched together, their misses overlapping.
      const TreeNodeList& children = aggregate->getChildren();
      for (std::size_t i = 0; i < children.size() && i < 4; ++i)
        if (children[i]) __builtin_prefetch(children[i]);
      if (preVisit && !visitAggregate(VisitPre, aggregate)) return;
      incrementDepth();
      pushStep(Step::AggregateChild, aggregate, true, 0);
      return;
    }
    case NodeClass::Branch: {
      auto* branch = static_cast<BranchNode*>(node);
      if (preVisit && !visitBranch(VisitPre, branch)) return;
      TreeNode* expression = branch->getExpression();
      if (expression) incrementDepth();
      pushStep(Step::BranchEnd, branch, expression != nullptr);
      if (expression) pushNode(expression);
      return;
    }
  }
}

// One task of the walk. Inlined into run: most tasks do little, and a call
// for each would cost about as much as their work.
ESSLC_ALWAYS_INLINE void GlslWriter::perform(const Task& task) {
  switch (task.step) {
    case Step::Visit:
      enter(task.node);
      return;
    case Step::Text:
      output_ << task.text;
      return;
    case Step::RaiseDepth:
      incrementDepth();
      return;
    case Step::LowerDepth:
      decrementDepth();
      return;
    case Step::BinaryBetween:
      binaryBetween(static_cast<BinaryNode*>(task.node));
      return;
    case Step::BinaryEnd:
      binaryEnd(static_cast<BinaryNode*>(task.node), task.flag);
      return;
    case Step::UnaryEnd:
      unaryEnd(static_cast<UnaryNode*>(task.node));
      return;
    case Step::BranchEnd:
      if (task.flag) decrementDepth();
      if (postVisit) visitBranch(VisitPost, static_cast<BranchNode*>(task.node));
      return;
    case Step::AggregateChild:
      continueAggregate(static_cast<AggregateNode*>(task.node), task.index, task.flag);
      return;
    case Step::AggregateBetween:
      finishAggregateChild(static_cast<AggregateNode*>(task.node), task.index, task.flag);
      return;
    case Step::Statement:
      prefetcher_.startStatement(static_cast<AggregateNode*>(task.node)->getChildren(), task.index);
      return;
    case Step::Substitute:
      if (task.flag) {
        samplerElements_[static_cast<const BinaryNode*>(task.node)] = task.index;
      } else {
        samplerElements_.erase(static_cast<const BinaryNode*>(task.node));
      }
      return;
  }
}

// One task writes the text of one node and of at most two leaves beside it
// (aggregates check after each leaf themselves), so checking after each keeps
// the overshoot to a few of the largest constants of the tree.
bool GlslWriter::run(std::size_t startSize) {
  startSize_ = startSize;
  while (!tasks_.empty()) {
    Task task = tasks_.back();
    tasks_.pop_back();
    perform(task);
    if (overLimit()) {
      tasks_.clear();
      return false;
    }
  }
  return true;
}

void GlslWriter::endPieces(std::size_t mark) { std::reverse(tasks_.begin() + mark, tasks_.end()); }

void GlslWriter::pushBlock(TreeNode* node) {
  if (!node) {
    pushText("{\n}\n");
    return;
  }
  pushNode(node);
  if (needsSemicolon(node)) pushText(";\n");
}

// The rest of a binary node once its left operand is written.
void GlslWriter::binaryBetween(BinaryNode* node) {
  const bool visit = !inVisit || visitBinary(VisitIn, node);
  TreeNode* right = visit ? node->getRight() : nullptr;
  if (!isLeaf(right)) {
    pushStep(Step::BinaryEnd, node, visit);
    pushNode(right);
    return;
  }
  if (right) enterLeaf(right);
  binaryEnd(node, visit);
}

void GlslWriter::binaryEnd(BinaryNode* node, bool visit) {
  decrementDepth();
  if (visit && postVisit) visitBinary(VisitPost, node);
}

void GlslWriter::unaryEnd(UnaryNode* node) {
  decrementDepth();
  if (postVisit) visitUnary(VisitPost, node);
}

// Leaf children are written on the spot, each followed by its in-visit; the
// walk stops short once the output is over its limit, as run would after a
// task, so a long list of large constants cannot overshoot by more than one.
void GlslWriter::continueAggregate(AggregateNode* node, int32_t index, bool visit) {
  const TreeNodeList& children = node->getChildren();
  for (;; ++index) {
    if (static_cast<std::size_t>(index) >= children.size()) {
      decrementDepth();
      if (visit && postVisit) visitAggregate(VisitPost, node);
      return;
    }
    // The next child is fetched ahead while this one is written.
    if (static_cast<std::size_t>(index) + 1 < children.size() && children[index + 1])
      __builtin_prefetch(children[index + 1]);
    TreeNode* child = children[static_cast<std::size_t>(index)];
    if (!isLeaf(child)) {
      pushStep(Step::AggregateBetween, node, visit, index);
      pushNode(child);
      return;
    }
    if (child) {
      enterLeaf(child);
      if (overLimit()) return;
    }
    visit = childVisited(node, child, visit);
  }
}

// Every child walked is followed by an in-visit, until one says stop, except
// the last child: as in TreeNode::traverse, "last" means the very node at the
// end of the list, and an absent child is not walked, so neither earns one.
bool GlslWriter::childVisited(AggregateNode* node, TreeNode* child, bool visit) {
  const TreeNodeList& children = node->getChildren();
  if (visit && inVisit && child && child != children.back()) return visitAggregate(VisitIn, node);
  return visit;
}

void GlslWriter::finishAggregateChild(AggregateNode* node, int32_t index, bool visit) {
  TreeNode* child = node->getChildren()[static_cast<std::size_t>(index)];
  continueAggregate(node, index + 1, childVisited(node, child, visit));
}

}  // namespace esslc
