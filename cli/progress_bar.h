#pragma once
// A progress line on standard error: redrawn in place on a terminal, one line per step
// otherwise.
#include <QString>

namespace cli {

class ProgressBar {
 public:
  ProgressBar(bool enabled, int total, bool terminal);
  ~ProgressBar();
  void SetTotal(int total) { m_total = total; }
  // Step `done` of the total finished; label says what was done.
  void Step(int done, const QString& label);

 private:
  bool m_enabled;
  int m_total;
  bool m_terminal;
  bool m_drawn = false;
};

}  // namespace cli
