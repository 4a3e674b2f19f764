/*
 * Gives symbol nodes their own pool copy of a name; renaming repoints one node and leaves others
 * sharing the old string unchanged.
 */
#include "tree/intermediate.h"

namespace esslc {

SymbolNode::SymbolNode(int32_t id, std::string_view name, const Type& type)
    : TypedNode(NodeClass::Symbol, type), name_(newPoolString(name)) {
  setWord(id);
}

void SymbolNode::setName(std::string_view name) { name_ = newPoolString(name); }

}  // namespace esslc
