#pragma once
// Where pivarel-render talks: messages to standard error as "Pivarel: <text>" (every
// line of a longer text prefixed, so that each can be told from a tool's output), the
// list of written files to standard output, and a progress line on standard error.
// On a terminal the progress line is redrawn in place and cleared before anything else
// is printed, so that nothing is ever glued to it; elsewhere it is a line now and then.
// Thread-safe: render workers report progress while the main thread prints.
#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <cstdint>
#include <mutex>

namespace cli {

class Console {
 public:
  Console() = default;
  virtual ~Console() = default;
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Progress is shown only when enabled; `terminal` says whether standard error is one.
  void SetProgress(bool enabled, bool terminal);
  // A message for the user, to standard error.
  void Message(const QString& text);
  // One line of the program's output (a written file), to standard output.
  void Output(const QString& line);
  // `done` of `total` frames of the output named `label` are finished.
  void Progress(const QString& label, int64_t done, int64_t total);
  // The output is finished: the progress line goes away.
  void EndProgress();
  // Whether standard error is a terminal (where progress is shown unless asked otherwise).
  virtual bool ErrorIsTerminal() const;

 protected:
  virtual void WriteOut(const QByteArray& bytes);
  virtual void WriteErr(const QByteArray& bytes);

 private:
  void ClearProgressLine();

  std::mutex m_mutex;
  bool m_progress = false;
  bool m_terminal = false;
  bool m_drawn = false;  // a progress line stands on the terminal
  int64_t m_lastDone = -1;
  QElapsedTimer m_sinceDrawn;
};

}  // namespace cli
