#include "core/parallel_for.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Raises `seen` to at least `value`.
void RaiseTo(std::atomic<int>& seen, int value) {
  int now = seen.load();
  while (value > now && !seen.compare_exchange_weak(now, value)) {
  }
}

TEST(ParallelFor, RunsEveryItemOnceWithDistinctWorkersBelowTheCount) {
  for (int32_t threads : {-3, 0, 1, 2, 4, 64, 1000}) {
    for (size_t count : {size_t{1}, size_t{3}, size_t{37}, size_t{5000}}) {
      std::vector<std::atomic<int>> hits(count);
      std::vector<std::atomic<int>> busy(static_cast<size_t>(std::max(threads, 1)));
      std::atomic<int> maxWorker{0};
      std::atomic<bool> shared{false};
      core::ParallelFor(count, threads, [&](size_t item, int32_t worker) {
        hits[item].fetch_add(1);
        RaiseTo(maxWorker, worker);
        ASSERT_LT(static_cast<size_t>(worker), busy.size());
        // Two workers with one number would find each other here.
        if (busy[static_cast<size_t>(worker)].fetch_add(1) != 0) shared = true;
        busy[static_cast<size_t>(worker)].fetch_sub(1);
      });
      for (const auto& h : hits) ASSERT_EQ(h.load(), 1) << threads << " threads, " << count << " items";
      EXPECT_LT(maxWorker.load(), std::max(threads, 1));
      EXPECT_LT(static_cast<size_t>(maxWorker.load()), count);
      EXPECT_FALSE(shared) << threads << " threads";
    }
  }
}

TEST(ParallelFor, RethrowsTheFirstFailureAndStaysUsable) {
  for (int32_t threads : {1, 4}) {
    std::atomic<int> started{0};
    EXPECT_THROW(core::ParallelFor(1000, threads,
                                   [&](size_t item, int32_t) {
                                     started.fetch_add(1);
                                     if (item == 3) throw std::runtime_error("no memory");
                                   }),
                 std::runtime_error);
    if (threads == 1) {
      EXPECT_EQ(started.load(), 4);  // nothing starts after the failure
    }
    std::atomic<int> after{0};
    core::ParallelFor(100, threads, [&](size_t, int32_t) { after.fetch_add(1); });
    EXPECT_EQ(after.load(), 100);
  }
}

// Loops inside loops, started from several threads at once, all finish with every item
// run once: a worker waiting for its inner loop does the inner work itself when every
// helper is busy.
TEST(ParallelFor, NestedLoopsFromSeveralThreadsAllFinish) {
  constexpr size_t kOuter = 24, kInner = 50;
  std::vector<std::atomic<int>> hits(4 * kOuter * kInner);
  std::vector<std::thread> callers;
  for (size_t c = 0; c < 4; ++c) {
    callers.emplace_back([&, c] {
      core::ParallelFor(kOuter, 6, [&](size_t outer, int32_t) {
        core::ParallelFor(kInner, 3, [&](size_t inner, int32_t) {
          hits[(c * kOuter + outer) * kInner + inner].fetch_add(1);
        });
      });
    });
  }
  for (std::thread& t : callers) t.join();
  for (const auto& h : hits) ASSERT_EQ(h.load(), 1);
}

}  // namespace
