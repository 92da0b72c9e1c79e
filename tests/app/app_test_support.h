#pragma once
// Shared pieces of the editor tests: scripted dialogs, a window over a scratch settings
// folder with a recording prompt, file helpers, and the helper process of the instance
// tests.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <cstdio>
#include <deque>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/dialogs.h"
#include "app/instance_lock.h"
#include "app/main_window.h"
#include "app/working_folder_cleanup.h"
#include "core/document.h"
#include "core/prompt.h"
#include "render/primitives/texture_list.h"
#include "storage/folders.h"
#include "support/file_bytes.h"

namespace apptest {

// Runs the event loop until `done` holds, at most timeoutMs; returns `done`. (Qt Test's
// QTRY_* macros report to Qt Test, not to GoogleTest: use ASSERT_TRUE(WaitUntil(...)).)
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 30000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  }
  return true;
}

inline QString SourcePath(const char* relative) {
  return QStringLiteral(PIVAREL_SOURCE_DIR "/") + QString::fromUtf8(relative);
}

using test_support::ReadAll;

inline void WriteAll(const QString& path, const QByteArray& bytes) {
  ASSERT_TRUE(test_support::WriteAll(path, bytes)) << path.toStdString();
}

// One more editor for the instance tests, in a process of its own: takes the instance
// lock of the settings folder, prints "ready", waits for a line on its standard input,
// then exits as the editor does and prints "cleaned N" or "kept".
inline int RunInstanceHelper(const char* settingsDir) {
  const QString dir = QString::fromLocal8Bit(settingsDir);
  app::InstanceLock lock(dir);
  std::printf("ready\n");
  std::fflush(stdout);
  std::string line;
  std::getline(std::cin, line);
  storage::Folders folders;
  folders.settings = dir;
  folders.work = dir + QStringLiteral("/Temp");
  folders.workTexture = folders.work + QStringLiteral("/Texture");
  const int removed = app::CleanUpIfLastEditor(lock, folders);
  if (removed < 0) {
    std::printf("kept\n");
  } else {
    std::printf("cleaned %d\n", removed);
  }
  std::fflush(stdout);
  return 0;
}

// Answers every dialog from what the test put in.
class ScriptedDialogs : public app::Dialogs {
 public:
  QString openPath;
  QString savePath;
  std::optional<app::ExportChoice> exportChoice;
  int exportFilterShown = 0;  // the filter the export dialog was opened with
  QString exportStart;        // and the path it started at
  std::optional<QString> layerName;
  std::optional<QString> styleName;
  QString picturePath;
  QString folder;
  QString pluginCommand;
  QString templatePath;
  std::vector<storage::TemplateEntry> templatesShown;
  QStringList about;
  QList<QUrl> urls;

  QString OpenDocumentPath(QWidget*, const QString&) override { return openPath; }
  QString SaveDocumentPath(QWidget*, const QString&) override { return savePath; }
  std::optional<app::ExportChoice> ExportPath(QWidget*, const QString& start, int filter) override {
    exportFilterShown = filter;
    exportStart = start;
    return exportChoice;
  }
  std::optional<QString> LayerName(QWidget*, const QString&) override { return layerName; }
  std::optional<QString> StyleName(QWidget*, const QString&) override { return styleName; }
  QString PicturePath(QWidget*, const QString&) override { return picturePath; }
  QString FolderPath(QWidget*, const QString&, const QString&) override { return folder; }
  QString PluginCommand(QWidget*, const QString&) override { return pluginCommand; }
  void About(QWidget*, const QString& text) override { about.append(text); }
  bool OpenUrl(const QUrl& url) override {
    urls.append(url);
    return urlOpens;
  }
  bool urlOpens = true;  // false: no program to show it
  QString TemplatePath(QWidget*, const std::vector<storage::TemplateEntry>& templates,
                       std::shared_ptr<const core::TextureList>) override {
    templatesShown = templates;
    return templatePath;
  }
};

// A main window over a scratch settings folder, with scripted dialogs and a recording
// prompt (questions answer OK unless the test scripts otherwise).
class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    context.folders = storage::FoldersUnder(m_dir.path());
    storage::CreateFolders(context.folders);
    context.settingsFile = context.folders.SettingsFile();
    context.settings =
        app::DefaultEditorSettings({context.folders.data, m_dir.path() + QStringLiteral("/Pictures")});
    context.textures =
        std::make_shared<core::TextureList>(render::BuildTextureList(storage::FindBuiltinTextureFolder()));
    context.dialogs = &dialogs;
    context.prompt = &prompt;
  }
  void TearDown() override {
    window.reset();
    doc.reset();
  }

  // Makes the window (after the test has set up the context).
  app::MainWindow& Make() {
    doc = std::make_unique<core::Document>();
    window = std::make_unique<app::MainWindow>(context, *doc);
    return *window;
  }
  // Shown at a fixed size, with the first frame painted.
  app::MainWindow& MakeShown() {
    Make();
    window->setGeometry(0, 0, 1000, 745);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return *window;
  }
  QString Scratch(const QString& name) const { return m_dir.path() + u'/' + name; }

  app::EditorContext context;
  ScriptedDialogs dialogs;
  core::RecordingPrompt prompt;
  std::unique_ptr<core::Document> doc;
  std::unique_ptr<app::MainWindow> window;

 private:
  QTemporaryDir m_dir;
};

}  // namespace apptest
