#include "render/effects/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace render {

void ParallelFor(size_t count, int32_t threads,
                 const std::function<void(size_t item, int32_t worker)>& body) {
  if (count == 0) return;
  const size_t workers = std::clamp<size_t>(threads > 0 ? static_cast<size_t>(threads) : 1, 1, count);
  if (workers == 1) {
    for (size_t i = 0; i < count; ++i) body(i, 0);
    return;
  }

  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex errorMutex;
  std::exception_ptr error;
  auto run = [&](int32_t worker) {
    while (!failed.load(std::memory_order_relaxed)) {
      const size_t i = next.fetch_add(1, std::memory_order_relaxed);
      if (i >= count) return;
      try {
        body(i, worker);
      } catch (...) {
        std::lock_guard<std::mutex> lock(errorMutex);
        if (!error) error = std::current_exception();
        failed.store(true, std::memory_order_relaxed);
        return;
      }
    }
  };

  std::vector<std::thread> pool;
  pool.reserve(workers - 1);
  try {
    for (size_t t = 1; t < workers; ++t) pool.emplace_back(run, static_cast<int32_t>(t));
  } catch (...) {
    // No more threads to be had: the ones that started and this one do the work.
  }
  run(0);
  for (std::thread& t : pool) t.join();
  if (error) std::rethrow_exception(error);
}

}  // namespace render
