#pragma once
// Progress and cancel of an export or a save that runs beside the editor. The export
// reports the frames it has rendered and stops between work items once cancelled; the
// thread that watches it (a progress dialog, polling) reads the counts and may cancel.
// Every member may be called from any thread.
#include <atomic>
#include <cstdint>

namespace render {

class ExportProgress {
 public:
  virtual ~ExportProgress() = default;

  void Cancel() { m_cancelled.store(true, std::memory_order_relaxed); }
  bool Cancelled() const { return m_cancelled.load(std::memory_order_relaxed); }

  // The last report: frames rendered so far and the frames to render (0 of 0 before the
  // first report).
  int32_t FramesDone() const {
    return static_cast<int32_t>(m_counts.load(std::memory_order_relaxed) & 0xFFFFFFFFu);
  }
  int32_t FramesTotal() const { return static_cast<int32_t>(m_counts.load(std::memory_order_relaxed) >> 32); }

  // Told by the export, from its render threads (several at once): `done` of `total`
  // frames rendered. A smaller count that arrives after a larger one of the same total
  // is ignored, so the counts never go back.
  virtual void Report(int32_t done, int32_t total);

 private:
  std::atomic<bool> m_cancelled{false};
  std::atomic<uint64_t> m_counts{0};  // total << 32 | done, so that both change together
};

}  // namespace render
