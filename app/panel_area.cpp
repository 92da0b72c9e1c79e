#include "app/panel_area.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/language_table.h"
#include "core/document.h"

namespace app {

PanelArea::PanelArea(core::Document& doc, const LanguageTable& language, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_language(language) {
  auto* layout = new QVBoxLayout(this);
  m_heading = new QLabel(this);
  m_heading->setObjectName(QStringLiteral("PanelHeading"));
  QFont bold = m_heading->font();
  bold.setBold(true);
  m_heading->setFont(bold);
  layout->addWidget(m_heading);
  layout->addStretch(1);
}

void PanelArea::ShowEntry(int entry) {
  m_entry = entry;
  if (entry == 0) {
    ReloadPrefs();
  } else {
    ReloadLayer(entry);
  }
}

void PanelArea::ReloadPrefs() {
  if (m_entry != 0) return;
  m_heading->setText(m_language.Text(QStringLiteral("Controls"), QStringLiteral("Preference"),
                                     QStringLiteral("Preference")));
}

void PanelArea::ReloadLayer(int number) {
  if (number != m_entry || number < 1) return;
  const core::Layer* layer = m_doc.LayerByNumber(number);
  if (layer == nullptr) {
    m_heading->clear();
    return;
  }
  m_heading->setText(layer->Name.isEmpty() ? QStringLiteral("Layer:%1").arg(number)
                                           : QStringLiteral("%1:%2").arg(layer->Name).arg(number));
}

}  // namespace app
