#pragma once
// The background renderer: a worker thread that sleeps on an auto-reset wake-up event and,
// each time it is woken, runs one render pass while holding the document lock. Wake-ups
// that arrive during a pass leave the event signalled, so any number of them cause
// exactly one more pass. A failure (exception) inside a pass ends that pass only.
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

 private:
  std::mutex m_mutex;
  std::condition_variable m_cv;
  bool m_signalled = false;
};

class RenderThread {
 public:
  using Pass = std::function<void()>;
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

  // Passes run so far, counting passes that ended with a failure.
  uint64_t PassCount() const;
  uint64_t FailedPassCount() const;

 private:
  void Loop();

  std::recursive_mutex& m_lock;
  Pass m_pass;
  BusyCallback m_busy;
  AutoResetEvent m_wake;
  std::thread m_thread;
  mutable std::mutex m_stateMutex;
  bool m_quit = false;
  uint64_t m_passes = 0;
  uint64_t m_failed = 0;
};

}  // namespace render
