// The most heap a stretch of code needed at once, for the memory counters of
// the benchmarks. The benchmark executable replaces malloc and its relatives
// with forwarders to the C library that count the bytes held while a
// HeapPeak is alive; the library under test allocates through them too.
// Counting is meant for one thread at a time and costs nothing while off.
#pragma once

#include <cstdint>

namespace esslc_bench {

class HeapPeak {
 public:
  // Starts counting from zero.
  HeapPeak();
  // Stops counting.
  ~HeapPeak();
  HeapPeak(const HeapPeak&) = delete;
  HeapPeak& operator=(const HeapPeak&) = delete;

  // The largest growth of the heap over its level at construction, in bytes
  // as the allocator hands them out (its usable sizes).
  int64_t bytes() const;
};

}  // namespace esslc_bench
