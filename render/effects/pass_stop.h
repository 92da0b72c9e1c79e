#pragma once
// The stop question of one pass, shared by its workers: settings.stop is asked until it
// first answers true; from then on every worker gets true at once.
#include <atomic>
#include <functional>

namespace render {

class PassStop {
 public:
  // Thrown by Check to leave the pass.
  struct Stopped {};

  explicit PassStop(const std::function<bool()>& stop) : m_stop(stop) {}
  PassStop(const PassStop&) = delete;
  PassStop& operator=(const PassStop&) = delete;

  bool operator()() {
    if (!m_stop) return false;
    if (m_stopped.load(std::memory_order_relaxed)) return true;
    if (!m_stop()) return false;
    m_stopped.store(true, std::memory_order_relaxed);
    return true;
  }
  void Check() {
    if ((*this)()) throw Stopped{};
  }
  bool HasStopped() const { return m_stopped.load(std::memory_order_relaxed); }
  // The question for callees that take one (empty when the pass never stops).
  std::function<bool()> Function() {
    return m_stop ? std::function<bool()>([this] { return (*this)(); }) : std::function<bool()>();
  }

 private:
  const std::function<bool()>& m_stop;
  std::atomic<bool> m_stopped{false};
};

}  // namespace render
