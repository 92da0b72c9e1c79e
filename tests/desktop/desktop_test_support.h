#pragma once
// Running the programs and tools these tests check, and reading what they wrote.
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <ostream>

#include "support/file_bytes.h"

// Readable failure messages for texts and lists of them.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace desktoptest {

struct Ran {
  int code = -1;  // -1: did not start, crashed or timed out
  QString out;
  QString err;
};

inline Ran RunProgram(const QString& program, const QStringList& arguments, const QString& folder = QString(),
                      const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
  QProcess p;
  if (!folder.isEmpty()) p.setWorkingDirectory(folder);
  p.setProcessEnvironment(env);
  p.start(program, arguments);
  Ran r;
  if (!p.waitForFinished(300000)) {
    p.kill();
    p.waitForFinished();
    return r;
  }
  r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = QString::fromUtf8(p.readAllStandardOutput());
  r.err = QString::fromUtf8(p.readAllStandardError());
  return r;
}

using test_support::ReadAll;

inline QString Source(const QString& relative) {
  return QStringLiteral(PIVAREL_SOURCE_DIR "/") + relative;
}

inline QString Build(const QString& relative) {
  return QStringLiteral(PIVAREL_BINARY_DIR "/") + relative;
}

inline QString Tool(const char* name) {
  return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

}  // namespace desktoptest
