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

  void visitSymbol(SymbolNode* node) override;
  bool visitAggregate(VisitPhase phase, AggregateNode* node) override;
  bool visitLoop(VisitPhase phase, LoopNode* node) override;

 private:
  // The version only ever grows.
  void raiseVersion(int32_t version);

  int32_t version_ = kDefaultVersion;
};

}  // namespace esslc
