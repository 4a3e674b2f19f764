// Gives each test a current pool with one open scope, as a compiler has.
#pragma once

#include <gtest/gtest.h>

#include "runtime/pool_allocator.h"
#include "runtime/thread_state.h"

namespace esslc {

class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(initializeProcess());
    ASSERT_TRUE(setUpThread());
    pool_.push();
    setCurrentPool(&pool_);
  }
  void TearDown() override {
    setCurrentPool(nullptr);
    pool_.popAll();
  }

  PoolAllocator pool_{8192, 16};
};

}  // namespace esslc
