#include "render/effects/render_thread.h"

#include <utility>

namespace render {

void AutoResetEvent::Set() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_signalled = true;
  }
  m_cv.notify_one();
}

void AutoResetEvent::Wait() {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_cv.wait(lock, [this] { return m_signalled; });
  m_signalled = false;
}

bool AutoResetEvent::WaitFor(std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(m_mutex);
  if (!m_cv.wait_for(lock, limit, [this] { return m_signalled; })) return false;
  m_signalled = false;
  return true;
}

RenderThread::RenderThread(std::recursive_mutex& lock, Pass pass, BusyCallback busy)
    : m_lock(lock), m_pass(std::move(pass)), m_busy(std::move(busy)) {}

RenderThread::~RenderThread() {
  Stop();
}

void RenderThread::Start() {
  if (m_thread.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_quit = false;
  }
  m_thread = std::thread([this] { Loop(); });
}

void RenderThread::Wake() {
  m_wake.Set();
}

void RenderThread::Stop() {
  if (!m_thread.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_quit = true;
  }
  m_wake.Set();
  m_thread.join();
}

uint64_t RenderThread::PassCount() const {
  std::lock_guard<std::mutex> lock(m_stateMutex);
  return m_passes;
}

uint64_t RenderThread::FailedPassCount() const {
  std::lock_guard<std::mutex> lock(m_stateMutex);
  return m_failed;
}

uint64_t RenderThread::StoppedPassCount() const {
  std::lock_guard<std::mutex> lock(m_stateMutex);
  return m_stopped;
}

uint64_t RenderThread::RetryCount() const {
  std::lock_guard<std::mutex> lock(m_stateMutex);
  return m_retries;
}

void RenderThread::Loop() {
  bool retry = false;
  for (;;) {
    if (retry) {
      m_wake.WaitFor(m_retryLimit);
    } else {
      if (m_busy) m_busy(false);
      m_wake.Wait();
    }
    {
      std::lock_guard<std::mutex> lock(m_stateMutex);
      // The wake-up that Stop() sends must not start one more pass.
      if (m_quit) {
        if (retry && m_busy) m_busy(false);
        return;
      }
    }
    if (!retry && m_busy) m_busy(true);
    bool failed = false;
    Outcome outcome = Outcome::kFinished;
    {
      std::lock_guard<std::recursive_mutex> lock(m_lock);
      try {
        if (m_pass) outcome = m_pass();
      } catch (...) {
        // The pass ends here; the strip keeps whatever it had finished.
        failed = true;
      }
    }
    retry = !failed && outcome == Outcome::kRetry;
    bool quit;
    {
      std::lock_guard<std::mutex> lock(m_stateMutex);
      if (retry) {
        ++m_retries;
      } else {
        ++m_passes;
        if (failed) ++m_failed;
        if (!failed && outcome == Outcome::kStopped) ++m_stopped;
      }
      quit = m_quit;
    }
    if (quit) {
      if (m_busy) m_busy(false);
      return;
    }
  }
}

}  // namespace render
