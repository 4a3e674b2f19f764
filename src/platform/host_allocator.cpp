/*
 * Thin wrappers over the C heap that turn a size of zero into one byte, so null means only
 * exhaustion and realloc never frees the block.
 */
#include "platform/host_allocator.h"

#include <cstdio>
#include <cstdlib>

namespace esslc {

void* hostAllocateOrAbort(std::size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (!block) {
    std::fputs("esslc: out of memory\n", stderr);
    std::abort();
  }
  return block;
}

void* hostAllocate(std::size_t size) { return std::malloc(size == 0 ? 1 : size); }

void* hostReallocate(void* block, std::size_t size) { return std::realloc(block, size == 0 ? 1 : size); }

void hostFree(void* block) { std::free(block); }

}  // namespace esslc
