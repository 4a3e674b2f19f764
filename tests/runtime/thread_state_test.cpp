#include "runtime/thread_state.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "runtime/pool_allocator.h"
#include "runtime/pool_containers.h"

namespace esslc {
namespace {

// Runs body on a thread of its own and waits for it.
template <class Body>
void onFreshThread(Body body) {
  std::thread thread(body);
  thread.join();
}

class ThreadStateTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(initializeProcess()); }
  void TearDown() override { setCurrentPool(nullptr); }
};

TEST_F(ThreadStateTest, InitialiseIsRepeatableAndSetsUpTheCallingThread) {
  EXPECT_TRUE(initializeProcess());
  EXPECT_TRUE(setUpThread());
  ASSERT_NE(parseContextCell(), nullptr);
  EXPECT_EQ(*parseContextCell(), nullptr);
  EXPECT_EQ(currentPool(), nullptr);
}

TEST_F(ThreadStateTest, CurrentPoolIsPerThread) {
  PoolAllocator pool(4096, 8);
  setCurrentPool(&pool);
  EXPECT_EQ(currentPool(), &pool);
  onFreshThread([] {
    // Never set up: no cells, and setting the pool is ignored.
    EXPECT_EQ(currentPool(), nullptr);
    EXPECT_EQ(parseContextCell(), nullptr);
    PoolAllocator other(4096, 8);
    setCurrentPool(&other);
    EXPECT_EQ(currentPool(), nullptr);

    ASSERT_TRUE(setUpThread());
    setCurrentPool(&other);
    EXPECT_EQ(currentPool(), &other);
    ASSERT_NE(parseContextCell(), nullptr);
    setCurrentPool(nullptr);
  });
  EXPECT_EQ(currentPool(), &pool);
}

TEST_F(ThreadStateTest, ContainersDrawFromThePoolCurrentAtTheirConstruction) {
  PoolAllocator pool(4096, 16);
  setCurrentPool(&pool);
  PoolVector<int> numbers;
  setCurrentPool(nullptr);
  for (int i = 0; i < 100; ++i) numbers.push_back(i);
  EXPECT_NE(pool.inUsePages(), nullptr);
  EXPECT_EQ(numbers.get_allocator().pool(), &pool);
}

TEST_F(ThreadStateTest, FinaliseTearsDownAndANewCycleStartsClean) {
  PoolAllocator pool(4096, 8);
  setCurrentPool(&pool);
  *parseContextCell() = &pool;

  EXPECT_TRUE(finalizeProcess());
  EXPECT_TRUE(finalizeProcess());  // nothing left to tear down
  EXPECT_FALSE(setUpThread());
  EXPECT_EQ(currentPool(), nullptr);
  EXPECT_EQ(parseContextCell(), nullptr);

  ASSERT_TRUE(initializeProcess());
  // Values of the earlier cycle are never seen again.
  EXPECT_EQ(currentPool(), nullptr);
  ASSERT_NE(parseContextCell(), nullptr);
  EXPECT_EQ(*parseContextCell(), nullptr);
}

TEST_F(ThreadStateTest, AThreadThatEndsWithoutFinalisingLeavesNothingBehind) {
  // The sanitizer build reports the cells as leaks if they outlive the thread.
  bool ready = false;
  onFreshThread([&] { ready = setUpThread(); });
  EXPECT_TRUE(ready);
}

TEST_F(ThreadStateTest, AThreadFromAnEarlierCycleGetsFreshCells) {
  std::promise<void> firstSetUp;
  std::promise<void> cycled;
  bool secondReady = false;
  std::thread worker([&] {
    EXPECT_TRUE(setUpThread());
    PoolAllocator pool(4096, 8);
    setCurrentPool(&pool);
    firstSetUp.set_value();
    cycled.get_future().wait();
    // The pool set in the earlier cycle is not seen through the new indices.
    EXPECT_EQ(currentPool(), nullptr);
    secondReady = setUpThread();
    setCurrentPool(&pool);
    EXPECT_EQ(currentPool(), &pool);
    setCurrentPool(nullptr);
  });
  firstSetUp.get_future().wait();
  EXPECT_TRUE(finalizeProcess());
  EXPECT_TRUE(initializeProcess());
  cycled.set_value();
  worker.join();
  EXPECT_TRUE(secondReady);
}

TEST_F(ThreadStateTest, AllocatingWithoutACurrentPoolEndsTheProcessWithAMessage) {
  EXPECT_DEATH(newFromCurrentPool(8), "esslc: allocation without a current pool");
  EXPECT_DEATH(
      {
        PoolString text;  // made while no pool is current
        text.assign(100, 'x');
      },
      "esslc: allocation without a current pool");
}

}  // namespace
}  // namespace esslc
