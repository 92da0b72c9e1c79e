#include "plugin_host/control_dispatcher.h"

#include <mutex>

#include "core/document.h"
#include "core/edit_operations.h"
#include "core/param_access.h"
#include "core/render_lock.h"
#include "core/value_edit.h"
#include "plugin_host/control_host.h"
#include "plugin_host/run_tracker.h"
#include "render/effects/frame_geometry.h"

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
      m_host.SetCaption(QString::number(m_host.SelectedEntry()));
      break;
    case Command::kSetCurrentLayer:
      SetCurrentLayer(request.entry);
      break;
    case Command::kExportImage:
      m_host.ExportImage(request.argument);
      break;
    case Command::kOpenFile:
      m_host.OpenFile(request.argument);
      break;
    case Command::kSaveFile:
      m_host.SaveFile(request.argument);
      break;
    case Command::kAddLayer:
      core::InsertLayer(doc, /*snapshot=*/false);
      break;
    case Command::kDelLayer:
      if (m_host.SelectedEntry() != 0) core::DeleteLayer(doc, /*ask=*/false);
      break;
    case Command::kDupLayer:
      if (m_host.SelectedEntry() != 0) core::DuplicateLayer(doc);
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
  if (entry >= 0 && entry <= m_host.Doc().LayerCount()) m_host.SelectEntry(entry);
}

void ControlDispatcher::GetValue(const QString& key) {
  const std::optional<QString> value = core::GetValue(m_host.Doc(), key);
  if (value) m_host.SetCaption(*value);
}

void ControlDispatcher::SetValue(const Request& request) {
  core::Document& doc = m_host.Doc();
  const int selected = m_host.SelectedEntry();
  if (!request.hasValue) return;
  const std::optional<core::ResolvedParam> param = core::ResolveParam(doc, request.argument);
  if (!param || param->field.readOnly) return;
  core::EditValue(doc, *param, core::ConvertValue(*param, request.value));

  const int entry = param->layerNumber;
  if (param->kind == core::ValueKind::Colour && entry > 0) {
    m_host.RenderLayerPrimitive(entry);
    m_host.SelectEntry(m_host.SelectedEntry());
    doc.RaiseEditGeneration();
    {
      std::lock_guard<std::recursive_mutex> lock(core::RenderLock(doc));
      doc.MarkAllDirty();
    }
    m_host.WakeRenderer();
  } else if (param->kind == core::ValueKind::Flag) {
    doc.RaiseEditGeneration();
    {
      std::lock_guard<std::recursive_mutex> lock(core::RenderLock(doc));
      doc.ComputeAllEnable();
    }
    if (entry > 0) m_host.RebuildLayerRow(entry);
    m_host.SelectEntry(m_host.SelectedEntry());
    {
      std::lock_guard<std::recursive_mutex> lock(core::RenderLock(doc));
      render::ComputeRenderSizes(doc);
    }
  }

  if (entry == 0) {
    m_host.ReloadPrefsPanel();
    core::ApplyPrefsLimits(doc);
    m_host.RerenderAll(/*primitivesToo=*/true);
  } else if (entry == selected) {
    m_host.RenderLayerPrimitive(entry);
    m_host.ReloadLayerPanels(entry);
    m_host.WakeRenderer();
  }
}

}  // namespace plugin_host
