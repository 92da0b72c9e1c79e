// pivarel-render: renders designs without a window.
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

#include "cli/console.h"
#include "cli/render_options.h"
#include "cli/render_run.h"
#include "render/primitives/glyph_history.h"
#include "storage/file_name_bytes.h"

namespace {

// Batch runs in containers and build machines often have no desktop session; Qt's note
// that the runtime folder is unset says nothing about the render, so it is dropped. Qt's
// other messages carry the program's prefix like its own.
void FilterQtMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtWarningMsg && text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
    return;
  if (type == QtDebugMsg || type == QtInfoMsg) return;
  std::fprintf(stderr, "Pivarel: %s\n", text.toUtf8().constData());
}

// Ends the process once everything is written, without tearing the application object
// down: that would have Qt's font database read the whole font configuration first (also
// in a run that drew no text) only to release it, and the process's end releases
// everything anyway. Builds with sanitizers tear down as usual, so that their checks at
// exit see everything.
[[noreturn]] void EndProcess(int code, QGuiApplication* app) {
  std::fflush(stdout);
  std::fflush(stderr);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  delete app;
  std::exit(code);
#else
  (void)app;
  std::_Exit(code);
#endif
}

int Run(const QStringList& arguments) {
  cli::Console console;
  cli::RenderOptions options;
  QString text;
  switch (cli::ParseRenderOptions(arguments, options, &text)) {
    case cli::ParseOutcome::kDone:
      std::fputs(text.toUtf8().constData(), stdout);
      return 0;
    case cli::ParseOutcome::kUsageError:
      console.Message(text + QStringLiteral("\nTry 'pivarel-render --help'."));
      return 2;
    case cli::ParseOutcome::kRun:
      break;
  }
  return cli::RunRender(options, console);
}

}  // namespace

int main(int argc, char** argv) {
  qInstallMessageHandler(FilterQtMessages);
  // Text and shapes need a QGuiApplication; without a display use the offscreen platform.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // Taken before the application object exists: it would remove options such as
  // --style that it treats as its own. Names keep bytes that are not UTF-8.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments.append(storage::DecodeFileName(argv[i]));
  render::DrawGlyphsWithoutHistory();
  auto* app = new QGuiApplication(argc, argv);  // ended by EndProcess
  QGuiApplication::setApplicationName(QStringLiteral("pivarel-render"));
  QGuiApplication::setApplicationVersion(QStringLiteral(PIVAREL_VERSION));
  EndProcess(Run(arguments), app);
}
