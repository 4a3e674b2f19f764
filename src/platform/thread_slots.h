// Thread-private slots of the portable runtime: process-wide indices, each
// with one value per thread. Indices are never released; an index that was
// never set on a thread reads as null there.
#pragma once

#include <cstdint>

namespace esslc {

constexpr int32_t kInvalidThreadSlot = -1;

// Returns 0 on success and writes the new index.
int allocateThreadSlot(int32_t* index);
// Returns 0 on success.
int setThreadSlot(int32_t index, void* value);
// Null for an unset or invalid index.
void* getThreadSlot(int32_t index);

}  // namespace esslc
