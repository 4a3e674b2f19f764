// The visitor protocol every pass walks the tree with (dump, constant
// evaluation, limitations, collection, GLSL output, version detection, tree
// removal).
//
// A visitor chooses in its constructor which phases it wants: the pre-visit
// (before the children; returning false skips them and the post-visit), the
// in-visit (between children of binary and aggregate nodes; returning false
// stops the remaining in-visits and the post-visit, and for a binary node also
// its second child) and the post-visit. `depth` counts the levels below the
// node where the walk started and may be read from any visit.
//
// TreeNode::traverse walks with an explicit stack rather than by recursion, so
// the depth of a tree never decides how much machine stack a pass needs; a
// visitor that traverses children itself from inside a visit uses stack per
// such nested call and should keep that nesting shallow.
#pragma once

#include <cstdint>

namespace esslc {

class SymbolNode;
class ConstantNode;
class BinaryNode;
class UnaryNode;
class SelectionNode;
class AggregateNode;
class LoopNode;
class BranchNode;

enum VisitPhase : int32_t {
  VisitPre = 0,
  VisitIn = 1,
  VisitPost = 2,
};

class TreeVisitor {
 public:
  TreeVisitor() = default;
  virtual ~TreeVisitor() = default;

  virtual void visitSymbol(SymbolNode*) {}
  virtual void visitConstantUnion(ConstantNode*) {}
  virtual bool visitBinary(VisitPhase, BinaryNode*) { return true; }
  virtual bool visitUnary(VisitPhase, UnaryNode*) { return true; }
  virtual bool visitSelection(VisitPhase, SelectionNode*) { return true; }
  virtual bool visitAggregate(VisitPhase, AggregateNode*) { return true; }
  virtual bool visitLoop(VisitPhase, LoopNode*) { return true; }
  virtual bool visitBranch(VisitPhase, BranchNode*) { return true; }

  void incrementDepth() { ++depth; }
  void decrementDepth() { --depth; }

  bool preVisit = true;
  bool inVisit = false;
  bool postVisit = false;
  bool rightToLeft = false;
  int32_t depth = 0;
};

}  // namespace esslc
