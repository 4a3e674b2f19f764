#include "tree/intermediate.h"

namespace esslc {

void AggregateNode::addToPragmaTable(const PragmaTable& table) {
  // The copy lives on the heap so that its strings need no pool; the
  // destructor deletes it.
  delete pragmaTable_;
  pragmaTable_ = new PragmaTable(table);
}

}  // namespace esslc
