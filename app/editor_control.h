#pragma once
// The editor's control socket and plug-ins: the protocol's requests carried out on the
// main window (which implements plugin_host::ControlHost), the plug-in list and its
// Plugins menu, launches and runs. Requests go on while an export or a save runs beside
// the window; a request that saves or exports is answered once its file is written.
#include <QObject>
#include <QString>
#include <memory>

#include "plugin_host/control_dispatcher.h"
#include "plugin_host/control_server.h"
#include "plugin_host/plugin_host.h"
#include "plugin_host/run_tracker.h"

namespace app {

class MainWindow;
struct EditorSettings;

class EditorControl {
 public:
  // Scans the plug-ins folder beside the program and fills the window's Plugins menu.
  // The window must outlive this object.
  EditorControl(MainWindow& window, const EditorSettings& settings, const QString& programFolder);
  ~EditorControl();
  EditorControl(const EditorControl&) = delete;
  EditorControl& operator=(const EditorControl&) = delete;

  // Listens on the control socket (in the given folder; empty: the user's runtime
  // folder). False with the reason when it cannot.
  bool Listen(const QString& folder = QString(), QString* error = nullptr);
  plugin_host::ControlServer& Server() { return m_server; }
  plugin_host::PluginHost& Plugins() { return m_plugins; }
  plugin_host::RunTracker& Runs() { return m_runs; }

 private:
  MainWindow& m_window;
  QObject m_context;  // the window's signals reach this control while it lives
  plugin_host::RunTracker m_runs;
  plugin_host::ControlDispatcher m_dispatcher;
  plugin_host::ControlServer m_server;
  plugin_host::PluginHost m_plugins;
};

}  // namespace app
