#pragma once
// File names as bytes, for tests of names that are not UTF-8: Qt's own file functions and
// QProcess would turn such a name into another one, so these go through the C library
// and a shell.
#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <fstream>
#include <vector>

namespace test_support {

inline bool WriteAt(const QByteArray& path, const QByteArray& bytes) {
  std::ofstream out(path.toStdString(), std::ios::binary);
  out.write(bytes.constData(), bytes.size());
  return out.good();
}

inline bool ExistsAt(const QByteArray& path) {
  return std::ifstream(path.toStdString(), std::ios::binary).good();
}

struct ByteRun {
  int code = -1;
  QByteArray out;
  QByteArray err;
};

// Runs program in folder with args as the very bytes given, as a shell passes names: each
// is handed to the shell as octal escapes that printf turns back into its bytes.
inline ByteRun RunWithByteArguments(
    const QString& program, const QString& folder, const std::vector<QByteArray>& args,
    const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
  QString script = QStringLiteral("cd \"$1\" && exec \"$0\"");
  for (const QByteArray& arg : args) {
    QString octal;
    for (char c : arg) octal += QStringLiteral("\\%1").arg(static_cast<unsigned char>(c), 3, 8, QChar(u'0'));
    script += QStringLiteral(" \"$(printf '%1')\"").arg(octal);
  }
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script, program, folder});
  ByteRun r;
  if (!p.waitForFinished(120000)) return r;
  r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = p.readAllStandardOutput();
  r.err = p.readAllStandardError();
  return r;
}

}  // namespace test_support
