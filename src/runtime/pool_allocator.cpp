#include "runtime/pool_allocator.h"

#include <cstdio>
#include <cstdlib>

#include "platform/host_allocator.h"
#include "platform/thread_local.h"
#include "runtime/thread_state.h"

namespace esslc {

namespace {
constexpr uint32_t kMinimumPageSize = 4096;
constexpr uint32_t kMinimumAlignment = 4;
// The header skip is one alignment unit at least; an alignment above the
// smallest page would leave no room for an allocation in any page.
constexpr uint32_t kMaximumAlignment = kMinimumPageSize;

// The ordinary pages of pools that have gone, kept for the thread's next
// pools. A host that makes a compiler per shader would otherwise hand every
// page back to the heap, which returns the memory to the system, and the next
// compile would fault all of it in again: that made the time of one compile
// vary by half. Pages of one size are kept, up to a bound; the rest go back
// to the heap, and whatever is kept goes when the thread ends.
constexpr std::size_t kMaxSparePageBytes = std::size_t{8} << 20;

// Trivially destructible, so that it outlives every destructor of its
// thread: a host may destroy a compiler from a thread-local or static object
// of its own after this thread's clean-up has run, and that compiler's pages
// must then go straight back to the heap.
struct SparePages {
  PoolAllocator::PageHeader* head = nullptr;
  uint32_t pageSize = 0;
  std::size_t count = 0;
  bool closed = false;  // the thread is ending: keep nothing more

  void give(PoolAllocator::PageHeader* page, uint32_t size);

  PoolAllocator::PageHeader* take(uint32_t size) {
    if (!head || size != pageSize) return nullptr;
    PoolAllocator::PageHeader* page = head;
    head = page->next;
    --count;
    return page;
  }

  void close() {
    closed = true;
    while (head) {
      PoolAllocator::PageHeader* next = head->next;
      hostFree(head);
      head = next;
    }
    count = 0;
  }
};

ESSLC_THREAD_LOCAL SparePages sparePages;

// Registered with the thread's clean-up by the first page kept.
struct SparePagesCloser {
  bool armed = false;
  ~SparePagesCloser() { sparePages.close(); }
};

thread_local SparePagesCloser sparePagesCloser;

void SparePages::give(PoolAllocator::PageHeader* page, uint32_t size) {
  if (pageSize == 0) pageSize = size;
  if (closed || page->pageCount != 1 || size != pageSize || (count + 1) * size > kMaxSparePageBytes) {
    hostFree(page);
    return;
  }
  if (count == 0) sparePagesCloser.armed = true;
  page->next = head;
  head = page;
  ++count;
}

}  // namespace

PoolAllocator::PoolAllocator(uint32_t requestedPageSize, uint32_t requestedAlignment) {
  pageSize_ = requestedPageSize < kMinimumPageSize ? kMinimumPageSize : requestedPageSize;

  uint32_t request = requestedAlignment & ~3u;
  if (request < kMinimumAlignment) request = kMinimumAlignment;
  if (request > kMaximumAlignment) request = kMaximumAlignment;
  uint32_t alignment = 1;
  while (alignment < request) alignment <<= 1;
  alignment_ = alignment;
  alignmentMask_ = alignment - 1;
  headerSkip_ = roundUp(sizeof(PageHeader));
  currentOffset_ = pageSize_;
}

PoolAllocator::~PoolAllocator() {
  while (inUsePages_) {
    PageHeader* next = inUsePages_->next;
    sparePages.give(inUsePages_, pageSize_);
    inUsePages_ = next;
  }
  while (freePages_) {
    PageHeader* next = freePages_->next;
    sparePages.give(freePages_, pageSize_);
    freePages_ = next;
  }
}

void* PoolAllocator::allocateInNewPage(std::size_t size) {
  if (size > pageSize_ - headerSkip_) {
    if (size > SIZE_MAX - pageSize_ - headerSkip_) std::abort();
    std::size_t total = headerSkip_ + size;
    std::size_t pages = (pageSize_ + total - 1) / pageSize_;
    auto* block = static_cast<PageHeader*>(hostAllocateOrAbort(total));
    block->pageCount = pages > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(pages);
    block->next = inUsePages_;
    inUsePages_ = block;
    currentOffset_ = pageSize_;
    return reinterpret_cast<char*>(block) + headerSkip_;
  }

  PageHeader* page = freePages_;
  if (page) {
    freePages_ = page->next;
  } else {
    page = sparePages.take(pageSize_);
    if (!page) page = static_cast<PageHeader*>(hostAllocateOrAbort(pageSize_));
  }
  page->pageCount = 1;
  page->next = inUsePages_;
  inUsePages_ = page;
  currentOffset_ = clampToPage(roundUp(static_cast<std::size_t>(headerSkip_) + size));
  return reinterpret_cast<char*>(page) + headerSkip_;
}

void PoolAllocator::push() {
  scopes_.emplace_back(currentOffset_, inUsePages_);
  // The new scope starts on a fresh page so that no page is shared between scopes.
  currentOffset_ = pageSize_;
}

void PoolAllocator::pop() {
  if (scopes_.empty()) return;
  auto [offset, page] = scopes_.back();
  currentOffset_ = offset;
  while (inUsePages_ != page) {
    PageHeader* head = inUsePages_;
    inUsePages_ = head->next;
    if (head->pageCount > 1) {
      hostFree(head);
    } else {
      head->next = freePages_;
      freePages_ = head;
    }
  }
  scopes_.pop_back();
}

void PoolAllocator::popAll() {
  while (!scopes_.empty()) pop();
}

// Every public call that allocates makes its pool current first; reaching
// here without one is a fault of the library, reported plainly rather than
// as a stray null dereference.
void abortWithoutPool() {
  std::fputs("esslc: allocation without a current pool\n", stderr);
  std::abort();
}

}  // namespace esslc
