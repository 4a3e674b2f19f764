/*
 * Runs shader compiles one at a time on a single small-stack thread, measures what each one costs,
 * and builds source texts that fill a given size. Compile hands a closure to the one process-wide
 * worker; there the closure fetches or builds the compiler, runs it, and writes the measurements,
 * log and counts into the caller's Outcome. The clock and memory readings sit inside that closure
 * because the thread clock belongs to whichever thread asks for it. Caller and worker meet through
 * one mutex and one condition variable.
 */
#include "bounds_support.h"

#include <malloc.h>
#include <pthread.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <utility>

namespace esslc_bounds {

SmallStackWorker::SmallStackWorker() {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  if (pthread_attr_setstacksize(&attributes, kWorkerStack) != 0) std::abort();
  pthread_t thread;
  // The new thread may enter loop before this constructor returns. That works because the mutex,
  // condition variable and flags are initialised before the body runs, and loop never reads
  // thread_.
  if (pthread_create(&thread, &attributes, &SmallStackWorker::loop, this) != 0) std::abort();
  pthread_attr_destroy(&attributes);
  thread_ = static_cast<unsigned long>(thread);
}

SmallStackWorker::~SmallStackWorker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  changed_.notify_all();
  pthread_join(static_cast<pthread_t>(thread_), nullptr);
}

// Only the address of work is stored, which holds because this call blocks until the worker has
// finished with it. There is a single pending_ slot, so callers must take turns, and work must not
// call run itself.
void SmallStackWorker::run(const std::function<void()>& work) {
  std::unique_lock<std::mutex> lock(mutex_);
  pending_ = &work;
  done_ = false;
  changed_.notify_all();
  changed_.wait(lock, [this] { return done_; });
}

void* SmallStackWorker::loop(void* self) {
  auto* worker = static_cast<SmallStackWorker*>(self);
  std::unique_lock<std::mutex> lock(worker->mutex_);
  for (;;) {
    worker->changed_.wait(lock, [worker] { return worker->quit_ || worker->pending_ != nullptr; });
    // Pending work wins over quit_: the loop ends only when it wakes with nothing left to run.
    if (worker->pending_ == nullptr) break;
    const std::function<void()>* work = worker->pending_;
    lock.unlock();
    (*work)();
    lock.lock();
    worker->pending_ = nullptr;
    worker->done_ = true;
    worker->changed_.notify_all();
  }
  // The library keeps thread-private state; release this thread's before it ends.
  ShFinalize();
  return nullptr;
}

namespace {

// A field of /proc/self/status in KiB, or -1.
long StatusKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  std::size_t length = std::strlen(field);
  while (std::getline(status, line)) {
    // The colon must follow at once, so that a longer field name with the same beginning does not
    // match.
    if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':') {
      return std::strtol(line.c_str() + length + 1, nullptr, 10);
    }
  }
  return -1;
}

// Makes the kernel forget the peak so far, so that VmHWM measures one compile.
bool ResetPeak() {
  FILE* file = std::fopen("/proc/self/clear_refs", "w");
  if (file == nullptr) return false;
  bool ok = std::fputs("5", file) >= 0;
  // fputs may only fill the buffer, so a refused write can first show up in fclose.
  return std::fclose(file) == 0 && ok;
}

double ThreadCpuSeconds() {
  timespec now{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) return 0;
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Compilers {
  std::map<std::pair<int, int>, CompilerHandle> handles;
  ~Compilers() {
    for (auto& entry : handles) ShDestruct(entry.second);
  }
};

SmallStackWorker& Worker() {
  static SmallStackWorker worker;
  return worker;
}

// Runs on the worker.
CompilerHandle CompilerFor(int kind, ShaderSpec spec) {
  // First built inside a call on the worker, hence after the worker itself, and so destroyed
  // before it: the handles are gone by the time the worker's thread calls ShFinalize.
  static Compilers compilers;
  CompilerHandle& handle = compilers.handles[{kind, static_cast<int>(spec)}];
  if (handle == nullptr) {
    if (ShInitialize() != 1) std::abort();
    BuiltInResources resources;
    ShInitBuiltInResources(&resources);
    resources.standardDerivatives = 1;
    resources.maxVertexTextureImageUnits = 4;
    resources.maxDrawBuffers = 4;
    handle = ShConstructCompiler(kind, spec, &resources);
    if (handle == nullptr) std::abort();
  }
  return handle;
}

}  // namespace

Outcome Compile(int kind, ShaderSpec spec, const std::vector<std::string>& strings, int options) {
  Outcome outcome;
  std::vector<const char*> pointers;
  pointers.reserve(strings.size());
  for (const std::string& text : strings) pointers.push_back(text.c_str());
  Worker().run([&] {
    CompilerHandle handle = CompilerFor(kind, spec);
    malloc_trim(0);  // hand back what earlier compiles freed, so the baseline is live memory
    bool peakReset = ResetPeak();
    // After a reset the peak starts again from the current resident size, so that is the baseline.
    // Without one the old peak is the baseline, and only growth beyond it shows.
    long before = StatusKiB(peakReset ? "VmRSS" : "VmHWM");
    auto start = std::chrono::steady_clock::now();
    double cpuStart = ThreadCpuSeconds();
    outcome.result = ShCompile(handle, pointers.data(), static_cast<int>(pointers.size()), options);
    outcome.cpuSeconds = ThreadCpuSeconds() - cpuStart;
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    outcome.memoryGrowthKiB = StatusKiB("VmHWM") - before;
    int length = 0;
    ShGetInfo(handle, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    ShGetInfoLog(handle, log.data());
    outcome.log.assign(log.data());
    int codeLength = 0;
    ShGetInfo(handle, GL_SHADER_SOURCE_LENGTH, &codeLength);
    outcome.objectCodeBytes = static_cast<std::size_t>(codeLength);
    ShGetInfo(handle, GL_ACTIVE_UNIFORMS, &outcome.uniforms);
    ShGetInfo(handle, GL_ACTIVE_ATTRIBUTES, &outcome.attributes);
  });
  return outcome;
}

std::string Head(const std::string& log, int lines) {
  std::size_t end = 0;
  for (int i = 0; i < lines && end != std::string::npos; ++i) {
    // Each pass moves end to the next newline: for "a\nb\nc\n" and two lines it goes to 1, then 3,
    // which gives "a\nb". A shorter log ends in npos and is kept whole.
    end = log.find('\n', end == 0 ? 0 : end + 1);
  }
  std::string head = log.substr(0, end == std::string::npos ? log.size() : end);
  if (head.size() > 600) head = head.substr(0, 600) + "...";
  return head;
}

std::string Fill(const std::string& before, const std::string& text, const std::string& after,
                 std::size_t size) {
  std::string result = before;
  // The sizes are unsigned, so before and after must fit within size, and text must not be empty.
  // With 10 bytes of room and a 4-byte text, two copies go in.
  std::size_t room = size - before.size() - after.size();
  result.reserve(size);
  for (std::size_t n = room / text.size(); n > 0; --n) result += text;
  return result + after;
}

std::string Nest(const std::string& before, const std::string& open, const std::string& middle,
                 const std::string& close, const std::string& after, std::size_t size) {
  std::size_t fixed = before.size() + middle.size() + after.size();
  // Integer division rounds down to whole pairs: size 20, fixed parts of 6 bytes and one-byte
  // brackets give n = 7.
  std::size_t n = (size - fixed) / (open.size() + close.size());
  std::string result = before;
  result.reserve(size);
  for (std::size_t i = 0; i < n; ++i) result += open;
  result += middle;
  for (std::size_t i = 0; i < n; ++i) result += close;
  return result + after;
}

}  // namespace esslc_bounds
