#pragma once
// When the recovery copy of a design with unsaved changes is written: once edits have
// stopped for a quiet moment, and while they keep coming, once the interval has passed
// since the first edit the copy lacks; never sooner than the interval after the last write
// (a burst of edits right after a write waits for the interval). Times in milliseconds of
// any steady clock.
#include <cstdint>
#include <optional>

namespace app {

class RecoverySchedule {
 public:
  // quiet is cut to the interval when longer.
  RecoverySchedule(int64_t intervalMs, int64_t quietMs);

  // The design changed at `now`.
  void Edited(int64_t now);
  // A write took everything up to `now` (its copy of the design was made).
  void Written(int64_t now);
  // Nothing is pending any more and no copy is left (the design was saved, replaced or
  // closed).
  void Clear();

  bool Pending() const { return m_firstPending.has_value(); }
  // When the next write is due; nothing while no edit is pending.
  std::optional<int64_t> Due() const;

 private:
  int64_t m_interval;
  int64_t m_quiet;
  std::optional<int64_t> m_firstPending;
  int64_t m_lastEdit = 0;
  std::optional<int64_t> m_lastWrite;
};

}  // namespace app
