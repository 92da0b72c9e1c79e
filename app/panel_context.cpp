#include "app/panel_context.h"

#include <QFontDatabase>
#include <mutex>

#include "core/document.h"
#include "core/render_lock.h"
#include "core/value_edit.h"
#include "storage/document_reader.h"

namespace app {

PanelContext::PanelContext(core::Document& doc, const LanguageTable& language)
    : m_doc(doc), m_language(language) {}

PanelContext::~PanelContext() = default;

QStringList PanelContext::Fonts() const {
  if (!m_fonts.isEmpty()) return m_fonts;
  return m_doc.fontList.isEmpty() ? QFontDatabase::families() : m_doc.fontList;
}

std::optional<core::ResolvedParam> PanelContext::Bind(const PanelRow& row) {
  if (row.prefsField != nullptr) return core::BindField(m_doc, *row.prefsField);
  if (row.layerField != nullptr) return core::BindField(m_doc, m_layerNumber, *row.layerField);
  return std::nullopt;
}

bool PanelContext::CommitParam(const std::optional<core::ResolvedParam>& param,
                               const core::ConvertedValue& value) {
  if (m_doc.suspended != 0 || !param || param->field.readOnly) return false;
  core::EditScope scope(m_doc);
  return core::EditValue(m_doc, *param, value);
}

bool PanelContext::Commit(const PanelRow& row, const core::ConvertedValue& value) {
  if (!CommitParam(Bind(row), value)) return false;
  AfterEdit(row);
  if (onEdited) onEdited(row.layerField);
  return true;
}

bool PanelContext::CommitLayerField(const core::LayerField& field, const core::ConvertedValue& value) {
  if (!CommitParam(core::BindField(m_doc, m_layerNumber, field), value)) return false;
  if (onEdited) onEdited(&field);
  return true;
}

void PanelContext::AfterEdit(const PanelRow& row) {
  const QLatin1String name(row.field);
  if (row.prefsField != nullptr) {
    if (row.prefsField->id == core::PrefsFieldId::kBgFile) {
      {
        std::lock_guard<std::recursive_mutex> lock(core::RenderLock(m_doc));
        storage::LoadBackground(m_doc);
      }
      if (m_services.backgroundChanged) m_services.backgroundChanged();
    }
    return;
  }
  const core::Layer* layer = m_doc.LayerByNumber(m_layerNumber);
  if (layer == nullptr || layer->Primitive != core::kPrimImage) return;
  if (name == QLatin1String("PrimFile") || name == QLatin1String("PrimFrames") ||
      name == QLatin1String("PrimAlign"))
    ReloadLayerPicture(m_doc, m_layerNumber);
}

void PanelContext::BeginGesture() {
  if (!m_gesture) m_gesture.emplace(m_doc);
}

void PanelContext::EndGesture() {
  m_gesture.reset();
}

void ReloadLayerPicture(core::Document& doc, int layerNumber) {
  if (!doc.reloadLayerImage) return;
  doc.RaiseEditGeneration();
  {
    std::lock_guard<std::recursive_mutex> lock(core::RenderLock(doc));
    if (core::Layer* layer = doc.LayerByNumber(layerNumber)) {
      doc.reloadLayerImage(doc, *layer);
      layer->Dirty = 1;
    }
  }
  // Every raise of the generation is followed by a request (the render thread waits
  // for it).
  doc.RequestRender();
}

}  // namespace app
