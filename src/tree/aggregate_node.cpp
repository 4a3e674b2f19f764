#include "tree/intermediate.h"

namespace esslc {

const PoolString& AggregateNode::getName() const { return name_ ? *name_ : emptyPoolString(); }

void AggregateNode::setName(std::string_view name) { name_ = name.empty() ? nullptr : newPoolString(name); }

void AggregateNode::addToPragmaTable(const PragmaTable& table) {
  // A second call starts a new table instead of merging.
  pragmaTable_ = new (newFromCurrentPool(sizeof(PoolPragmaTable))) PoolPragmaTable();
  for (const auto& [name, value] : table)
    pragmaTable_->emplace(PoolString(name.data(), name.size()), PoolString(value.data(), value.size()));
}

}  // namespace esslc
