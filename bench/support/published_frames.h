#pragma once
// Timing what the editor sees: the moment each frame is published, and medians of
// samples in milliseconds.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "render/effects/renderer.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Median, 99th percentile and maximum of a sample, in milliseconds.
struct Figures {
  double median = 0, p99 = 0, max = 0;
};
inline Figures Summarise(std::vector<double> v) {
  Figures f;
  if (v.empty()) return f;
  std::sort(v.begin(), v.end());
  f.median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  const size_t i99 =
      static_cast<size_t>(std::max<double>(0.0, std::ceil(0.99 * static_cast<double>(v.size())) - 1));
  f.p99 = v[std::min(i99, v.size() - 1)];
  f.max = v.back();
  return f;
}

// Remembers when each frame was published (on the render thread).
class Published : public render::RenderObserver {
 public:
  void FramePublished(const std::shared_ptr<const render::PublishedFrame>& frame) override {
    std::lock_guard<std::mutex> lock(m_);
    frames_.push_back({frame->generation, frame->viewMode, Clock::now()});
    cv_.notify_all();
  }
  // When the first frame of generation >= g in view mode `mode` was published.
  Clock::time_point WaitFor(uint64_t g, int32_t mode) {
    std::unique_lock<std::mutex> lock(m_);
    Clock::time_point at;
    cv_.wait(lock, [&] {
      for (const Entry& e : frames_)
        if (e.generation >= g && e.viewMode == mode) {
          at = e.at;
          return true;
        }
      return false;
    });
    return at;
  }
  // How many frames were published, and waiting for more than `count`.
  size_t Count() {
    std::lock_guard<std::mutex> lock(m_);
    return frames_.size();
  }
  void WaitForMore(size_t count) {
    std::unique_lock<std::mutex> lock(m_);
    cv_.wait(lock, [&] { return frames_.size() > count; });
  }
  bool Any(uint64_t g, int32_t mode) {
    std::lock_guard<std::mutex> lock(m_);
    return std::any_of(frames_.begin(), frames_.end(),
                       [&](const Entry& e) { return e.generation >= g && e.viewMode == mode; });
  }

 private:
  struct Entry {
    uint64_t generation;
    int32_t viewMode;
    Clock::time_point at;
  };
  std::mutex m_;
  std::condition_variable cv_;
  std::vector<Entry> frames_;
};

}  // namespace bench
