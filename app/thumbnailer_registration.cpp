#include "app/thumbnailer_registration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "app/program_resources.h"
#include "storage/atomic_file.h"

namespace app {

namespace {

QString EntryPath(const QString& dataHome) {
  return dataHome + QStringLiteral("/thumbnailers/pivarel.thumbnailer");
}

QString PackagePath(const QString& dataHome) {
  return dataHome + QStringLiteral("/mime/packages/pivarel.xml");
}

QByteArray Resource(const QString& name) {
  QFile file(QStringLiteral(":/desktop/") + name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the MIME database refresh; empty on success, else what went wrong.
QString UpdateMimeDatabase(const RegistrationPaths& paths) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(paths.mimeUpdater, {paths.dataHome + QStringLiteral("/mime")});
  if (!process.waitForStarted(10000))
    return QStringLiteral("%1 could not be started.").arg(paths.mimeUpdater);
  if (!process.waitForFinished(60000)) {
    process.kill();
    process.waitForFinished(1000);
    return QStringLiteral("%1 did not finish.").arg(paths.mimeUpdater);
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    const QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
    return QStringLiteral("%1 failed (exit code %2). %3")
        .arg(paths.mimeUpdater)
        .arg(process.exitCode())
        .arg(output);
  }
  return QString();
}

// A value of type string in a desktop entry file: backslash, tab and line breaks written
// as escapes, and a leading blank as "\s".
QByteArray EntryString(const QString& value) {
  QString out;
  for (qsizetype i = 0; i < value.size(); ++i) {
    const QChar c = value[i];
    if (c == u'\\') {
      out += QStringLiteral("\\\\");
    } else if (c == u'\n') {
      out += QStringLiteral("\\n");
    } else if (c == u'\t') {
      out += QStringLiteral("\\t");
    } else if (c == u'\r') {
      out += QStringLiteral("\\r");
    } else if (c == u' ' && i == 0) {
      out += QStringLiteral("\\s");
    } else {
      out += c;
    }
  }
  return out.toUtf8();
}

// One argument of an Exec key, before the string escapes: quoted in whole when it holds
// a reserved character (inside the quotes '"', '`', '$' and '\' take a backslash), and
// each '%' doubled so that it is no field code.
QString ExecArgument(const QString& argument) {
  static const QString kReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#`");
  bool quote = argument.isEmpty();
  for (QChar c : argument) quote = quote || kReserved.contains(c);
  QString out;
  for (QChar c : argument) {
    if (quote && (c == u'"' || c == u'`' || c == u'$' || c == u'\\')) out += u'\\';
    out += c;
    if (c == u'%') out += u'%';
  }
  return quote ? u'"' + out + u'"' : out;
}

}  // namespace

RegistrationPaths DefaultRegistrationPaths() {
  RegistrationPaths paths;
  paths.dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  paths.thumbnailer = FindThumbnailer();
  return paths;
}

QByteArray ThumbnailerEntry(const QString& program) {
  QByteArray entry = Resource(QStringLiteral("pivarel.thumbnailer"));
  QByteArray out;
  for (const QByteArray& line : entry.split('\n')) {
    if (line.startsWith("TryExec=")) {
      out += "TryExec=" + EntryString(program) + '\n';
    } else if (line.startsWith("Exec=")) {
      const qsizetype blank = line.indexOf(' ');
      out +=
          "Exec=" + EntryString(ExecArgument(program)) + (blank < 0 ? QByteArray() : line.mid(blank)) + '\n';
    } else if (!line.isEmpty()) {
      out += line + '\n';
    }
  }
  return out;
}

RegistrationOutcome RegisterThumbnailer(const RegistrationPaths& paths) {
  if (paths.thumbnailer.isEmpty() || !QFileInfo(paths.thumbnailer).isExecutable())
    return {false, QStringLiteral("pivarel-thumbnailer was not found beside the editor.")};
  if (paths.dataHome.isEmpty()) return {false, QStringLiteral("The user's data folder is unknown.")};
  const QString entry = EntryPath(paths.dataHome);
  const QString package = PackagePath(paths.dataHome);
  if (!QDir().mkpath(QFileInfo(entry).absolutePath()) || !QDir().mkpath(QFileInfo(package).absolutePath()) ||
      !storage::WriteFileAtomically(entry,
                                    ThumbnailerEntry(QFileInfo(paths.thumbnailer).absoluteFilePath())) ||
      !storage::WriteFileAtomically(package, Resource(QStringLiteral("pivarel.xml")))) {
    return {false,
            QStringLiteral("Thumbarel could not be registered: %1 is not writable.").arg(paths.dataHome)};
  }
  const QString failure = UpdateMimeDatabase(paths);
  if (!failure.isEmpty()) return {false, QStringLiteral("Thumbarel was installed, but %1").arg(failure)};
  return {true, QStringLiteral("Thumbarel is registered: %1").arg(entry)};
}

RegistrationOutcome UnregisterThumbnailer(const RegistrationPaths& paths) {
  if (paths.dataHome.isEmpty()) return {false, QStringLiteral("The user's data folder is unknown.")};
  const QString entry = EntryPath(paths.dataHome);
  const QString package = PackagePath(paths.dataHome);
  bool removed = true;
  for (const QString& file : {entry, package})
    if (QFileInfo::exists(file) && !QFile::remove(file)) removed = false;
  if (!removed)
    return {false,
            QStringLiteral("Thumbarel could not be unregistered: the files stay in %1.").arg(paths.dataHome)};
  if (QFileInfo(paths.dataHome + QStringLiteral("/mime")).isDir()) {
    const QString failure = UpdateMimeDatabase(paths);
    if (!failure.isEmpty()) return {false, QStringLiteral("Thumbarel was removed, but %1").arg(failure)};
  }
  return {true, QStringLiteral("Thumbarel is unregistered.")};
}

}  // namespace app
