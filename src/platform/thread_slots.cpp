/*
 * Hands out indices from one process-wide atomic counter; each thread keeps its values in its own
 * vector, lengthened on demand by the setter.
 */
#include "platform/thread_slots.h"

#include <atomic>
#include <limits>
#include <vector>

#include "platform/thread_local.h"

namespace esslc {

namespace {
std::atomic<int32_t> nextSlotIndex{0};
ESSLC_THREAD_LOCAL std::vector<void*> threadValues;
}  // namespace

int allocateThreadSlot(int32_t* index) {
  int32_t next = nextSlotIndex.load();
  do {
    // A failed exchange reloads next, so the limit is tested again before every retry.
    if (next == std::numeric_limits<int32_t>::max()) return 1;
  } while (!nextSlotIndex.compare_exchange_weak(next, next + 1));
  *index = next;
  return 0;
}

int setThreadSlot(int32_t index, void* value) {
  if (index < 0 || index >= nextSlotIndex.load()) return 1;
  std::size_t slot = static_cast<std::size_t>(index);
  if (threadValues.size() <= slot) threadValues.resize(slot + 1, nullptr);
  threadValues[slot] = value;
  return 0;
}

void* getThreadSlot(int32_t index) {
  if (index < 0) return nullptr;
  std::size_t slot = static_cast<std::size_t>(index);
  // This thread's vector may still end before the slot.
  return slot < threadValues.size() ? threadValues[slot] : nullptr;
}

}  // namespace esslc
