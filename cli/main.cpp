// pivarel-render: renders designs without a window.
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>

#include "cli/render_options.h"
#include "cli/render_run.h"

namespace {

// Batch runs in containers and build machines often have no desktop session; Qt's note
// that the runtime folder is unset says nothing about the render, so it is dropped.
QtMessageHandler g_defaultHandler = nullptr;

void FilterQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtWarningMsg && text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
    return;
  g_defaultHandler(type, context, text);
}

}  // namespace

int main(int argc, char** argv) {
  g_defaultHandler = qInstallMessageHandler(FilterQtMessages);
  // Text and shapes need a QGuiApplication; without a display use the offscreen platform.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // Taken before the application object exists: it would remove options such as
  // --style that it treats as its own.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
  QGuiApplication app(argc, argv);
  QGuiApplication::setApplicationName(QStringLiteral("pivarel-render"));
  QGuiApplication::setApplicationVersion(QStringLiteral(PIVAREL_VERSION));

  cli::RenderOptions options;
  QString message;
  switch (cli::ParseRenderOptions(arguments, options, &message)) {
    case cli::ParseOutcome::kDone:
      return 0;
    case cli::ParseOutcome::kUsageError:
      std::fprintf(stderr, "pivarel-render: %s\nTry 'pivarel-render --help'.\n",
                   message.toUtf8().constData());
      return 2;
    case cli::ParseOutcome::kRun:
      break;
  }
  return cli::RunRender(options);
}
