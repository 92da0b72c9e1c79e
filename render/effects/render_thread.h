#pragma once
// The background renderer: a worker thread that sleeps on an auto-reset wake-up event and,
// each time it is woken, runs one render pass while holding the document lock. Wake-ups
// that arrive during a pass leave the event signalled, so any number of them cause
// exactly one more pass. A failure (exception) inside a pass ends that pass only.
//
// Threading: Start, Wake and Stop are called by the thread that owns the renderer (Wake
// may come from any thread); the pass and the busy callback run on the worker.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace render {

// An auto-reset event: Set() signals it, Wait() blocks until it is signalled and
// consumes the signal. Signals set while nobody waits are kept (once, not counted).
class AutoResetEvent {
 public:
  void Set();
  void Wait();
  // Waits at most `limit`; true when the signal came (and was consumed).
  bool WaitFor(std::chrono::milliseconds limit);

 private:
  std::mutex m_mutex;
  std::condition_variable m_cv;
  bool m_signalled = false;
};

class RenderThread {
 public:
  // How a pass ended. kRetry: the pass did nothing because the document is about to
  // change (an edit is on its way); the worker waits for the next wake-up, at most the
  // retry limit, and runs the pass again without telling busy(false) in between.
  enum class Outcome { kFinished, kStopped, kRetry };
  using Pass = std::function<Outcome()>;
  using BusyCallback = std::function<void(bool busy)>;

  // pass: the work of one pass, run while holding `lock` (the document lock). busy (may
  // be empty): told true before the pass takes the lock and false when the thread goes
  // back to waiting.
  RenderThread(std::recursive_mutex& lock, Pass pass, BusyCallback busy = {});
  ~RenderThread();  // Stop()
  RenderThread(const RenderThread&) = delete;
  RenderThread& operator=(const RenderThread&) = delete;

  // Starts the worker (once; later calls do nothing while it runs).
  void Start();
  // Signals the wake-up event. Harmless when the worker is not running: the signal is
  // kept for the next Start().
  void Wake();
  // Sets the quit flag, signals the event and waits for the worker to end. A pass that
  // is running completes first; no new pass starts once the quit flag is set.
  void Stop();
  bool Running() const { return m_thread.joinable(); }

  // How long a kRetry waits for a wake-up before the pass runs again anyway. Set before
  // Start().
  void SetRetryLimit(std::chrono::milliseconds limit) { m_retryLimit = limit; }
  std::chrono::milliseconds RetryLimit() const { return m_retryLimit; }

  // Passes run so far (finished, stopped or failed; retries are not passes), and of them
  // those that ended with a failure and those that stopped early; and the retries.
  uint64_t PassCount() const;
  uint64_t FailedPassCount() const;
  uint64_t StoppedPassCount() const;
  uint64_t RetryCount() const;

 private:
  void Loop();

  std::recursive_mutex& m_lock;
  Pass m_pass;
  BusyCallback m_busy;
  AutoResetEvent m_wake;
  std::thread m_thread;
  std::chrono::milliseconds m_retryLimit{50};
  mutable std::mutex m_stateMutex;
  bool m_quit = false;
  uint64_t m_passes = 0;
  uint64_t m_failed = 0;
  uint64_t m_stopped = 0;
  uint64_t m_retries = 0;
};

}  // namespace render
