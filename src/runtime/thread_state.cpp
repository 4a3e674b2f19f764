#include "runtime/thread_state.h"

#include <atomic>
#include <cstdint>
#include <cstring>

#include "platform/host_allocator.h"
#include "platform/thread_local.h"
#include "platform/thread_slots.h"

namespace esslc {

namespace {

int32_t threadReadyIndex = kInvalidThreadSlot;
int32_t poolIndex = kInvalidThreadSlot;
int32_t parseContextIndex = kInvalidThreadSlot;

// A cell holds one pointer; it is sized for the platform's pointers.
void* newZeroedCell() {
  void* cell = hostAllocateOrAbort(sizeof(void*));
  std::memset(cell, 0, sizeof(void*));
  return cell;
}

bool valid(int32_t index) { return index != kInvalidThreadSlot; }

// Every allocation asks for the current pool, so the thread keeps the address
// of its pool cell at hand instead of looking the slot up each time. The copy
// holds only for the initialise/finalise cycle that set the thread up; after
// another cycle the slot decides again, as it always has.
std::atomic<uint32_t> processCycle{0};
struct PoolCellCopy {
  PoolAllocator** cell = nullptr;
  uint32_t cycle = 0;
};
ESSLC_THREAD_LOCAL PoolCellCopy poolCellCopy;

PoolAllocator** poolCell() {
  const PoolCellCopy copy = poolCellCopy;
  if (copy.cell && copy.cycle == processCycle.load(std::memory_order_relaxed)) return copy.cell;
  return static_cast<PoolAllocator**>(getThreadSlot(poolIndex));
}

// The cells this thread made. A thread that ends without ShFinalize would
// lose them (the slots register no destructor), so they are freed when the
// thread ends. First touched after the slot table, so it is destroyed before it
// and can still clear the slots.
struct ThreadCells {
  void* pool = nullptr;
  void* parseContext = nullptr;
  ~ThreadCells() { tearDownThread(); releaseAll(); }

  // A cell from an earlier initialise/finalise cycle can never be read again
  // (every cycle takes fresh indices), so a new cell replaces it.
  void* replace(void*& owned) {
    hostFree(owned);
    owned = newZeroedCell();
    return owned;
  }
  void release(void*& owned) {
    hostFree(owned);
    owned = nullptr;
  }
  void releaseAll() {
    release(pool);
    release(parseContext);
  }
};

ESSLC_THREAD_LOCAL ThreadCells threadCells;

}  // namespace

bool initializeProcess() {
  if (valid(threadReadyIndex)) return true;
  if (allocateThreadSlot(&threadReadyIndex) != 0) {
    threadReadyIndex = kInvalidThreadSlot;
    return false;
  }
  processCycle.fetch_add(1, std::memory_order_relaxed);
  if (allocateThreadSlot(&poolIndex) != 0) return false;
  if (valid(parseContextIndex)) return false;
  if (allocateThreadSlot(&parseContextIndex) != 0) {
    parseContextIndex = kInvalidThreadSlot;
    return false;
  }
  return setUpThread();
}

bool setUpThread() {
  if (!valid(threadReadyIndex)) return false;
  if (getThreadSlot(threadReadyIndex) != nullptr) return true;
  if (getThreadSlot(poolIndex) == nullptr) {
    if (setThreadSlot(poolIndex, threadCells.replace(threadCells.pool)) != 0) return false;
  }
  if (!valid(parseContextIndex) || getThreadSlot(parseContextIndex) != nullptr) return false;
  if (setThreadSlot(parseContextIndex, threadCells.replace(threadCells.parseContext)) != 0) return false;
  static int ready = 1;
  if (setThreadSlot(threadReadyIndex, &ready) != 0) return false;
  poolCellCopy = PoolCellCopy{static_cast<PoolAllocator**>(getThreadSlot(poolIndex)),
                              processCycle.load(std::memory_order_relaxed)};
  return true;
}

bool tearDownThread() {
  if (!valid(threadReadyIndex) || getThreadSlot(threadReadyIndex) == nullptr) return true;
  poolCellCopy = PoolCellCopy{};
  bool ok = setThreadSlot(threadReadyIndex, nullptr) == 0;
  if (!valid(parseContextIndex)) {
    ok = false;
  } else {
    if (getThreadSlot(parseContextIndex) == threadCells.parseContext) threadCells.release(threadCells.parseContext);
    setThreadSlot(parseContextIndex, nullptr);
  }
  if (getThreadSlot(poolIndex) == threadCells.pool) threadCells.release(threadCells.pool);
  setThreadSlot(poolIndex, nullptr);
  return ok;
}

bool finalizeProcess() {
  if (!valid(threadReadyIndex)) return true;
  bool ok = tearDownThread();
  if (!valid(parseContextIndex)) {
    ok = false;
  } else {
    parseContextIndex = kInvalidThreadSlot;
  }
  // The pool index keeps its number until the next initialisation replaces it.
  threadReadyIndex = kInvalidThreadSlot;
  return ok;
}

PoolAllocator* currentPool() {
  PoolAllocator** cell = poolCell();
  return cell ? *cell : nullptr;
}

void setCurrentPool(PoolAllocator* pool) {
  PoolAllocator** cell = poolCell();
  if (cell) *cell = pool;
}

void** parseContextCell() {
  if (!valid(parseContextIndex)) return nullptr;
  return static_cast<void**>(getThreadSlot(parseContextIndex));
}

}  // namespace esslc
