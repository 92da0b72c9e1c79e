#include "app/panel_context.h"

#include <QFontDatabase>

#include "core/document.h"
#include "core/value_edit.h"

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
  if (m_doc.Restoring() || !param || param->field.readOnly) return false;
  core::EditScope scope(m_doc);
  return core::EditValue(m_doc, *param, value);
}

bool PanelContext::Commit(const PanelRow& row, const core::ConvertedValue& value) {
  return CommitParam(Bind(row), value);
}

bool PanelContext::CommitLayerField(const core::LayerField& field, const core::ConvertedValue& value) {
  return CommitParam(core::BindField(m_doc, m_layerNumber, field), value);
}

void PanelContext::BeginGesture() {
  if (!m_gesture) m_gesture.emplace(m_doc);
}

void PanelContext::EndGesture() {
  m_gesture.reset();
}

}  // namespace app
