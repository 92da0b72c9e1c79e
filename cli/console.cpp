#include "cli/console.h"

#include <QStringList>
#include <algorithm>
#include <cstdio>

#include "platform/terminal.h"
#include "storage/file_name_bytes.h"

namespace cli {

namespace {

// Redraws on a terminal, lines elsewhere: at most this often, the last one always.
constexpr int64_t kTerminalIntervalMs = 100;
constexpr int64_t kLogIntervalMs = 1000;
constexpr int kBarWidth = 30;

}  // namespace

void Console::SetProgress(bool enabled, bool terminal) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_progress = enabled;
  m_terminal = terminal;
}

void Console::Message(const QString& text) {
  std::lock_guard<std::mutex> lock(m_mutex);
  ClearProgressLine();
  QString lines = text;
  while (lines.endsWith(u'\n')) lines.chop(1);
  QByteArray out;
  // Names that carry bytes that are not UTF-8 show them as "\xHH".
  for (const QString& line : lines.split(u'\n'))
    out += "Pivarel: " + storage::DisplayFileName(line).toUtf8() + '\n';
  WriteErr(out);
}

void Console::Output(const QString& line) {
  std::lock_guard<std::mutex> lock(m_mutex);
  ClearProgressLine();
  // The file names exactly as the system has them, for the scripts that read them.
  WriteOut(storage::EncodeFileName(line) + '\n');
}

void Console::Progress(const QString& label, int64_t done, int64_t total) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_progress || done == m_lastDone) return;
  const bool last = done >= total;
  const int64_t interval = m_terminal ? kTerminalIntervalMs : kLogIntervalMs;
  if (!last && m_lastDone >= 0 && m_sinceDrawn.isValid() && m_sinceDrawn.elapsed() < interval) return;
  m_lastDone = done;
  m_sinceDrawn.start();
  const int64_t shownTotal = total > 0 ? total : 1;
  const int filled = static_cast<int>(std::min<int64_t>(done, shownTotal) * kBarWidth / shownTotal);
  const QByteArray bar = QByteArray(filled, '#') + QByteArray(kBarWidth - filled, '-');
  const QByteArray text = QStringLiteral("[%1] %2/%3 frames  %4")
                              .arg(QString::fromLatin1(bar))
                              .arg(done)
                              .arg(total)
                              .arg(label)
                              .toUtf8();
  if (m_terminal) {
    WriteErr("\r\033[K" + text);
    m_drawn = true;
  } else {
    WriteErr(text + '\n');
  }
}

void Console::EndProgress() {
  std::lock_guard<std::mutex> lock(m_mutex);
  ClearProgressLine();
  m_lastDone = -1;
  m_sinceDrawn.invalidate();
}

void Console::ClearProgressLine() {
  if (!m_drawn) return;
  WriteErr("\r\033[K");
  m_drawn = false;
}

bool Console::ErrorIsTerminal() const {
  return platform::StandardErrorIsTerminal();
}

void Console::WriteOut(const QByteArray& bytes) {
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
  std::fflush(stdout);
}

void Console::WriteErr(const QByteArray& bytes) {
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
  std::fflush(stderr);
}

}  // namespace cli
