// The "Option..." dialog and the Thumbarel registration it starts.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/preferences_dialog.h"
#include "app/settings_store.h"
#include "app/thumbnailer_registration.h"
#include "app_test_support.h"

namespace app {
namespace {

using apptest::ReadAll;

QPushButton* Button(QWidget& dialog, const QString& text) {
  for (QPushButton* b : dialog.findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

TEST(PreferencesDialog, OkWritesTheFoldersAndInterpretersCencelWritesNothing) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("Pivarel.ini"));
  apptest::WriteAll(file, "[Window]\nZoom=1\n");
  EditorSettings settings = DefaultEditorSettings({QStringLiteral("/docs"), QStringLiteral("/pics")});
  apptest::ScriptedDialogs dialogs;
  core::RecordingPrompt prompt;

  {
    PreferencesDialog d(settings, file, dialogs, prompt, nullptr);
    EXPECT_EQ(d.FolderEdit(0)->text(), QStringLiteral("/docs"));
    EXPECT_EQ(d.ExtensionEdit(0)->text(), QStringLiteral(".py"));
    for (const char* caption :
         {"Default .pvrl Folder:", "Default Image Folder:", "Defalt Shape Folder:", "Default Export Folder:",
          "Plugin Interpreters:", "Extension", "Command", "Console"}) {
      bool found = false;
      for (QLabel* l : d.findChildren<QLabel*>()) found = found || l->text() == QLatin1String(caption);
      EXPECT_TRUE(found) << caption;
    }
    // A browsed folder shows in its row; a browsed command is kept at once.
    dialogs.folder = QStringLiteral("/browsed/images");
    QTest::mouseClick(d.findChildren<QPushButton*>(QString())[1], Qt::LeftButton);  // row 2's "Set..."
    EXPECT_EQ(d.FolderEdit(1)->text(), QStringLiteral("/browsed/images"));
    dialogs.pluginCommand = QStringLiteral("/usr/bin/lua5.4");
    QPushButton* setCommand = nullptr;
    for (QPushButton* b : d.findChildren<QPushButton*>())
      if (b->text() == QLatin1String("Set...")) setCommand = b;  // the last row's
    QTest::mouseClick(setCommand, Qt::LeftButton);
    d.ExtensionEdit(4)->setText(QStringLiteral(".lua"));
    QTest::mouseClick(Button(d, QStringLiteral("Cencel")), Qt::LeftButton);
  }
  EXPECT_EQ(ReadAll(file), QByteArray("[Window]\nZoom=1\n"));
  EXPECT_EQ(settings.imageFolder, QStringLiteral("/pics"));
  EXPECT_EQ(settings.interpreters[4].command, QStringLiteral("/usr/bin/lua5.4"));  // kept for this run
  EXPECT_TRUE(settings.interpreters[4].extension.isEmpty());

  {
    PreferencesDialog d(settings, file, dialogs, prompt, nullptr);
    EXPECT_EQ(d.CommandEdit(4)->text(), QStringLiteral("/usr/bin/lua5.4"));
    d.FolderEdit(3)->setText(QStringLiteral("/exports"));
    d.ExtensionEdit(4)->setText(QStringLiteral(".lua"));
    d.ConsoleBox(4)->setChecked(true);
    QTest::mouseClick(Button(d, QStringLiteral("OK")), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
  }
  SettingsStore store;
  ASSERT_TRUE(store.Load(file));
  EXPECT_EQ(store.Text(QStringLiteral("Window"), QStringLiteral("Zoom"), {}), QStringLiteral("1"));
  EXPECT_EQ(store.Text(QStringLiteral("Folder"), QStringLiteral("export"), {}), QStringLiteral("/exports"));
  EXPECT_EQ(store.Text(QStringLiteral("Folder"), QStringLiteral("data"), {}), QStringLiteral("/docs"));
  EXPECT_EQ(store.Text(QStringLiteral("Plugins"), QStringLiteral("ext4"), {}), QStringLiteral(".lua"));
  EXPECT_EQ(store.Text(QStringLiteral("Plugins"), QStringLiteral("cmd4"), {}),
            QStringLiteral("/usr/bin/lua5.4"));
  EXPECT_EQ(store.Text(QStringLiteral("Plugins"), QStringLiteral("con4"), {}), QStringLiteral("1"));
  EXPECT_EQ(store.Text(QStringLiteral("Plugins"), QStringLiteral("cmd0"), {}), QStringLiteral("python3"));
}

TEST(ThumbnailerRegistration, InstallsAndRemovesTheUsersFiles) {
  QTemporaryDir dir;
  RegistrationPaths paths;
  paths.dataHome = dir.filePath(QStringLiteral("share"));
  paths.thumbnailer = QStringLiteral(PIVAREL_BINARY_DIR "/bin/pivarel-thumbnailer");
  ASSERT_TRUE(QFileInfo(paths.thumbnailer).isExecutable());

  const RegistrationOutcome on = RegisterThumbnailer(paths);
  EXPECT_TRUE(on.ok) << on.message.toStdString();
  const QByteArray entry = ReadAll(paths.dataHome + QStringLiteral("/thumbnailers/pivarel.thumbnailer"));
  EXPECT_TRUE(entry.contains("TryExec=" + paths.thumbnailer.toUtf8() + "\n"));
  EXPECT_TRUE(entry.contains("Exec=" + paths.thumbnailer.toUtf8() + " -s %s %i %o\n"));
  EXPECT_TRUE(entry.contains("MimeType=application/x-pivarel;application/x-pivarel-skin;"));
  EXPECT_TRUE(ReadAll(paths.dataHome + QStringLiteral("/mime/packages/pivarel.xml")).contains("*.pvrl"));
  // The MIME database of the user knows the type now.
  EXPECT_TRUE(QFileInfo::exists(paths.dataHome + QStringLiteral("/mime/application/x-pivarel.xml")));

  const RegistrationOutcome off = UnregisterThumbnailer(paths);
  EXPECT_TRUE(off.ok) << off.message.toStdString();
  EXPECT_FALSE(QFileInfo::exists(paths.dataHome + QStringLiteral("/thumbnailers/pivarel.thumbnailer")));
  EXPECT_FALSE(QFileInfo::exists(paths.dataHome + QStringLiteral("/mime/packages/pivarel.xml")));
  EXPECT_FALSE(QFileInfo::exists(paths.dataHome + QStringLiteral("/mime/application/x-pivarel.xml")));

  // What goes wrong is said, not hidden.
  paths.mimeUpdater = QStringLiteral("/no/such/update-mime-database");
  const RegistrationOutcome broken = RegisterThumbnailer(paths);
  EXPECT_FALSE(broken.ok);
  EXPECT_TRUE(broken.message.contains(QStringLiteral("could not be started")))
      << broken.message.toStdString();
  paths.thumbnailer.clear();
  EXPECT_FALSE(RegisterThumbnailer(paths).ok);
}

// A desktop's reading of a value of type string: the escapes undone.
QString StringValue(const QByteArray& value) {
  const QString v = QString::fromUtf8(value);
  QString out;
  for (qsizetype i = 0; i < v.size(); ++i) {
    if (v[i] != u'\\' || i + 1 == v.size()) {
      out += v[i];
      continue;
    }
    const QChar e = v[++i];
    out += e == u's'   ? QChar(u' ')
           : e == u'n' ? QChar(u'\n')
           : e == u't' ? QChar(u'\t')
           : e == u'r' ? QChar(u'\r')
                       : e;
  }
  return out;
}

// A desktop's reading of an Exec value: the string escapes undone, the arguments split
// at blanks outside double quotes, quoting undone, then the field codes expanded.
QStringList ExecArguments(const QByteArray& value, const QHash<QChar, QString>& fields) {
  const QString v = StringValue(value);
  QStringList args;
  QString arg;
  bool inArg = false;
  for (qsizetype i = 0; i < v.size(); ++i) {
    const QChar c = v[i];
    if (c == u'"') {
      inArg = true;
      for (++i; i < v.size() && v[i] != u'"'; ++i) {
        if (v[i] == u'\\' && i + 1 < v.size() && QStringLiteral("\"`$\\").contains(v[i + 1])) ++i;
        arg += v[i];
      }
    } else if (c == u' ') {
      if (inArg) args << arg;
      arg.clear();
      inArg = false;
    } else {
      inArg = true;
      arg += c;
    }
  }
  if (inArg) args << arg;
  for (QString& a : args) {
    QString expanded;
    for (qsizetype i = 0; i < a.size(); ++i) {
      if (a[i] == u'%' && i + 1 < a.size()) {
        const QChar code = a[++i];
        expanded += code == u'%' ? QStringLiteral("%") : fields.value(code);
      } else {
        expanded += a[i];
      }
    }
    a = expanded;
  }
  return args;
}

QByteArray EntryLine(const QByteArray& entry, const QByteArray& key) {
  for (const QByteArray& line : entry.split('\n'))
    if (line.startsWith(key + '=')) return line.mid(key.size() + 1);
  return QByteArray();
}

// Install folders of every kind give an entry that names the program: the desktop entry
// validator accepts it, and what a desktop reads from it runs the thumbnailer.
TEST(ThumbnailerRegistration, EveryInstallFolderGivesAWorkingEntry) {
  const QString validator = QStringLiteral("/usr/bin/desktop-file-validate");
  ASSERT_TRUE(QFileInfo(validator).isExecutable());
  const QString real = QStringLiteral(PIVAREL_BINARY_DIR "/bin/pivarel-thumbnailer");
  QTemporaryDir dir;
  const char* const folders[] = {
      "plain",          "my apps",     "100% done",    "$HOME and ${x}", "it's \"quoted\"",
      "back\\slash\\n", "`tick` ~ #1", "a;b&c|d<e>*?", " lead",          "Größe 日本",
  };
  for (const char* name : folders) {
    const QString folder = dir.filePath(QString::fromUtf8(name));
    SCOPED_TRACE(folder.toStdString());
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString program = folder + QStringLiteral("/pivarel-thumbnailer");
    ASSERT_TRUE(QFile::link(real, program));
    const QByteArray entry = ThumbnailerEntry(program);

    EXPECT_EQ(StringValue(EntryLine(entry, "TryExec")), program);
    const QString out = folder + QStringLiteral("/thumb.png");
    const QStringList args = ExecArguments(
        EntryLine(entry, "Exec"),
        {{u's', QStringLiteral("32")}, {u'i', apptest::SourcePath("examples/metal_dial.pvrl")}, {u'o', out}});
    ASSERT_FALSE(args.isEmpty());
    EXPECT_EQ(args.first(), program);
    QProcess run;
    run.start(args.first(), args.mid(1));
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    EXPECT_FALSE(QImage(out).isNull());

    // The validator knows application entries: the same two lines in one.
    const QByteArray exec = EntryLine(entry, "Exec");
    const QString desktop = folder + QStringLiteral("/check.desktop");
    apptest::WriteAll(
        desktop, "[Desktop Entry]\nType=Application\nName=Check\nTryExec=" + EntryLine(entry, "TryExec") +
                     "\nExec=" + exec.left(exec.indexOf(" -s ")) + " %f\n");
    QProcess validate;
    validate.start(validator, {desktop});
    ASSERT_TRUE(validate.waitForFinished(60000));
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
  }
}

TEST(PreferencesDialog, RegisterButtonReportsTheOutcome) {
  QTemporaryDir dir;
  EditorSettings settings = DefaultEditorSettings({QStringLiteral("/docs"), QStringLiteral("/pics")});
  apptest::ScriptedDialogs dialogs;
  core::RecordingPrompt prompt;
  PreferencesDialog d(settings, dir.filePath(QStringLiteral("Pivarel.ini")), dialogs, prompt, nullptr);
  d.registration.dataHome = dir.filePath(QStringLiteral("share"));
  d.registration.thumbnailer = QStringLiteral(PIVAREL_BINARY_DIR "/bin/pivarel-thumbnailer");
  QTest::mouseClick(Button(d, QStringLiteral("Register Thumbarel")), Qt::LeftButton);
  QTest::mouseClick(Button(d, QStringLiteral("Unregister Thumbarel")), Qt::LeftButton);
  ASSERT_EQ(prompt.messages.size(), 2);
  EXPECT_TRUE(prompt.messages[0].startsWith(QStringLiteral("Thumbarel is registered")));
  EXPECT_EQ(prompt.messages[1], QStringLiteral("Thumbarel is unregistered."));
}

}  // namespace
}  // namespace app
