#pragma once
// Everything the editor needs for plug-ins, put together: the dispatcher over the
// window's ControlHost, the control socket, the runs and the plug-in list.
//
// The window
//   1. implements ControlHost;
//   2. constructs a ControlSession with it and PluginSettings (plug-ins folder and
//      Python module folder from plugin_folders.h, the interpreter rows from the
//      settings file) and calls Start() once, after the document and the renderer
//      exist (a socket that cannot be made is reported, the editor goes on without);
//   3. builds its "&Plugins" menu from Plugins().Menu() (a separator, or an action with
//      the text and command 10000 + i) and calls Plugins().Launch(command) when one is
//      chosen;
//   4. destroys the session before the document (the socket file is removed).
#include <QString>

#include "plugin_host/control_dispatcher.h"
#include "plugin_host/control_server.h"
#include "plugin_host/plugin_host.h"
#include "plugin_host/run_tracker.h"

namespace plugin_host {

class ControlHost;

class ControlSession {
 public:
  ControlSession(ControlHost& host, PluginSettings settings);

  // Scans the plug-ins and listens on the control socket (in socketFolder, or the
  // default folder when it is empty). False with the reason in *error when the socket
  // could not be made; the plug-in list is made either way.
  bool Start(QString* error = nullptr, const QString& socketFolder = {});

  RunTracker& Runs() { return m_runs; }
  ControlDispatcher& Dispatcher() { return m_dispatcher; }
  ControlServer& Server() { return m_server; }
  PluginHost& Plugins() { return m_plugins; }

 private:
  // Declared in this order so that the queue of the server, which may hold the end of a
  // run, goes before the runs.
  RunTracker m_runs;
  ControlDispatcher m_dispatcher;
  ControlServer m_server;
  PluginHost m_plugins;
};

}  // namespace plugin_host
