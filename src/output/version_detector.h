// Decides which desktop GLSL version a tree needs: 110 unless it reads
// gl_PointCoord, declares invariant varyings, builds a matrix from a matrix
// or has an array as an out or inout parameter, which need 120.
#pragma once

#include <cstdint>

#include "tree/intermediate.h"

namespace esslc {

class VersionDetector : public TreeVisitor {
 public:
  // The version every translation can target.
  static constexpr int32_t kDefaultVersion = 110;

  VersionDetector();

  int32_t version() const { return version_; }

  // Inline: the survey asks about every symbol it meets.
  void visitSymbol(SymbolNode* node) override {
    const PoolString& name = node->getName();
    const bool pointCoord = !name.empty() && name[0] == 'g' && name == "gl_PointCoord";
    if (pointCoord || isArrayOutParameter(node->getType())) raiseVersion(kVersion120);
  }
  bool visitAggregate(VisitPhase phase, AggregateNode* node) override;
  bool visitLoop(VisitPhase phase, LoopNode* node) override;

 private:
  static constexpr int32_t kVersion120 = 120;
  // Desktop 1.10 refuses arrays as out and inout parameters; every use of
  // such a parameter carries the qualifier too, and the parameter list
  // itself is a list of symbols, so prototypes count as much as definitions.
  static bool isArrayOutParameter(const Type& type) {
    return type.isArray() && (type.getQualifier() == EQualOut || type.getQualifier() == EQualInOut);
  }
  // The version only ever grows.
  void raiseVersion(int32_t version) {
    if (version > version_) version_ = version;
  }

  int32_t version_ = kDefaultVersion;
};

}  // namespace esslc
