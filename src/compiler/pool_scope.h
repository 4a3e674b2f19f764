// The guard the driver puts around a construction or a compile: it makes the
// compiler's pool current for the thread (optionally in a scope of its own) and
// on exit leaves no pool current, so no public call leaks a current pool.
#pragma once

#include "runtime/pool_allocator.h"
#include "runtime/thread_state.h"

namespace esslc {

class PoolScope {
 public:
  PoolScope(PoolAllocator& pool, bool pushScope) : pool_(pool), pushed_(pushScope) {
    if (pushed_) pool_.push();
    setCurrentPool(&pool_);
  }
  ~PoolScope() {
    setCurrentPool(nullptr);
    if (pushed_) pool_.pop();
  }
  PoolScope(const PoolScope&) = delete;
  PoolScope& operator=(const PoolScope&) = delete;

 private:
  PoolAllocator& pool_;
  bool pushed_;
};

}  // namespace esslc
