#include "app/panel_area.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "app/control_texts.h"
#include "app/effect_panel.h"
#include "app/language_table.h"
#include "app/layer_preview_view.h"
#include "app/panel_control.h"
#include "app/panel_form.h"
#include "core/document.h"
#include "core/edit_operations.h"

namespace app {

namespace {

constexpr PanelKind kEffectKinds[4] = {PanelKind::kLayout, PanelKind::kColors, PanelKind::kMask,
                                       PanelKind::kLighting};

int EffectIndex(PanelKind kind) {
  for (int i = 0; i < 4; ++i)
    if (kEffectKinds[i] == kind) return i;
  return -1;
}

}  // namespace

PanelArea::PanelArea(core::Document& doc, const LanguageTable& language, QWidget* parent)
    : QScrollArea(parent), m_doc(doc), m_language(language), m_context(doc, language) {
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  m_content = new QWidget(this);
  m_content->installEventFilter(this);
  auto* layout = new QVBoxLayout(m_content);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  m_heading = new QLabel(m_content);
  m_heading->setObjectName(QStringLiteral("PanelHeading"));
  QFont bold = m_heading->font();
  bold.setBold(true);
  m_heading->setFont(bold);
  layout->addWidget(m_heading);

  m_prefs = new PanelForm(PrefsPanelRows(), m_context, m_content);
  layout->addWidget(m_prefs);
  if (QPushButton* apply = m_prefs->ApplyButton())
    connect(apply, &QPushButton::clicked, this, &PanelArea::Apply);

  m_layerPanels = new QWidget(m_content);
  auto* layerLayout = new QVBoxLayout(m_layerPanels);
  layerLayout->setContentsMargins(0, 0, 0, 0);
  layerLayout->setSpacing(4);
  // The preview beside the primitive panel.
  auto* top = new QHBoxLayout;
  top->setContentsMargins(0, 0, 0, 0);
  m_preview = new LayerPreviewView(language, m_layerPanels);
  top->addWidget(m_preview, 0, Qt::AlignTop);
  m_primitiveHolder = new QWidget(m_layerPanels);
  auto* holder = new QVBoxLayout(m_primitiveHolder);
  holder->setContentsMargins(0, 0, 0, 0);
  top->addWidget(m_primitiveHolder, 1);
  layerLayout->addLayout(top);
  for (int i = 0; i < 4; ++i) {
    m_effects[static_cast<size_t>(i)] = new EffectPanel(kEffectKinds[i], m_context, m_layerPanels);
    layerLayout->addWidget(m_effects[static_cast<size_t>(i)]);
  }
  layout->addWidget(m_layerPanels);
  layout->addStretch(1);
  setWidget(m_content);

  m_prefs->setVisible(false);
  m_layerPanels->setVisible(false);
  m_changes = m_doc.Changes().Subscribe([this](const core::Change& c) { OnChange(c); });
}

void PanelArea::OnChange(const core::Change& change) {
  using K = core::ChangeKind;
  switch (change.kind) {
    case K::kLayer:
      if (m_entry >= 1 && change.layer == m_entry - 1) ReloadLayerGroup(change.group);
      break;
    case K::kSelection:
    case K::kLayerArray:
      ShowEntry(m_doc.currentLayer);
      break;
    case K::kPrefs:
    case K::kStyles:  // the output size is the current style's
      ReloadPrefs();
      break;
    case K::kCurves:
      if (m_entry >= 1) ReloadLayer(m_entry);
      break;
    default:
      break;
  }
}

void PanelArea::ReloadLayerGroup(core::FieldGroup group) {
  using G = core::FieldGroup;
  const core::Layer* layer = m_doc.LayerByNumber(m_entry);
  switch (group) {
    case G::kAll:
    case G::kName:
      ReloadLayer(m_entry);
      return;
    case G::kVisibility:
      break;
    case G::kPrimitive:
      if (layer != nullptr && layer->Primitive != m_primitiveType) {
        ReloadLayer(m_entry);
        return;
      }
      if (m_primitive != nullptr) m_primitive->Load();
      break;
    case G::kLayout:
      m_effects[0]->Form()->Load();
      break;
    case G::kColors:
      m_effects[1]->Form()->Load();
      break;
    case G::kMask:
      m_effects[2]->Form()->Load();
      break;
    case G::kLighting:
      m_effects[3]->Form()->Load();
      break;
  }
  SchedulePreview();
}

PanelArea::~PanelArea() = default;

void PanelArea::FitWidth() {
  auto* splitter = qobject_cast<QSplitter*>(parentWidget());
  if (splitter == nullptr) return;
  const int index = splitter->indexOf(this);
  QList<int> sizes = splitter->sizes();
  if (index < 0 || sizes[index] == 0) return;
  const int needed =
      m_content->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
  int missing = needed - sizes[index];
  for (int i = index + 1; i < sizes.size() && missing > 0; ++i) {
    const QWidget* next = splitter->widget(i);
    const int spare = sizes[i] - std::max(next->minimumSizeHint().width(), next->minimumWidth());
    const int take = std::clamp(spare, 0, missing);
    sizes[i] -= take;
    sizes[index] += take;
    missing -= take;
  }
  if (sizes != splitter->sizes()) splitter->setSizes(sizes);
}

bool PanelArea::eventFilter(QObject* watched, QEvent* event) {
  // The rows changed (another entry, another primitive, a panel opened, another
  // language): once their layout has settled, the area may need more width.
  if (watched == m_content && event->type() == QEvent::LayoutRequest)
    QTimer::singleShot(0, this, &PanelArea::FitWidth);
  return QScrollArea::eventFilter(watched, event);
}

void PanelArea::showEvent(QShowEvent* event) {
  QScrollArea::showEvent(event);
  // After the window has laid out its splitter (from the saved layout).
  QTimer::singleShot(0, this, &PanelArea::FitWidth);
}

EffectPanel* PanelArea::Effect(PanelKind kind) const {
  const int i = EffectIndex(kind);
  return i < 0 ? nullptr : m_effects[static_cast<size_t>(i)];
}

QPushButton* PanelArea::ApplyButton() const {
  return m_prefs->ApplyButton();
}

bool PanelArea::IsOpen(PanelKind kind) const {
  const EffectPanel* p = Effect(kind);
  return p != nullptr && p->IsOpen();
}

void PanelArea::SetOpen(PanelKind kind, bool open) {
  if (EffectPanel* p = Effect(kind)) p->SetOpen(open);
}

PanelControl* PanelArea::Control(const QString& name) const {
  if (m_entry == 0) return m_prefs->Control(name);
  if (m_entry < 1) return nullptr;
  if (m_primitive != nullptr)
    if (PanelControl* c = m_primitive->Control(name)) return c;
  for (EffectPanel* e : m_effects)
    if (PanelControl* c = e->Form()->Control(name)) return c;
  return nullptr;
}

void PanelArea::ShowEntry(int entry) {
  m_entry = entry;
  m_context.EndGesture();
  m_context.SetLayerNumber(entry > 0 ? entry : 0);
  m_prefs->setVisible(entry == 0);
  m_layerPanels->setVisible(entry > 0);
  if (entry == 0) {
    ReloadPrefs();
  } else {
    ReloadLayer(entry);
  }
}

void PanelArea::ReloadPrefs() {
  if (m_entry == 0) {
    m_heading->setText(m_language.ById(QStringLiteral("Controls"), label::kPreference));  // "Preference"
    m_prefs->Load();
  } else if (m_entry > 0) {
    // The frame size may have changed.
    SchedulePreview();
  }
}

void PanelArea::ReloadLayer(int number) {
  if (number != m_entry || number < 1) return;
  const core::Layer* layer = m_doc.LayerByNumber(number);
  if (layer == nullptr) {
    m_heading->clear();
    m_preview->Clear();
    return;
  }
  m_heading->setText(layer->Name.isEmpty() ? QStringLiteral("Layer:%1").arg(number)
                                           : QStringLiteral("%1:%2").arg(layer->Name).arg(number));
  if (layer->Primitive != m_primitiveType) BuildPrimitivePanel(layer->Primitive);
  m_primitive->Load();
  for (EffectPanel* e : m_effects) e->Form()->Load();
  SchedulePreview();
}

void PanelArea::BuildPrimitivePanel(int type) {
  if (m_primitive != nullptr) {
    // The old panel may be the one whose type list is reporting this change.
    m_primitive->hide();
    m_primitive->deleteLater();
  }
  m_primitiveType = type;
  m_primitive = new PanelForm(PrimitivePanelRows(type), m_context, m_primitiveHolder, 2);
  m_primitiveHolder->layout()->addWidget(m_primitive);
}

// The apply action: the limits applied as an edit, which renders everything again and
// reloads the panel through its kPrefs change.
void PanelArea::Apply() {
  if (m_doc.Restoring()) return;
  m_context.EndGesture();
  core::ApplyPrefsLimits(m_doc);
}

void PanelArea::SchedulePreview() {
  if (m_previewDue) return;
  m_previewDue = true;
  QTimer::singleShot(0, this, &PanelArea::DrawPendingPreview);
}

void PanelArea::DrawPendingPreview() {
  if (!m_previewDue) return;
  m_previewDue = false;
  DrawPreview();
}

void PanelArea::DrawPreview() {
  const core::Layer* layer = m_entry >= 1 ? m_doc.LayerByNumber(m_entry) : nullptr;
  if (layer == nullptr) {
    m_preview->Clear();
    return;
  }
  m_preview->SetPanes(m_previewRenderer.Render(m_doc, *layer));
  ++m_previewDrawings;
}

}  // namespace app
