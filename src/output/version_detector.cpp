#include "output/version_detector.h"

namespace esslc {

namespace {

bool isMatrixConstructor(Operator op) { return op == EOpConstructMat2 || op == EOpConstructMat3 || op == EOpConstructMat4; }

// All declarators of one declaration share the first one's qualifier.
bool declaresInvariantVaryings(AggregateNode* declaration) {
  const TreeNodeList& children = declaration->getChildren();
  TypedNode* first = children.empty() || !children[0] ? nullptr : children[0]->asTyped();
  if (!first) return false;
  Qualifier qualifier = first->getType().getQualifier();
  return qualifier == EQualInvariantVaryingIn || qualifier == EQualInvariantVaryingOut;
}

// mat4(m2) is new in 1.20; mat2(f), mat2(v) and mat2(a, b, c, d) are not.
bool buildsMatrixFromMatrix(AggregateNode* constructor) {
  const TreeNodeList& children = constructor->getChildren();
  if (children.size() != 1 || !children[0]) return false;
  TypedNode* argument = children[0]->asTyped();
  return argument && argument->getType().isMatrix();
}

}  // namespace

VersionDetector::VersionDetector() {
  preVisit = true;
  inVisit = false;
  postVisit = false;
  rightToLeft = false;
}

bool VersionDetector::visitAggregate(VisitPhase, AggregateNode* node) {
  Operator op = node->getOp();
  if (op == EOpDeclaration && declaresInvariantVaryings(node)) raiseVersion(kVersion120);
  if (op == EOpInvariantDeclaration) raiseVersion(kVersion120);
  if (isMatrixConstructor(op) && buildsMatrixFromMatrix(node)) raiseVersion(kVersion120);
  return true;
}

// The traversal never enters a for loop's initialiser, but the writer prints
// it, so what it needs counts as much as anything in the body.
bool VersionDetector::visitLoop(VisitPhase, LoopNode* node) {
  if (TreeNode* init = node->getInit()) init->traverse(this);
  return true;
}

}  // namespace esslc
