#include "app/effect_panel.h"

#include <QCheckBox>
#include <QFrame>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/language_table.h"
#include "app/panel_context.h"
#include "app/panel_form.h"

namespace app {

EffectPanel::EffectPanel(PanelKind kind, PanelContext& context, QWidget* parent)
    : QWidget(parent), m_kind(kind) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  const int titleId = EffectPanelTitleId(kind);
  m_heading = new QCheckBox(context.Language().ById(QStringLiteral("Controls"), titleId), this);
  m_heading->setObjectName(QStringLiteral("Panel%1").arg(titleId));
  QFont bold = m_heading->font();
  bold.setBold(true);
  m_heading->setFont(bold);
  auto* rule = new QFrame(this);
  rule->setFrameShape(QFrame::HLine);
  rule->setFrameShadow(QFrame::Sunken);
  m_form = new PanelForm(EffectPanelRows(kind), context, this);
  layout->addWidget(rule);
  layout->addWidget(m_heading);
  layout->addWidget(m_form);
  m_form->setVisible(false);
  connect(m_heading, &QCheckBox::toggled, this, [this](bool open) {
    m_form->setVisible(open);
    emit openChanged(open);
  });
}

bool EffectPanel::IsOpen() const {
  return m_heading->isChecked();
}

void EffectPanel::SetOpen(bool open) {
  const QSignalBlocker block(m_heading);
  m_heading->setChecked(open);
  m_form->setVisible(open);
}

}  // namespace app
