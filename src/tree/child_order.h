// The children of a node in the order TreeNode::traverse visits them, for
// walks that keep their own stack of nodes still to visit and need only
// pre-visits.
#pragma once

#include "platform/inlining.h"
#include "tree/intermediate.h"

namespace esslc {

// Pushes the children of node last to first, so that popping the stack
// visits them first to last; absent children are left out, and so is a
// loop's initialiser, which traverse never walks. Each pushed child is
// fetched ahead: a large tree lies far outside the cache. Inlined into the
// walks' loops: it runs for every node, and its work is a few stores.
template <typename Stack>
ESSLC_ALWAYS_INLINE void pushChildrenLastFirst(TreeNode* node, Stack& stack) {
  auto push = [&stack](TreeNode* child) {
    if (!child) return;
    __builtin_prefetch(child);
    stack.push_back(child);
  };
  switch (node->nodeClass()) {
    case NodeClass::Symbol:
    case NodeClass::Constant:
      return;
    case NodeClass::Binary:
      push(static_cast<BinaryNode*>(node)->getRight());
      push(static_cast<BinaryNode*>(node)->getLeft());
      return;
    case NodeClass::Unary:
      push(static_cast<UnaryNode*>(node)->getOperand());
      return;
    case NodeClass::Aggregate: {
      const TreeNodeList& children = static_cast<AggregateNode*>(node)->getChildren();
      for (std::size_t i = children.size(); i > 0; --i) push(children[i - 1]);
      return;
    }
    case NodeClass::Selection: {
      auto* selection = static_cast<SelectionNode*>(node);
      push(selection->getFalseBlock());
      push(selection->getTrueBlock());
      push(selection->getCondition());
      return;
    }
    case NodeClass::Loop: {
      auto* loop = static_cast<LoopNode*>(node);
      push(loop->getExpression());
      push(loop->getBody());
      push(loop->getCondition());
      return;
    }
    case NodeClass::Branch:
      push(static_cast<BranchNode*>(node)->getExpression());
      return;
  }
}

}  // namespace esslc
