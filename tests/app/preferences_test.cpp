// The "Option..." dialog and the Thumbarel registration it starts.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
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
  // A program path with a blank is quoted where the desktop runs it.
  EXPECT_TRUE(ThumbnailerEntry(QStringLiteral("/opt/my apps/pivarel-thumbnailer"))
                  .contains("Exec=\"/opt/my apps/pivarel-thumbnailer\" -s %s %i %o\n"));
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
