#include "app/editor_control.h"

#include "app/editor_settings.h"
#include "app/job_runner.h"
#include "app/main_window.h"
#include "plugin_host/plugin_folders.h"

namespace app {

namespace {

plugin_host::PluginSettings SettingsFor(const EditorSettings& settings, const QString& programFolder) {
  plugin_host::PluginSettings s;
  s.pluginsFolder = plugin_host::FindPluginsFolder(programFolder);
  s.interpreters = settings.interpreters;
  s.pythonModuleFolder = plugin_host::FindPythonModuleFolder(programFolder);
  return s;
}

}  // namespace

EditorControl::EditorControl(MainWindow& window, const EditorSettings& settings, const QString& programFolder)
    : m_window(window),
      m_runs(window),
      m_dispatcher(window, &m_runs),
      m_server(m_dispatcher),
      m_plugins(window, m_runs, m_server, SettingsFor(settings, programFolder)) {
  m_plugins.Scan();
  m_window.SetPluginMenu(m_plugins.Menu(), [this](int command) { m_plugins.Launch(command); });
  QObject::connect(&m_window, &MainWindow::interpretersChanged, &m_context,
                   [this](const plugin_host::InterpreterTable& rows) { m_plugins.SetInterpreters(rows); });
  m_dispatcher.SetAnswerPostponer([this] { return m_server.PostponeAnswer(); });
}

EditorControl::~EditorControl() {
  QObject::disconnect(&m_window, nullptr, &m_context, nullptr);
  m_window.SetPluginMenu({}, nullptr);
  m_server.Close();
}

bool EditorControl::Listen(const QString& folder, QString* error) {
  return folder.isEmpty() ? m_server.Listen(error) : m_server.ListenIn(folder, error);
}

}  // namespace app
