#include "tree/intermediate.h"

namespace esslc {

namespace {

const PoolString& emptyName() {
  static const PoolString empty(PoolStlAllocator<char>(nullptr));
  return empty;
}

}  // namespace

const PoolString& AggregateNode::getName() const { return name_ ? *name_ : emptyName(); }

void AggregateNode::setName(std::string_view name) { name_ = name.empty() ? nullptr : newPoolName(name); }

void AggregateNode::addToPragmaTable(const PragmaTable& table) {
  pragmaTable_ = new (newFromCurrentPool(sizeof(PoolPragmaTable))) PoolPragmaTable();
  for (const auto& [name, value] : table)
    pragmaTable_->emplace(PoolString(name.data(), name.size()), PoolString(value.data(), value.size()));
}

}  // namespace esslc
