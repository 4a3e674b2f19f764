// The host allocation library: the one place where the library takes memory
// from the process heap for compiler objects, thread cells, pool pages and
// scanner buffers. Running out of memory is not recoverable inside a compile,
// so the allocate-or-abort form ends the process instead of returning null.
#pragma once

#include <cstddef>

namespace esslc {

// Never returns null: ends the process when the heap is exhausted.
void* hostAllocateOrAbort(std::size_t size);
// Returns null when the heap is exhausted.
void* hostAllocate(std::size_t size);
void* hostReallocate(void* block, std::size_t size);
void hostFree(void* block);

}  // namespace esslc
