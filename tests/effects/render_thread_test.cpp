#include "render/effects/render_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/render_lock.h"

namespace render {
namespace {

using namespace std::chrono_literals;
constexpr RenderThread::Outcome kFinished = RenderThread::Outcome::kFinished;

// A gate that a pass can wait at, and a way to see how far the worker has come.
class PassProbe {
 public:
  void Enter() {
    std::unique_lock<std::mutex> lock(m_);
    ++entered_;
    cv_.notify_all();
    cv_.wait(lock, [this] { return open_; });
  }
  void Finish() {
    std::lock_guard<std::mutex> lock(m_);
    ++finished_;
    cv_.notify_all();
  }
  void Open() {
    std::lock_guard<std::mutex> lock(m_);
    open_ = true;
    cv_.notify_all();
  }
  void WaitEntered(int n) {
    std::unique_lock<std::mutex> lock(m_);
    cv_.wait(lock, [&] { return entered_ >= n; });
  }
  void WaitFinished(int n) {
    std::unique_lock<std::mutex> lock(m_);
    cv_.wait(lock, [&] { return finished_ >= n; });
  }
  int Finished() {
    std::lock_guard<std::mutex> lock(m_);
    return finished_;
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool open_ = false;
  int entered_ = 0;
  int finished_ = 0;
};

std::recursive_mutex documentLock;

bool LockFreeFromAnotherThread() {
  return std::async(std::launch::async,
                    [] {
                      if (!documentLock.try_lock()) return false;
                      documentLock.unlock();
                      return true;
                    })
      .get();
}

TEST(RenderThread, WakeUpsDuringAPassCauseExactlyOneMorePass) {
  PassProbe probe;
  std::atomic<bool> lockHeldDuringPass{false};
  RenderThread thread(documentLock, [&] {
    lockHeldDuringPass = !LockFreeFromAnotherThread();
    probe.Enter();
    probe.Finish();
    return kFinished;
  });
  thread.Start();
  thread.Wake();
  probe.WaitEntered(1);
  thread.Wake();
  thread.Wake();
  probe.Open();
  probe.WaitFinished(2);
  std::this_thread::sleep_for(100ms);  // room for a wrong third pass to show up
  EXPECT_EQ(probe.Finished(), 2);
  EXPECT_TRUE(lockHeldDuringPass);
  thread.Stop();
  EXPECT_EQ(thread.PassCount(), 2u);
  EXPECT_TRUE(LockFreeFromAnotherThread());
}

TEST(RenderThread, StopWaitsForTheRunningPassAndStartsNoOther) {
  PassProbe probe;
  RenderThread thread(documentLock, [&] {
    probe.Enter();
    probe.Finish();
    return kFinished;
  });
  thread.Start();
  thread.Wake();
  probe.WaitEntered(1);
  thread.Wake();  // pending, but Stop comes first
  auto stopped = std::async(std::launch::async, [&] { thread.Stop(); });
  EXPECT_EQ(stopped.wait_for(100ms), std::future_status::timeout);
  probe.Open();
  stopped.get();
  EXPECT_EQ(probe.Finished(), 1);
  EXPECT_FALSE(thread.Running());
}

TEST(RenderThread, AFailingPassEndsOnlyThatPass) {
  std::atomic<int> calls{0};
  PassProbe probe;
  std::atomic<int> busyChanges{0};
  RenderThread thread(
      documentLock,
      [&] {
        if (++calls == 1) {
          probe.Finish();
          throw std::runtime_error("allocation failed");
        }
        probe.Finish();
        return kFinished;
      },
      [&](bool) { ++busyChanges; });
  thread.Start();
  thread.Wake();
  probe.WaitFinished(1);
  thread.Wake();
  probe.WaitFinished(2);
  thread.Stop();
  EXPECT_EQ(thread.PassCount(), 2u);
  EXPECT_EQ(thread.FailedPassCount(), 1u);
  EXPECT_TRUE(LockFreeFromAnotherThread());
  EXPECT_GE(busyChanges.load(), 4);  // idle, busy, idle, busy, ...
}

TEST(RenderThread, StopWithoutStartAndWakeBeforeStartAreHarmless) {
  std::atomic<int> calls{0};
  PassProbe probe;
  RenderThread thread(documentLock, [&] {
    ++calls;
    probe.Finish();
    return kFinished;
  });
  thread.Stop();
  thread.Wake();  // kept for the worker
  thread.Start();
  probe.WaitFinished(1);
  thread.Stop();
  EXPECT_EQ(calls.load(), 1);
}

// A pass that asks for a retry is run again at the next wake-up, without going idle in
// between, and is not counted as a pass; a stopped pass is counted as one.
TEST(RenderThread, RetriesWaitForTheNextWakeUpAndStoppedPassesAreCounted) {
  std::atomic<int> calls{0};
  std::vector<bool> busy;
  std::mutex busyMutex;
  PassProbe probe;
  RenderThread thread(
      documentLock,
      [&] {
        const int call = ++calls;
        probe.Finish();
        if (call == 1) return RenderThread::Outcome::kRetry;
        return call == 2 ? RenderThread::Outcome::kStopped : kFinished;
      },
      [&](bool b) {
        std::lock_guard<std::mutex> lock(busyMutex);
        busy.push_back(b);
      });
  thread.SetRetryLimit(std::chrono::hours(1));  // only a wake-up ends the wait
  thread.Start();
  thread.Wake();
  probe.WaitFinished(1);
  while (thread.RetryCount() < 1) std::this_thread::yield();
  EXPECT_EQ(thread.PassCount(), 0u);
  thread.Wake();  // the awaited wake-up: the pass runs again and stops
  probe.WaitFinished(2);
  thread.Wake();
  probe.WaitFinished(3);
  thread.Stop();
  EXPECT_EQ(thread.RetryCount(), 1u);
  EXPECT_EQ(thread.PassCount(), 2u);
  EXPECT_EQ(thread.StoppedPassCount(), 1u);
  EXPECT_EQ(thread.FailedPassCount(), 0u);
  std::lock_guard<std::mutex> lock(busyMutex);
  // Idle, busy through the retry and the stopped pass, idle, busy, idle.
  EXPECT_EQ(busy, (std::vector<bool>{false, true, false, true, false}));
}

TEST(RenderThread, ARetryRunsAgainByItselfAfterItsLimit) {
  PassProbe probe;
  std::atomic<int> calls{0};
  RenderThread thread(documentLock, [&] {
    probe.Finish();
    return ++calls == 1 ? RenderThread::Outcome::kRetry : kFinished;
  });
  thread.SetRetryLimit(1ms);
  thread.Start();
  thread.Wake();
  probe.WaitFinished(2);  // no second wake-up
  thread.Stop();
  EXPECT_EQ(thread.PassCount(), 1u);
}

}  // namespace
}  // namespace render
