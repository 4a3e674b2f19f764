/*
 * Serves small requests by advancing a pointer through the current chunk, and asks the host
 * allocator for memory only when the chunk has too little room left. Chunks and oversized
 * allocations sit on one block list, so emptying a pool is a single walk over it. Cleanup records
 * are pool allocations themselves and must be run before that walk.
 */
#include "preprocessor/mem_pool.h"

#include <cstdint>

#include "platform/host_allocator.h"

namespace esslc {

// The link that chains every block; the allocations follow it.
struct MemPoolBlock {
  MemPoolBlock* next;
};

struct MemPoolCleanup {
  MemPoolCleanup* next;
  void (*function)(void*);
  void* argument;
};

namespace {

constexpr std::size_t kMinimumChunkSize = 24;

bool IsPowerOfTwo(std::size_t value) { return value != 0 && (value & (value - 1)) == 0; }

// Relies on a power-of-two alignment, which CreatePool enforces: 13 with alignment 8 gives 20 & ~7
// = 16.
std::size_t RoundUp(std::size_t size, std::size_t alignment) { return (size + alignment - 1) & ~(alignment - 1); }

char* AlignedAfter(void* address, std::size_t alignment) {
  uintptr_t start = reinterpret_cast<uintptr_t>(address);
  return reinterpret_cast<char*>(RoundUp(start, alignment));
}

// A block of `size` usable bytes after its link, aligned; linked into the
// pool. Returns the first usable byte.
char* NewBlock(MemPool* pool, std::size_t size) {
  // The extra alignment bytes pay for what AlignedAfter may skip, so `size` bytes remain after it.
  std::size_t total = sizeof(MemPoolBlock) + pool->alignment + size;
  auto* block = static_cast<MemPoolBlock*>(hostAllocateOrAbort(total));
  block->next = pool->blocks;
  pool->blocks = block;
  return AlignedAfter(block + 1, pool->alignment);
}

}  // namespace

MemPool* CreatePool(std::size_t chunkSize, std::size_t alignment) {
  if (chunkSize == 0) chunkSize = kDefaultPoolChunkSize;
  if (alignment == 0) alignment = kDefaultPoolAlignment;
  if (!IsPowerOfTwo(alignment) || chunkSize < kMinimumChunkSize || chunkSize % alignment != 0) return nullptr;
  auto* pool = static_cast<MemPool*>(hostAllocate(sizeof(MemPool)));
  if (!pool) return nullptr;
  *pool = MemPool{chunkSize, alignment, nullptr, nullptr, nullptr, nullptr, nullptr};
  return pool;
}

void* PoolAlloc(MemPool* pool, std::size_t size) {
  // A zero size still takes one unit, and rounding leaves the free pointer aligned for the next
  // call.
  size = RoundUp(size == 0 ? 1 : size, pool->alignment);
  if (pool->free && size <= static_cast<std::size_t>(pool->end - pool->free)) {
    char* result = pool->free;
    pool->free += size;
    return result;
  }
  std::size_t needed = RoundUp(size + sizeof(MemPoolBlock), pool->alignment);
  // An oversized request gets its own block, and the current chunk stays in use for later small
  // ones.
  if (needed >= pool->chunkSize) return NewBlock(pool, size);
  char* chunk = NewBlock(pool, pool->chunkSize - sizeof(MemPoolBlock));
  // NewBlock has just put the chunk at the list's head; ResetPool needs this link to keep it.
  pool->chunk = pool->blocks;
  pool->free = chunk + size;
  pool->end = chunk + (pool->chunkSize - sizeof(MemPoolBlock));
  return chunk;
}

void PoolAddCleanup(MemPool* pool, void (*function)(void*), void* argument) {
  auto* cleanup = static_cast<MemPoolCleanup*>(PoolAlloc(pool, sizeof(MemPoolCleanup)));
  cleanup->next = pool->cleanups;
  cleanup->function = function;
  cleanup->argument = argument;
  pool->cleanups = cleanup;
}

namespace {

// Runs the cleanups and frees every block but `kept`.
void Empty(MemPool* pool, MemPoolBlock* kept) {
  for (MemPoolCleanup* cleanup = pool->cleanups; cleanup; cleanup = cleanup->next) {
    cleanup->function(cleanup->argument);
  }
  pool->cleanups = nullptr;
  MemPoolBlock* block = pool->blocks;
  while (block) {
    // Read before the block that holds it is freed.
    MemPoolBlock* next = block->next;
    if (block != kept) hostFree(block);
    block = next;
  }
  pool->blocks = nullptr;
}

}  // namespace

void FreePool(MemPool* pool) {
  if (!pool) return;
  Empty(pool, nullptr);
  hostFree(pool);
}

void ResetPool(MemPool* pool) {
  // Null if no chunk was ever started; free and end are then still null too.
  MemPoolBlock* kept = pool->chunk;
  Empty(pool, kept);
  if (!kept) return;
  kept->next = nullptr;
  pool->blocks = kept;
  pool->free = AlignedAfter(kept + 1, pool->alignment);
  pool->end = pool->free + (pool->chunkSize - sizeof(MemPoolBlock));
}

}  // namespace esslc
