// Decides whether an index expression is built only from constants, const
// variables and the indices of the enclosing loops. Every symbol of the
// expression is looked at; operators and literal constants are always fine.
#pragma once

#include <cstdint>
#include "runtime/pool_containers.h"

#include "tree/tree_visitor.h"

namespace esslc {

class ConstIndexChecker : public TreeVisitor {
 public:
  explicit ConstIndexChecker(const PoolVector<int32_t>& loopStack);

  bool isValid() const { return valid_; }

  void visitSymbol(SymbolNode* node) override;

 private:
  const PoolVector<int32_t>& loopStack_;
  bool valid_ = true;
};

}  // namespace esslc
