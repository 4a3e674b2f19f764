/*
 * Replaces the C allocation functions for the executable and, while a HeapPeak is alive, tracks
 * the usable bytes held and the highest that figure has reached. The replacements forward to the C
 * library and adjust shared counters through add; HeapPeak resets them, switches counting on and
 * off, and reads the peak. Sizes come from malloc_usable_size for allocations and frees alike, so
 * a counted block cancels out when it is freed.
 */
#include "heap_peak.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstddef>

// The C library's own entry points, which the replacements below forward to.
extern "C" {
void* __libc_malloc(std::size_t size);
void __libc_free(void* block);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

std::atomic<bool> counting{false};
std::atomic<int64_t> held{0};
std::atomic<int64_t> peak{0};

// A free passes a negative amount, which lowers held but not peak: +100, -40, +30 leaves held at
// 90 and peak at 100. Freeing blocks from before counting began can take held below zero.
void add(int64_t bytes) {
  int64_t now = held.fetch_add(bytes, std::memory_order_relaxed) + bytes;
  int64_t highest = peak.load(std::memory_order_relaxed);
  // A failed exchange reloads highest, so the loop ends once peak is at least now.
  while (now > highest && !peak.compare_exchange_weak(highest, now, std::memory_order_relaxed)) {
  }
}

int64_t usable(void* block) { return block ? static_cast<int64_t>(malloc_usable_size(block)) : 0; }

void* noteAllocated(void* block) {
  if (block && counting.load(std::memory_order_relaxed)) add(usable(block));
  return block;
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) { return noteAllocated(__libc_malloc(size)); }

void free(void* block) {
  if (block && counting.load(std::memory_order_relaxed)) add(-usable(block));
  __libc_free(block);
}

void* calloc(std::size_t count, std::size_t size) { return noteAllocated(__libc_calloc(count, size)); }

void* realloc(void* block, std::size_t size) {
  if (!counting.load(std::memory_order_relaxed)) return __libc_realloc(block, size);
  // Read before the call, which may release block; growing from 32 to 48 usable bytes then adds
  // 16.
  int64_t before = usable(block);
  void* moved = __libc_realloc(block, size);
  // A failed reallocation keeps the old block; realloc(p, 0) frees it.
  if (moved || size == 0) add(usable(moved) - before);
  return moved;
}

void* memalign(std::size_t alignment, std::size_t size) { return noteAllocated(__libc_memalign(alignment, size)); }

void* aligned_alloc(std::size_t alignment, std::size_t size) { return memalign(alignment, size); }

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* block = memalign(alignment, size);
  if (!block) return ENOMEM;
  *out = block;
  return 0;
}

}  // extern "C"

namespace esslc_bench {

HeapPeak::HeapPeak() {
  held.store(0, std::memory_order_relaxed);
  peak.store(0, std::memory_order_relaxed);
  counting.store(true, std::memory_order_relaxed);
}

HeapPeak::~HeapPeak() { counting.store(false, std::memory_order_relaxed); }

int64_t HeapPeak::bytes() const { return peak.load(std::memory_order_relaxed); }

}  // namespace esslc_bench
