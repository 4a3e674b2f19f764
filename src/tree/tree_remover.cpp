// removeTree: runs every node's destructor, children before their parent.
// Node memory belongs to the pool and goes when the compile's scope is
// popped; the library's own nodes hold nothing beyond it, but a destructor
// that has effects (a test's, for one) still runs.
#include "tree/tree_builder.h"

namespace esslc {

namespace {

class TreeRemover : public TreeVisitor {
 public:
  TreeRemover() {
    preVisit = false;
    inVisit = false;
    postVisit = true;
  }

  void visitSymbol(SymbolNode* node) override { delete node; }
  void visitConstantUnion(ConstantNode* node) override { delete node; }
  bool visitBinary(VisitPhase phase, BinaryNode* node) override { return destroyAfterChildren(phase, node); }
  bool visitUnary(VisitPhase phase, UnaryNode* node) override { return destroyAfterChildren(phase, node); }
  bool visitSelection(VisitPhase phase, SelectionNode* node) override { return destroyAfterChildren(phase, node); }
  bool visitAggregate(VisitPhase phase, AggregateNode* node) override { return destroyAfterChildren(phase, node); }
  // Loops and branches hold nothing to release.
  bool visitLoop(VisitPhase, LoopNode*) override { return true; }
  bool visitBranch(VisitPhase, BranchNode*) override { return true; }

 private:
  static bool destroyAfterChildren(VisitPhase phase, TreeNode* node) {
    if (phase == VisitPost) delete node;
    return true;
  }
};

}  // namespace

void TreeBuilder::removeTree(TreeNode* root) {
  if (!root) return;
  TreeRemover remover;
  root->traverse(&remover);
}

}  // namespace esslc
