// Runs one job per item on several threads and hands the results over on the
// calling thread in the order of the items, each as soon as it and every item
// before it are done. Results wait in memory only while an earlier item is
// still running, so output streams as it would from a single thread.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace esslc_cli {

// work(i) runs on a worker (on the calling thread when threads is 1);
// finished(done) on the calling thread whenever the count of finished items
// has grown; deliver(i, result) on the calling thread, in the order of i.
template <typename Result, typename Work, typename Finished, typename Deliver>
void runInOrder(std::size_t count, Work& work, Finished& finished, Deliver& deliver) {
  for (std::size_t i = 0; i < count; ++i) {
    Result result = work(i);
    finished(i + 1);
    deliver(i, result);
  }
}

template <typename Result, typename Work, typename Finished, typename Deliver>
void runOrdered(std::size_t count, unsigned threads, Work work, Finished finished, Deliver deliver) {
  if (threads <= 1 || count <= 1) return runInOrder<Result>(count, work, finished, deliver);
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::optional<Result>> results(count);
  std::size_t next = 0;  // the next item a worker takes
  std::size_t done = 0;

  auto worker = [&] {
    for (;;) {
      std::size_t item = 0;
      {
        std::lock_guard<std::mutex> lock(mutex);
        if (next == count) return;
        item = next++;
      }
      Result result = work(item);
      {
        std::lock_guard<std::mutex> lock(mutex);
        results[item] = std::move(result);
        ++done;
      }
      changed.notify_one();
    }
  };
  std::vector<std::thread> workers;
  try {
    for (unsigned t = 0; t < threads && t < count; ++t) workers.emplace_back(worker);
  } catch (const std::system_error&) {
    // Fewer threads than asked for; with none at all, this thread does the work.
    if (workers.empty()) return runInOrder<Result>(count, work, finished, deliver);
  }

  std::size_t reported = 0;
  for (std::size_t i = 0; i < count; ++i) {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      if (done != reported) {
        reported = done;
        lock.unlock();
        finished(reported);
        lock.lock();
      }
      if (results[i].has_value()) break;
      changed.wait(lock, [&] { return results[i].has_value() || done != reported; });
    }
    Result result = std::move(*results[i]);
    results[i].reset();
    lock.unlock();
    deliver(i, result);
  }
  for (std::thread& thread : workers) thread.join();
}

}  // namespace esslc_cli
