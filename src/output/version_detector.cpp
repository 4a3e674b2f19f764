#include "output/version_detector.h"

namespace esslc {

namespace {

constexpr int32_t kVersion120 = 120;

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

// Desktop 1.10 refuses arrays as out and inout parameters; every use of such
// a parameter carries the qualifier too, and the parameter list itself is a
// list of symbols, so prototypes count as much as definitions.
bool isArrayOutParameter(const Type& type) {
  return type.isArray() && (type.getQualifier() == EQualOut || type.getQualifier() == EQualInOut);
}

}  // namespace

VersionDetector::VersionDetector() {
  preVisit = true;
  inVisit = false;
  postVisit = false;
  rightToLeft = false;
}

void VersionDetector::raiseVersion(int32_t version) {
  if (version > version_) version_ = version;
}

void VersionDetector::visitSymbol(SymbolNode* node) {
  const PoolString& name = node->getName();
  const bool pointCoord = !name.empty() && name[0] == 'g' && name == "gl_PointCoord";
  if (pointCoord || isArrayOutParameter(node->getType())) raiseVersion(kVersion120);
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
