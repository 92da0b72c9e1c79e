#include "plugin_host/control_dispatcher.h"

#include "core/document.h"
#include "core/edit_operations.h"
#include "core/param_access.h"
#include "core/selection.h"
#include "core/value_edit.h"
#include "plugin_host/control_host.h"
#include "plugin_host/run_tracker.h"

namespace plugin_host {

ControlDispatcher::ControlDispatcher(ControlHost& host, RunTracker* runs) : m_host(host), m_runs(runs) {}

QString ControlDispatcher::CaptionText() const {
  return m_host.Caption();
}

void ControlDispatcher::HandleText(const QString& text, const Peer& peer) {
  if (m_quitting) return;  // the editor is closing
  const Request request = ParseRequest(text);
  switch (request.form) {
    case RequestForm::kCaption:
      m_host.SetCaption(text);
      return;
    case RequestForm::kRefused:
      return;
    case RequestForm::kCommand:
      Run(request, peer);
      return;
  }
}

void ControlDispatcher::Run(const Request& request, const Peer& peer) {
  core::Document& doc = m_host.Doc();
  switch (request.command) {
    case Command::kExit:
      if (m_runs != nullptr) m_runs->EndByExit(peer.pid);
      FinishRun(m_host);
      break;
    case Command::kGetCurrentLayer:
      m_host.SetCaption(QString::number(doc.currentLayer));
      break;
    case Command::kSetCurrentLayer:
      SetCurrentLayer(request.entry);
      break;
    case Command::kExportImage:
      m_host.ExportImage(request.argument, Postponed());
      break;
    case Command::kOpenFile:
      m_host.OpenFile(request.argument);
      break;
    case Command::kSaveFile:
      m_host.SaveFile(request.argument, Postponed());
      break;
    case Command::kAddLayer:
      core::InsertLayer(doc, /*snapshot=*/false);
      break;
    case Command::kDelLayer:
      if (doc.currentLayer != 0) core::DeleteLayer(doc, /*ask=*/false);
      break;
    case Command::kDupLayer:
      if (doc.currentLayer != 0) core::DuplicateLayer(doc);
      break;
    case Command::kSetValue:
      SetValue(request);
      break;
    case Command::kGetValue:
      GetValue(request.argument);
      break;
    case Command::kQuit:
      Quit(request);
      break;
    case Command::kUnknown:
      break;
  }
}

void ControlDispatcher::Quit(const Request& request) {
  const bool discard = request.argument == u"discard";
  if (m_host.Doc().modified && !discard) {
    m_host.SetCaption(QString::fromUtf16(kQuitRefusedCaption));
    return;
  }
  m_quitting = true;
  m_host.Quit(discard);
}

void ControlDispatcher::SetCurrentLayer(int entry) {
  core::SelectEntry(m_host.Doc(), entry);
}

void ControlDispatcher::GetValue(const QString& key) {
  const std::optional<QString> value = core::GetValue(m_host.Doc(), key);
  if (value) m_host.SetCaption(*value);
}

void ControlDispatcher::SetValue(const Request& request) {
  if (request.hasValue) core::SetValueRequest(m_host.Doc(), request.argument, request.value);
}

}  // namespace plugin_host
