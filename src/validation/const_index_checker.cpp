#include "validation/const_index_checker.h"

#include <algorithm>

#include "tree/intermediate.h"

namespace esslc {

ConstIndexChecker::ConstIndexChecker(const PoolVector<int32_t>& loopStack) : loopStack_(loopStack) {
  preVisit = true;
  inVisit = false;
  postVisit = false;
}

void ConstIndexChecker::visitSymbol(SymbolNode* node) {
  if (!valid_) return;
  // A const variable or the index of an enclosing loop: both are known for
  // every iteration when the shader is compiled.
  bool isConst = node->getQualifier() == EQualConst;
  bool isIndex = std::find(loopStack_.begin(), loopStack_.end(), node->getId()) != loopStack_.end();
  valid_ = isConst || isIndex;
}

}  // namespace esslc
