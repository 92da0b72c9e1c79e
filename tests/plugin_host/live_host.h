#pragma once
// A headless editor serving the control socket in a private folder, and a way to run a
// client on another thread while this thread serves it.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <string>
#include <thread>

#include "plugin_host/control_session.h"
#include "plugin_host/headless_host.h"

namespace plugin_host::testing {

// The socket is in $XDG_RUNTIME_DIR/pivarel with XDG_RUNTIME_DIR pointed at a private
// folder for the host's lifetime, so that plug-ins it launches find it by the handle.
struct LiveHost {
  explicit LiveHost(PluginSettings settings = {}, HeadlessHost::Options options = {})
      : runtime(qgetenv("XDG_RUNTIME_DIR")), host(options), session(host, std::move(settings)) {
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(socketFolder.path()));
    started = session.Start(&error);
  }
  ~LiveHost() {
    session.Server().Close();
    if (runtime.isEmpty()) {
      qunsetenv("XDG_RUNTIME_DIR");
    } else {
      qputenv("XDG_RUNTIME_DIR", runtime);
    }
  }
  std::string SocketPath() { return session.Server().SocketPath().toStdString(); }
  ControlSession& Session() { return session; }

  QTemporaryDir socketFolder;
  QByteArray runtime;
  HeadlessHost host;
  ControlSession session;
  QString error;
  bool started = false;
};

// Runs work on a thread of its own while this thread runs the event loop (the editor's
// user-interface thread), until work returns.
inline void ServeWhile(const std::function<void()>& work) {
  QEventLoop loop;
  std::thread client([&] {
    work();
    QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
  });
  loop.exec();
  client.join();
}

// Runs the event loop until done() holds or the time is up; returns done().
inline bool ServeUntil(const std::function<bool()>& done, int timeoutMs = 30000) {
  if (done()) return true;
  QEventLoop loop;
  QTimer tick;
  QElapsedTimer clock;
  clock.start();
  QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
    if (done() || clock.elapsed() > timeoutMs) loop.quit();
  });
  tick.start(10);
  loop.exec();
  return done();
}

}  // namespace plugin_host::testing
