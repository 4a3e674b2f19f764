// Region allocation for everything a construction or a compile creates.
//
// Tree nodes, types, symbols and the strings and lists inside them are made in
// great numbers and never freed one by one: allocation is a pointer bump in the
// current page, and memory comes back in bulk when a scope is popped (the end
// of a compile) or the pool is destroyed (the end of its compiler). Pages freed
// by a pop are kept for the next compile, so a compiler that has seen its
// largest shader stops asking the heap for memory.
//
// The thread's current pool (runtime/thread_state.h) says which pool code on
// that thread allocates from, so deep code such as node constructors needs no
// pool argument.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace esslc {

class PoolAllocator {
 public:
  // Every page and large block starts with this header; allocations start at
  // headerSkip, the header size rounded up to the alignment.
  struct PageHeader {
    PageHeader* next;
    uint32_t pageCount;  // 1 for an ordinary page, more for a large block
  };

  PoolAllocator(uint32_t requestedPageSize, uint32_t requestedAlignment);
  ~PoolAllocator();
  PoolAllocator(const PoolAllocator&) = delete;
  PoolAllocator& operator=(const PoolAllocator&) = delete;

  // Never returns null; the result is offset by a multiple of alignment()
  // from the start of its page. The common case, room left in the current
  // page, is a pointer bump inlined at the caller.
  void* allocate(std::size_t size) {
    // A zero-byte request still gets a distinct address inside a real page.
    if (size == 0) size = 1;
    if (inUsePages_ && size <= pageSize_ - currentOffset_) {
      char* result = reinterpret_cast<char*>(inUsePages_) + currentOffset_;
      currentOffset_ = clampToPage(roundUp(static_cast<std::size_t>(currentOffset_) + size));
      return result;
    }
    return allocateInNewPage(size);
  }
  void push();
  void pop();
  void popAll();

  uint32_t pageSize() const { return pageSize_; }
  uint32_t alignment() const { return alignment_; }
  uint32_t headerSkip() const { return headerSkip_; }
  uint32_t currentOffset() const { return currentOffset_; }
  const PageHeader* inUsePages() const { return inUsePages_; }
  const PageHeader* freePages() const { return freePages_; }
  std::size_t scopeDepth() const { return scopes_.size(); }

 private:
  uint32_t roundUp(std::size_t offset) const {
    return static_cast<uint32_t>((offset + alignmentMask_) & ~static_cast<std::size_t>(alignmentMask_));
  }
  // A page size that is not a multiple of the alignment can round the offset
  // past the page end; the page is then simply full.
  uint32_t clampToPage(uint32_t offset) const { return offset > pageSize_ ? pageSize_ : offset; }
  void* allocateInNewPage(std::size_t size);

  uint32_t pageSize_;
  uint32_t alignment_;
  uint32_t alignmentMask_;
  uint32_t headerSkip_;
  uint32_t currentOffset_;
  PageHeader* freePages_ = nullptr;
  PageHeader* inUsePages_ = nullptr;
  std::vector<std::pair<uint32_t, PageHeader*>> scopes_;
};

// Ends the process: memory was asked for where no pool was current.
[[noreturn]] void abortWithoutPool();
PoolAllocator* currentPool();  // runtime/thread_state.h

// Allocates on the calling thread's current pool.
inline void* newFromCurrentPool(std::size_t size) {
  PoolAllocator* pool = currentPool();
  if (pool == nullptr) abortWithoutPool();
  return pool->allocate(size);
}

// Base for objects that live in the current pool: `new` takes pool memory and
// `delete` only runs the destructor's effects, the memory goes with the scope.
struct PoolObject {
  static void* operator new(std::size_t size) { return newFromCurrentPool(size); }
  static void* operator new(std::size_t, void* place) { return place; }
  static void operator delete(void*) {}
  static void operator delete(void*, void*) {}
};

}  // namespace esslc
