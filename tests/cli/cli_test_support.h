#pragma once
// A scratch folder with two example designs (an LED of 2 frames of 32 x 32 side by side,
// a toggle switch) that is the current folder while a test runs, and runs of the
// command line in process (over pivarel_cli, printing into strings) or as the built
// program.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>

#include "cli/console.h"
#include "cli/render_options.h"
#include "cli/render_run.h"
#include "core/document.h"
#include "core/prompt.h"
#include "storage/document_reader.h"
#include "storage/document_writer.h"
#include "storage/folders.h"
#include "storage/image_io.h"

namespace clitest {

struct Result {
  int code = -1;
  QString out;
  QString err;
};

class CaptureConsole : public cli::Console {
 public:
  explicit CaptureConsole(bool terminal = false) : m_terminal(terminal) {}
  bool ErrorIsTerminal() const override { return m_terminal; }
  QString out, err;

 protected:
  void WriteOut(const QByteArray& bytes) override { out += QString::fromUtf8(bytes); }
  void WriteErr(const QByteArray& bytes) override { err += QString::fromUtf8(bytes); }

 private:
  bool m_terminal;
};

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    previous_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    for (const char* name : {"led.pvrl", "toggle_switch.pvrl"})
      ASSERT_TRUE(QFile::copy(QString(PIVAREL_SOURCE_DIR "/examples/") + name, name)) << name;
  }
  void TearDown() override { QDir::setCurrent(previous_); }

  QString Path(const QString& name) const { return dir_.filePath(name); }

  // The command line parsed and run in this process, as pivarel-render would run it.
  static Result Run(const QStringList& args) {
    CaptureConsole console;
    cli::RenderOptions options;
    QString text;
    Result r;
    switch (cli::ParseRenderOptions(QStringList{"pivarel-render"} + args, options, &text)) {
      case cli::ParseOutcome::kDone:
        r.code = 0;
        r.out = text;
        return r;
      case cli::ParseOutcome::kUsageError:
        r.code = 2;
        r.err = "Pivarel: " + text;
        return r;
      case cli::ParseOutcome::kRun:
        break;
    }
    r.code = cli::RunRender(options, console);
    r.out = console.out;
    r.err = console.err;
    return r;
  }

  // The built program in a child process, without a display.
  Result RunProgram(const QStringList& args, const std::function<void(QProcess&)>& prepare = {}) const {
    QProcess p;
    p.setWorkingDirectory(dir_.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");  // the program must choose offscreen itself
    p.setProcessEnvironment(env);
    if (prepare) prepare(p);
    p.start(PIVAREL_RENDER_EXE, args);
    Result r;
    if (!p.waitForFinished(120000)) return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
  }

  QSize ImageSize(const QString& name) const {
    storage::DecodedImage image;
    if (!storage::DecodeImageFile(Path(name), image)) return {};
    return {image.bitmap.width, image.bitmap.height};
  }

  QByteArray Bytes(const QString& name) const {
    QFile f(Path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // Every file below the scratch folder (relative path -> content hash).
  QMap<QString, QByteArray> Snapshot() const {
    QMap<QString, QByteArray> files;
    QDirIterator it(dir_.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      QFile f(path);
      if (f.open(QIODevice::ReadOnly))
        files.insert(QDir(dir_.path()).relativeFilePath(path),
                     QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1));
    }
    return files;
  }

  // The LED design changed by `edit`, saved as `name`.
  void WriteDesign(const QString& name, const std::function<void(core::Document&)>& edit) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const storage::Folders folders = storage::FoldersUnder(work.path());
    ASSERT_TRUE(storage::CreateFolders(folders));
    core::RecordingPrompt prompt;
    core::Document doc;
    doc.prompt = &prompt;
    ASSERT_EQ(storage::OpenDocument(doc, Path("led.pvrl"), false, folders), storage::OpenResult::Opened);
    edit(doc);
    ASSERT_EQ(storage::SaveDocument(doc, Path(name), folders), storage::SaveResult::Saved);
  }

  // The LED with a second style of 16 x 16; the styles named as given.
  void WriteTwoStyles(const QString& name, const QString& first, const QString& second) {
    WriteDesign(name, [&](core::Document& doc) {
      core::StyleSet& s = doc.prefs.styles;
      s.Styles = 2;
      s.ResetStyle(1);
      s.OutputSizeX[1] = s.OutputSizeY[1] = 16;
      s.names[0] = first;
      s.names[1] = second;
    });
  }

  QTemporaryDir dir_;
  QString previous_;
};

}  // namespace clitest
