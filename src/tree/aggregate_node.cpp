#include "tree/intermediate.h"

namespace esslc {

void AggregateNode::addToPragmaTable(const PragmaTable& table) {
  pragmaTable_ = new (newFromCurrentPool(sizeof(PoolPragmaTable))) PoolPragmaTable();
  for (const auto& [name, value] : table)
    pragmaTable_->emplace(PoolString(name.data(), name.size()), PoolString(value.data(), value.size()));
}

}  // namespace esslc
