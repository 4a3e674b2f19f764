// The preprocessor's own region allocator: the macro table and the macro
// bodies are taken from it in small pieces and all given back at once when
// the parse ends. Cleanup actions registered with a pool run when it is
// freed, most recent first.
#pragma once

#include <cstddef>

namespace esslc {

struct MemPoolBlock;
struct MemPoolCleanup;

struct MemPool {
  std::size_t chunkSize;
  std::size_t alignment;
  char* free;  // the current chunk's free space
  char* end;
  MemPoolBlock* chunk;  // the block of the current chunk
  MemPoolBlock* blocks;
  MemPoolCleanup* cleanups;
};

constexpr std::size_t kDefaultPoolChunkSize = 65536;
constexpr std::size_t kDefaultPoolAlignment = 8;

// 0 takes the default. Null unless alignment is a power of two and
// chunkSize is at least 24 and a multiple of the alignment.
MemPool* CreatePool(std::size_t chunkSize, std::size_t alignment);
// Never null: running out of memory ends the process.
void* PoolAlloc(MemPool* pool, std::size_t size);
void PoolAddCleanup(MemPool* pool, void (*function)(void*), void* argument);
void FreePool(MemPool* pool);
// Runs the cleanups and gives every block back as FreePool does, but keeps
// the current chunk for the pool's next use: a pool that is filled a little
// and emptied again, once per parse, then allocates nothing.
void ResetPool(MemPool* pool);

}  // namespace esslc
