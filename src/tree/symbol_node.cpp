#include "tree/intermediate.h"

namespace esslc {

SymbolNode::SymbolNode(int32_t id, std::string_view name, const Type& type)
    : TypedNode(NodeClass::Symbol, type), id_(id), name_(newPoolName(name)) {}

void SymbolNode::setName(std::string_view name) { name_ = newPoolName(name); }

}  // namespace esslc
