#include "plugin_host/control_session.h"

namespace plugin_host {

ControlSession::ControlSession(ControlHost& host, PluginSettings settings)
    : m_runs(host),
      m_dispatcher(host, &m_runs),
      m_server(m_dispatcher),
      m_plugins(host, m_runs, m_server, std::move(settings)) {
  m_dispatcher.SetAnswerPostponer([this] { return m_server.PostponeAnswer(); });
}

bool ControlSession::Start(QString* error, const QString& socketFolder) {
  m_plugins.Scan();
  return socketFolder.isEmpty() ? m_server.Listen(error) : m_server.ListenIn(socketFolder, error);
}

}  // namespace plugin_host
