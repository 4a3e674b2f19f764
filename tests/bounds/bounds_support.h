// Shared machinery of the bounds suite: compilers for every shader kind and
// rule set, one worker thread with a small stack that runs every compile, and
// a measurement of time, peak memory growth and the results of each compile.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "esslc.h"

namespace esslc_bounds {

// Every attack input is at most this many bytes.
constexpr std::size_t kAttackSize = 64 * 1024;
// The worker's stack: compiles must not recurse deeper than this allows.
constexpr std::size_t kWorkerStack = 1 << 20;
// What one compile of an attack may cost: processor time of the compiling
// thread (other work on a shared machine does not count against it) and
// growth of the peak resident memory. The heaviest attacks take about 30 to
// 75 ms on a quiet machine, the first compile in a process the most, as it
// faults in fresh memory; a compile over the bound is tried again and the
// least time counts.
constexpr double kMaxCpuSeconds = 0.1;
constexpr long kMaxMemoryGrowthKiB = 64 * 1024;
// A compile past this much wall-clock time hangs, whatever the machine's load.
constexpr double kMaxSeconds = 2.0;
// Processor time is only meaningful for an optimised build.
#ifdef NDEBUG
constexpr bool kOptimised = true;
#else
constexpr bool kOptimised = false;
#endif
// The info log and the object code of a 64 KiB input stay below this.
constexpr std::size_t kMaxResultBytes = 64u << 20;

constexpr int kAllOptions =
    OPT_VALIDATE_LOOP_INDEXING | OPT_INTERMEDIATE_TREE | OPT_OBJECT_CODE | OPT_ATTRIBUTES_UNIFORMS |
    OPT_ENFORCE_PACKING_RESTRICTIONS;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Runs functions one at a time on a thread with a kWorkerStack stack.
class SmallStackWorker {
 public:
  SmallStackWorker();
  ~SmallStackWorker();
  void run(const std::function<void()>& work);

 private:
  static void* loop(void* self);
  std::mutex mutex_;
  std::condition_variable changed_;
  const std::function<void()>* pending_ = nullptr;
  bool done_ = false;
  bool quit_ = false;
  unsigned long thread_ = 0;
};

struct Outcome {
  int result = 0;
  double seconds = 0;
  double cpuSeconds = 0;  // of the compiling thread
  long memoryGrowthKiB = 0;
  std::string log;
  std::size_t objectCodeBytes = 0;
  int uniforms = 0;
  int attributes = 0;
};

// Compiles the strings on the worker with a compiler for kind and spec.
Outcome Compile(int kind, ShaderSpec spec, const std::vector<std::string>& strings,
                int options = kAllOptions);

// The first lines of a log, for failure messages.
std::string Head(const std::string& log, int lines = 6);

// `text` repeated as often as fits, with `before` and `after` around it,
// into at most kAttackSize bytes.
std::string Fill(const std::string& before, const std::string& text, const std::string& after,
                 std::size_t size = kAttackSize);
// `open` n times, then `middle`, then `close` n times, with n as large as fits.
std::string Nest(const std::string& before, const std::string& open, const std::string& middle,
                 const std::string& close, const std::string& after, std::size_t size = kAttackSize);

}  // namespace esslc_bounds
