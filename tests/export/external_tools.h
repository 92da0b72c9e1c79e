#pragma once
// Running the independent decoders installed from the distribution (gifsicle, pngcheck,
// ffmpeg/ffprobe, ImageMagick, Pillow) that check our files from the outside.
#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace testing_tools {

struct ToolResult {
  bool started = false;
  int exit_code = -1;
  QByteArray out;
  QByteArray err;
};

inline bool HaveTool(const QString& name) {
  return !QStandardPaths::findExecutable(name).isEmpty();
}

inline ToolResult RunTool(const QString& name, const QStringList& args, int timeout_ms = 60000) {
  ToolResult r;
  QProcess p;
  p.start(QStandardPaths::findExecutable(name), args);
  if (!p.waitForStarted(timeout_ms)) return r;
  r.started = true;
  p.closeWriteChannel();
  if (!p.waitForFinished(timeout_ms)) {
    p.kill();
    p.waitForFinished();
    return r;
  }
  r.exit_code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = p.readAllStandardOutput();
  r.err = p.readAllStandardError();
  return r;
}

// A Python 3 on PATH that can import Pillow (the first one found), or empty. Several
// interpreters may be on PATH and not all of them carry the distribution's modules.
inline QString PythonWithPillow() {
  const QStringList folders = qEnvironmentVariable("PATH").split(u':', Qt::SkipEmptyParts);
  for (const QString& folder : folders) {
    const QString python = QStandardPaths::findExecutable("python3", {folder});
    if (python.isEmpty()) continue;
    QProcess p;
    p.start(python, {"-c", "import PIL.Image"});
    if (p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
      return python;
  }
  return {};
}

// Every frame of an animation (or the one image of a still) decoded by ffmpeg as RGBA
// bytes, frames one after another, without frame-rate duplication.
inline ToolResult DecodeFramesWithFfmpeg(const QString& path) {
  return RunTool("ffmpeg", {"-v", "error", "-i", path, "-fps_mode", "passthrough", "-f", "rawvideo",
                            "-pix_fmt", "rgba", "-"});
}

}  // namespace testing_tools

#define REQUIRE_TOOL(name) \
  if (!testing_tools::HaveTool(name)) GTEST_SKIP() << name " is not installed"

// Declares `python` as a Python 3 with Pillow, or skips the test.
#define REQUIRE_PILLOW(python)                              \
  const QString python = testing_tools::PythonWithPillow(); \
  if (python.isEmpty()) GTEST_SKIP() << "no python3 with Pillow (python3-pil) is installed"
