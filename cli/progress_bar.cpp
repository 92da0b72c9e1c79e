#include "cli/progress_bar.h"

#include <cstdio>

namespace cli {

ProgressBar::ProgressBar(bool enabled, int total, bool terminal)
    : m_enabled(enabled), m_total(total), m_terminal(terminal) {}

ProgressBar::~ProgressBar() {
  if (m_enabled && m_terminal && m_drawn) std::fputc('\n', stderr);
}

void ProgressBar::Step(int done, const QString& label) {
  if (!m_enabled) return;
  constexpr int kWidth = 30;
  const int total = m_total > 0 ? m_total : 1;
  const int filled = done >= total ? kWidth : done * kWidth / total;
  QByteArray bar(filled, '#');
  bar.append(QByteArray(kWidth - filled, '-'));
  const QByteArray text = label.toUtf8();
  if (m_terminal)
    std::fprintf(stderr, "\r\033[K[%s] %d/%d %s", bar.constData(), done, total, text.constData());
  else
    std::fprintf(stderr, "[%s] %d/%d %s\n", bar.constData(), done, total, text.constData());
  std::fflush(stderr);
  m_drawn = true;
}

}  // namespace cli
