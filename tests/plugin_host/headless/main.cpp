// pivarel-headless-host: the control protocol over a document without a window, for
// checks from the outside (python3 -m pivarelctl, the plug-ins). It opens the design,
// listens on the control socket, prints "listening on <path>" and serves requests until
// it receives SIGTERM or SIGINT, or a Quit request.
//
//   pivarel-headless-host [--plugins FOLDER] [DESIGN]
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <cstdio>

#include "plugin_host/control_session.h"
#include "plugin_host/headless_host.h"
#include "plugin_host/plugin_folders.h"
#include "render/primitives/glyph_history.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // Blocked before any thread starts, so that every thread leaves them to the signalfd.
  sigset_t quit;
  sigemptyset(&quit);
  sigaddset(&quit, SIGTERM);
  sigaddset(&quit, SIGINT);
  pthread_sigmask(SIG_BLOCK, &quit, nullptr);

  render::DrawGlyphsWithoutHistory();
  QGuiApplication app(argc, argv);
  QString design;
  QString plugins;
  const QStringList args = app.arguments().mid(1);
  for (int i = 0; i < args.size(); ++i) {
    if (args[i] == QStringLiteral("--plugins") && i + 1 < args.size()) {
      plugins = args[++i];
    } else if (args[i].startsWith(u'-')) {
      std::fprintf(stderr, "usage: pivarel-headless-host [--plugins FOLDER] [DESIGN]\n");
      return 2;
    } else {
      design = args[i];
    }
  }

  plugin_host::HeadlessHost host(plugin_host::HeadlessHost::Options{true});
  // After the answer to the request has gone out.
  host.onQuit = [](bool) { QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); };
  if (!design.isEmpty() && !host.Open(design)) {
    std::fprintf(stderr, "pivarel-headless-host: cannot read %s\n", qPrintable(design));
    return 1;
  }
  const QString programFolder = QCoreApplication::applicationDirPath();
  plugin_host::PluginSettings settings;
  settings.pluginsFolder = plugins.isEmpty() ? plugin_host::FindPluginsFolder(programFolder) : plugins;
  settings.pythonModuleFolder = plugin_host::FindPythonModuleFolder(programFolder);
  plugin_host::ControlSession session(host, settings);
  QString error;
  if (!session.Start(&error)) {
    std::fprintf(stderr, "pivarel-headless-host: %s\n", qPrintable(error));
    return 1;
  }

  const int quitFd = signalfd(-1, &quit, SFD_CLOEXEC | SFD_NONBLOCK);
  QSocketNotifier onSignal(quitFd, QSocketNotifier::Read);
  QObject::connect(&onSignal, &QSocketNotifier::activated, &app, [] { QCoreApplication::quit(); });

  std::printf("listening on %s\n", qPrintable(session.Server().SocketPath()));
  std::fflush(stdout);
  const int code = app.exec();
  onSignal.setEnabled(false);
  ::close(quitFd);
  return code;
}
