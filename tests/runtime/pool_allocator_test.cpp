#include "runtime/pool_allocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <thread>

namespace esslc {
namespace {

std::size_t listLength(const PoolAllocator::PageHeader* page) {
  std::size_t length = 0;
  for (; page; page = page->next) ++length;
  return length;
}

std::ptrdiff_t offsetInCurrentPage(const PoolAllocator& pool, const void* block) {
  return static_cast<const char*>(block) - reinterpret_cast<const char*>(pool.inUsePages());
}

struct ConstructionCase {
  uint32_t pageSize;
  uint32_t alignment;
  uint32_t expectedPageSize;
  uint32_t expectedAlignment;
  uint32_t expectedHeaderSkip;
};

TEST(PoolAllocatorTest, ConstructionNormalisesPageSizeAndAlignment) {
  // The page header is a pointer and a 32-bit count: 16 bytes on a 64-bit
  // machine, so small alignments still skip 16 bytes.
  const uint32_t header = static_cast<uint32_t>(sizeof(PoolAllocator::PageHeader));
  const ConstructionCase cases[] = {
      {100, 3, 4096, 4, header},          // 3 with its low bits cleared is 0, raised to 4
      {8192, 16, 8192, 16, 16},           // the compiler's own pool
      {8192, 24, 8192, 32, 32},           // raised to the next power of two
      {8192, 8, 8192, 8, header},
      {8192, 32, 8192, 32, 32},
      {5000, 7, 5000, 4, header},
      {8192, 1u << 20, 8192, 4096, 4096}, // larger than the smallest page: capped
      {8192, 0xFFFFFFFFu, 8192, 4096, 4096},
  };
  for (const ConstructionCase& c : cases) {
    PoolAllocator pool(c.pageSize, c.alignment);
    EXPECT_EQ(pool.pageSize(), c.expectedPageSize) << "page size " << c.pageSize << " alignment " << c.alignment;
    EXPECT_EQ(pool.alignment(), c.expectedAlignment) << "page size " << c.pageSize << " alignment " << c.alignment;
    EXPECT_EQ(pool.headerSkip(), c.expectedHeaderSkip) << "page size " << c.pageSize << " alignment " << c.alignment;
    EXPECT_EQ(pool.currentOffset(), pool.pageSize());
    EXPECT_EQ(pool.inUsePages(), nullptr);
  }
}

TEST(PoolAllocatorTest, AllocationsAreAlignedFromTheirPageStart) {
  for (uint32_t alignment : {4u, 8u, 16u, 32u, 64u}) {
    PoolAllocator pool(8192, alignment);
    for (std::size_t size : {1, 3, 7, 16, 17, 100, 1000, 5000}) {
      void* block = pool.allocate(size);
      EXPECT_EQ(offsetInCurrentPage(pool, block) % alignment, 0) << "alignment " << alignment << " size " << size;
      EXPECT_EQ(pool.currentOffset() % alignment == 0 || pool.currentOffset() == pool.pageSize(), true);
    }
  }
}

TEST(PoolAllocatorTest, RequestThatFillsAFreshPageExactlyFitsIt) {
  PoolAllocator pool(8192, 16);
  void* block = pool.allocate(8176);
  ASSERT_NE(pool.inUsePages(), nullptr);
  EXPECT_EQ(offsetInCurrentPage(pool, block), 16);
  EXPECT_EQ(pool.inUsePages()->pageCount, 1u);
  EXPECT_EQ(pool.currentOffset(), 8192u);
}

TEST(PoolAllocatorTest, RequestBeyondAPageGetsALargeBlockAndTheNextRequestANewPage) {
  PoolAllocator pool(8192, 16);
  pool.allocate(10);
  const PoolAllocator::PageHeader* firstPage = pool.inUsePages();

  void* large = pool.allocate(8177);
  const PoolAllocator::PageHeader* block = pool.inUsePages();
  EXPECT_NE(block, firstPage);
  EXPECT_EQ(block->pageCount, 2u);
  EXPECT_EQ(offsetInCurrentPage(pool, large), 16);
  EXPECT_EQ(pool.currentOffset(), 8192u);

  // The large block's slack is not used: a small request opens a new page.
  pool.allocate(8);
  EXPECT_NE(pool.inUsePages(), block);
  EXPECT_EQ(pool.inUsePages()->pageCount, 1u);
  EXPECT_EQ(pool.inUsePages()->next, block);
  EXPECT_EQ(pool.currentOffset(), 32u);
}

TEST(PoolAllocatorTest, LargeBlockPageCountRoundsUp) {
  PoolAllocator pool(4096, 16);
  pool.allocate(3 * 4096);
  EXPECT_EQ(pool.inUsePages()->pageCount, 4u);  // 16 + 12288 bytes cover four pages
}

TEST(PoolAllocatorTest, PopRestoresTheStateOfThePushAndRecyclesSinglePages) {
  PoolAllocator pool(8192, 16);
  pool.push();
  pool.allocate(100);
  const PoolAllocator::PageHeader* pageAtPush = pool.inUsePages();
  const uint32_t offsetAtPush = pool.currentOffset();

  pool.push();
  EXPECT_EQ(pool.currentOffset(), pool.pageSize());  // the scope starts on a page of its own
  pool.allocate(10);
  EXPECT_NE(pool.inUsePages(), pageAtPush);
  pool.allocate(5000);
  pool.allocate(5000);
  pool.allocate(20000);  // a large block: returned to the host, not recycled
  pool.allocate(10);
  pool.pop();

  EXPECT_EQ(pool.inUsePages(), pageAtPush);
  EXPECT_EQ(pool.currentOffset(), offsetAtPush);
  EXPECT_EQ(listLength(pool.freePages()), 3u);
  EXPECT_EQ(pool.scopeDepth(), 1u);

  // The next scope of the same shape takes its pages from the free list.
  pool.push();
  pool.allocate(10);
  pool.allocate(5000);
  pool.allocate(5000);
  pool.allocate(10);
  pool.allocate(5000);
  EXPECT_EQ(listLength(pool.freePages()), 0u);
  pool.pop();
  EXPECT_EQ(listLength(pool.freePages()), 3u);

  // Allocation goes on in the page that was current at the push.
  void* block = pool.allocate(16);
  EXPECT_EQ(pool.inUsePages(), pageAtPush);
  EXPECT_EQ(offsetInCurrentPage(pool, block), offsetAtPush);
}

TEST(PoolAllocatorTest, PopWithoutAScopeAndPopAllAreSafe) {
  PoolAllocator pool(4096, 8);
  pool.pop();
  EXPECT_EQ(pool.scopeDepth(), 0u);
  pool.push();
  pool.allocate(64);
  pool.push();
  pool.allocate(64);
  pool.popAll();
  EXPECT_EQ(pool.scopeDepth(), 0u);
  EXPECT_EQ(pool.inUsePages(), nullptr);
  EXPECT_EQ(listLength(pool.freePages()), 2u);
}

TEST(PoolAllocatorTest, PageSizeThatIsNotAMultipleOfTheAlignmentNeverOverrunsThePage) {
  PoolAllocator pool(4100, 16);
  pool.allocate(4100 - pool.headerSkip());  // ends exactly at the page end, not at an aligned offset
  const PoolAllocator::PageHeader* full = pool.inUsePages();
  EXPECT_EQ(pool.currentOffset(), 4100u);
  pool.allocate(1);
  EXPECT_NE(pool.inUsePages(), full);
}

TEST(PoolAllocatorTest, AlignmentAsLargeAsThePageStillAllocates) {
  PoolAllocator pool(4096, 4096);
  char* block = static_cast<char*>(pool.allocate(32));
  block[0] = 'a';
  block[31] = 'z';  // the sanitizer build catches an overrun here
  EXPECT_EQ(pool.inUsePages()->pageCount, 2u);
}

TEST(PoolAllocatorTest, ZeroByteRequestsGetDistinctAddresses) {
  PoolAllocator pool(4096, 4);
  std::set<void*> seen;
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(seen.insert(pool.allocate(0)).second);
}

// A host may destroy a pool from a thread-local object of its own whose
// clean-up runs after the library's for that thread. Its pages must go back
// to the heap then, not to the thread's list of spare pages, which is gone:
// the leak checker of the sanitizer build reports pages kept past the thread.
TEST(PoolAllocatorTest, PoolsDestroyedAfterTheirThreadsCleanUpGiveTheirPagesBack) {
  std::thread([] {
    struct Holder {
      std::unique_ptr<PoolAllocator> pool;
    };
    thread_local Holder holder;  // cleaned up after anything registered later
    holder.pool = std::make_unique<PoolAllocator>(4096, 8);
    for (int i = 0; i < 8; ++i) holder.pool->allocate(3000);
    {
      // Keeps spare pages, which registers the library's clean-up now.
      PoolAllocator earlier(4096, 8);
      for (int i = 0; i < 4; ++i) earlier.allocate(3000);
    }
  }).join();
}

}  // namespace
}  // namespace esslc
