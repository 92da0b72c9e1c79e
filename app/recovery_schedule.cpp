#include "app/recovery_schedule.h"

#include <algorithm>

namespace app {

RecoverySchedule::RecoverySchedule(int64_t intervalMs, int64_t quietMs)
    : m_interval(std::max<int64_t>(0, intervalMs)), m_quiet(std::clamp<int64_t>(quietMs, 0, m_interval)) {}

void RecoverySchedule::Edited(int64_t now) {
  if (!m_firstPending) m_firstPending = now;
  m_lastEdit = now;
}

void RecoverySchedule::Written(int64_t now) {
  m_lastWrite = now;
  m_firstPending.reset();
}

// With no copy left the next one is written as soon as edits pause again.
void RecoverySchedule::Clear() {
  m_firstPending.reset();
  m_lastWrite.reset();
}

std::optional<int64_t> RecoverySchedule::Due() const {
  if (!m_firstPending) return std::nullopt;
  const int64_t wanted = std::min(m_lastEdit + m_quiet, *m_firstPending + m_interval);
  return m_lastWrite ? std::max(wanted, *m_lastWrite + m_interval) : wanted;
}

}  // namespace app
