// TreeNode::traverse: the walk every pass uses.
//
// The walk keeps its own stack of partly visited nodes instead of recursing,
// so a chain of thousands of nested expressions costs a few bytes of heap per
// level rather than a machine stack frame; hosts may compile on threads with
// small stacks. Leaves are visited without being pushed.
#include <vector>

#include "tree/intermediate.h"

namespace esslc {

namespace {

struct Frame {
  TreeNode* node;
  int32_t step;  // how far the node's children have been walked
  bool visit;    // false once an in-visit said stop
};

// A stack with room for the common shallow walks on the machine stack.
class FrameStack {
 public:
  bool empty() const { return size_ == 0; }
  Frame& top() { return size_ <= kInline ? inline_[size_ - 1] : spill_[size_ - 1 - kInline]; }
  void push(const Frame& frame) {
    if (size_ < kInline) {
      inline_[size_] = frame;
    } else {
      spill_.push_back(frame);
    }
    ++size_;
  }
  void pop() {
    --size_;
    if (size_ >= kInline) spill_.pop_back();
  }

 private:
  static constexpr std::size_t kInline = 8;
  Frame inline_[kInline];
  std::vector<Frame> spill_;
  std::size_t size_ = 0;
};

// A large tree lies far outside the cache, and every pass walks all of it:
// while a child's subtree is walked, its next sibling is fetched ahead, so
// that reaching the sibling does not wait for memory.
inline void fetchAhead(const TreeNode* node) {
  if (node) __builtin_prefetch(node);
}
constexpr std::size_t kFetchedChildren = 4;

bool preVisit(TreeVisitor* v, TreeNode* node) {
  if (!v->preVisit) return true;
  switch (node->nodeClass()) {
    case NodeClass::Binary: return v->visitBinary(VisitPre, static_cast<BinaryNode*>(node));
    case NodeClass::Unary: return v->visitUnary(VisitPre, static_cast<UnaryNode*>(node));
    case NodeClass::Aggregate: return v->visitAggregate(VisitPre, static_cast<AggregateNode*>(node));
    case NodeClass::Selection: return v->visitSelection(VisitPre, static_cast<SelectionNode*>(node));
    case NodeClass::Loop: return v->visitLoop(VisitPre, static_cast<LoopNode*>(node));
    case NodeClass::Branch: return v->visitBranch(VisitPre, static_cast<BranchNode*>(node));
    case NodeClass::Symbol:
    case NodeClass::Constant: return true;
  }
  return true;
}

void postVisit(TreeVisitor* v, TreeNode* node) {
  if (!v->postVisit) return;
  switch (node->nodeClass()) {
    case NodeClass::Binary: v->visitBinary(VisitPost, static_cast<BinaryNode*>(node)); return;
    case NodeClass::Unary: v->visitUnary(VisitPost, static_cast<UnaryNode*>(node)); return;
    case NodeClass::Aggregate: v->visitAggregate(VisitPost, static_cast<AggregateNode*>(node)); return;
    case NodeClass::Selection: v->visitSelection(VisitPost, static_cast<SelectionNode*>(node)); return;
    case NodeClass::Loop: v->visitLoop(VisitPost, static_cast<LoopNode*>(node)); return;
    case NodeClass::Branch: v->visitBranch(VisitPost, static_cast<BranchNode*>(node)); return;
    case NodeClass::Symbol:
    case NodeClass::Constant: return;
  }
}

// Visits a leaf at once; for an inner node runs the pre-visit and, unless it
// declined, pushes the node with its depth level opened.
void enter(TreeVisitor* v, TreeNode* node, FrameStack& stack) {
  switch (node->nodeClass()) {
    case NodeClass::Symbol: v->visitSymbol(static_cast<SymbolNode*>(node)); return;
    case NodeClass::Constant: v->visitConstantUnion(static_cast<ConstantNode*>(node)); return;
    case NodeClass::Binary:
    case NodeClass::Unary:
    case NodeClass::Aggregate:
    case NodeClass::Selection:
    case NodeClass::Loop:
    case NodeClass::Branch: break;
  }
  // The first children are fetched together, so that their misses overlap
  // with each other and with the pre-visit.
  if (node->nodeClass() == NodeClass::Aggregate) {
    const TreeNodeList& children = static_cast<AggregateNode*>(node)->getChildren();
    const std::size_t ahead = children.size() < kFetchedChildren ? children.size() : kFetchedChildren;
    for (std::size_t i = 0; i < ahead; ++i) fetchAhead(children[i]);
  } else if (node->nodeClass() == NodeClass::Binary) {
    fetchAhead(static_cast<BinaryNode*>(node)->getLeft());
    fetchAhead(static_cast<BinaryNode*>(node)->getRight());
  }
  if (!preVisit(v, node)) return;
  // A branch opens a level only around its expression (see branchChild).
  if (node->nodeClass() != NodeClass::Branch) v->incrementDepth();
  stack.push(Frame{node, 0, true});
}

TreeNode* binaryChild(TreeVisitor* v, Frame& frame) {
  BinaryNode* node = static_cast<BinaryNode*>(frame.node);
  TreeNode* first = v->rightToLeft ? node->getRight() : node->getLeft();
  TreeNode* second = v->rightToLeft ? node->getLeft() : node->getRight();
  if (frame.step == 0) {
    frame.step = 1;
    fetchAhead(second);
    if (first) return first;
  }
  if (frame.step == 1) {
    frame.step = 2;
    if (v->inVisit) frame.visit = v->visitBinary(VisitIn, node);
    if (frame.visit && second) return second;
  }
  return nullptr;
}

TreeNode* unaryChild(Frame& frame) {
  if (frame.step != 0) return nullptr;
  frame.step = 1;
  return static_cast<UnaryNode*>(frame.node)->getOperand();
}

// The next present child of a fixed list of (up to) three.
TreeNode* nextOfThree(Frame& frame, TreeNode* a, TreeNode* b, TreeNode* c) {
  TreeNode* const order[3] = {a, b, c};
  while (frame.step < 3) {
    TreeNode* child = order[frame.step++];
    if (child) return child;
  }
  return nullptr;
}

TreeNode* selectionChild(TreeVisitor* v, Frame& frame) {
  SelectionNode* node = static_cast<SelectionNode*>(frame.node);
  if (v->rightToLeft) return nextOfThree(frame, node->getFalseBlock(), node->getTrueBlock(), node->getCondition());
  return nextOfThree(frame, node->getCondition(), node->getTrueBlock(), node->getFalseBlock());
}

// The initialiser of a for loop is deliberately not walked.
TreeNode* loopChild(TreeVisitor* v, Frame& frame) {
  LoopNode* node = static_cast<LoopNode*>(frame.node);
  if (v->rightToLeft) return nextOfThree(frame, node->getExpression(), node->getBody(), node->getCondition());
  return nextOfThree(frame, node->getCondition(), node->getBody(), node->getExpression());
}

// step 0: not started; 1: the expression is being walked; 2: done.
TreeNode* branchChild(TreeVisitor* v, Frame& frame) {
  if (frame.step != 0) return nullptr;
  TreeNode* expression = static_cast<BranchNode*>(frame.node)->getExpression();
  frame.step = expression ? 1 : 2;
  if (expression) v->incrementDepth();
  return expression;
}

// step counts the children handed out so far. After each one, an in-visit
// follows unless that child is the last to be visited (by identity).
TreeNode* aggregateChild(TreeVisitor* v, Frame& frame) {
  AggregateNode* node = static_cast<AggregateNode*>(frame.node);
  TreeNodeList& children = node->getChildren();
  const std::size_t count = children.size();
  auto childAt = [&](std::size_t i) { return v->rightToLeft ? children[count - 1 - i] : children[i]; };
  if (frame.step > 0 && frame.visit && v->inVisit) {
    TreeNode* previous = childAt(static_cast<std::size_t>(frame.step) - 1);
    TreeNode* last = childAt(count - 1);
    if (previous && previous != last) frame.visit = v->visitAggregate(VisitIn, node);
  }
  while (static_cast<std::size_t>(frame.step) < count) {
    TreeNode* child = childAt(static_cast<std::size_t>(frame.step++));
    if (static_cast<std::size_t>(frame.step) < count) fetchAhead(childAt(static_cast<std::size_t>(frame.step)));
    if (child) return child;
  }
  return nullptr;
}

TreeNode* nextChild(TreeVisitor* v, Frame& frame) {
  switch (frame.node->nodeClass()) {
    case NodeClass::Binary: return binaryChild(v, frame);
    case NodeClass::Unary: return unaryChild(frame);
    case NodeClass::Aggregate: return aggregateChild(v, frame);
    case NodeClass::Selection: return selectionChild(v, frame);
    case NodeClass::Loop: return loopChild(v, frame);
    case NodeClass::Branch: return branchChild(v, frame);
    case NodeClass::Symbol:
    case NodeClass::Constant: return nullptr;
  }
  return nullptr;
}

void leave(TreeVisitor* v, const Frame& frame) {
  TreeNode* node = frame.node;
  const NodeClass nodeClass = node->nodeClass();
  if (nodeClass != NodeClass::Branch || frame.step == 1) v->decrementDepth();
  // Binary and aggregate nodes skip the post-visit after an in-visit said stop.
  if (frame.visit) postVisit(v, node);
}

}  // namespace

void TreeNode::traverse(TreeVisitor* visitor) {
  FrameStack stack;
  enter(visitor, this, stack);
  while (!stack.empty()) {
    TreeNode* child = nextChild(visitor, stack.top());
    if (child) {
      enter(visitor, child, stack);
      continue;
    }
    const Frame done = stack.top();
    stack.pop();
    leave(visitor, done);
  }
}

}  // namespace esslc
