#include "app/panel_form.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>

#include "app/drag_handle.h"
#include "app/language_table.h"
#include "app/panel_context.h"
#include "app/panel_control.h"
#include "core/document.h"

namespace app {

namespace {

using K = ControlKind;

// Columns of a line: label, value 1 (or the control), animate, value 2, curve.
constexpr int kLabelColumn = 0;
constexpr int kFieldColumn = 1;
constexpr int kAnimateColumn = 2;
constexpr int kValue2Column = 3;
constexpr int kCurveColumn = 4;
constexpr int kColumns = 5;

QGridLayout* NewGrid() {
  auto* grid = new QGridLayout;
  grid->setContentsMargins(4, 2, 4, 2);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(2);
  grid->setColumnStretch(kColumns, 1);
  return grid;
}

QHBoxLayout* NewLineBox() {
  auto* box = new QHBoxLayout;
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(6);
  return box;
}

}  // namespace

PanelForm::PanelForm(const std::vector<PanelRow>& rows, PanelContext& context, QWidget* parent, int pairs)
    : QWidget(parent), m_context(context) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(4);
  const LanguageTable& language = context.Language();

  QWidget* host = this;
  QGridLayout* grid = nullptr;
  QHBoxLayout* lineBox = nullptr;
  int line = -1;
  bool halfUsed = false;  // with pairs: the line's first half holds a row
  auto ensureGrid = [&] {
    if (grid != nullptr) return;
    grid = NewGrid();
    outer->addLayout(grid);
    host = this;
  };
  // A new line holding a box of controls after an optional label.
  auto newLine = [&](QWidget* label) {
    ++line;
    halfUsed = false;
    lineBox = NewLineBox();
    if (label != nullptr) {
      grid->addWidget(label, line, kLabelColumn);
      grid->addLayout(lineBox, line, kFieldColumn, 1, kColumns - kFieldColumn, Qt::AlignLeft);
    } else {
      grid->addLayout(lineBox, line, kLabelColumn, 1, kColumns, Qt::AlignLeft);
    }
  };

  for (const PanelRow& row : rows) {
    const QString text = row.Label(language);
    if (row.kind == K::kGroup) {
      auto* box = new QGroupBox(text, this);
      box->setObjectName(row.ControlName());
      grid = NewGrid();
      box->setLayout(grid);
      outer->addWidget(box);
      host = box;
      line = -1;
      lineBox = nullptr;
      halfUsed = false;
      continue;
    }
    ensureGrid();
    switch (row.kind) {
      case K::kColumns:
        ++line;
        halfUsed = false;
        for (int k = 0; k < 3; ++k) {
          auto* head = new QLabel(language.ById(QStringLiteral("Controls"), row.textId + k), host);
          grid->addWidget(head, line, kFieldColumn + k, Qt::AlignHCenter);
        }
        lineBox = nullptr;
        continue;
      case K::kHeading: {
        auto* head = new QLabel(text, host);
        QFont bold = head->font();
        bold.setBold(true);
        head->setFont(bold);
        head->setObjectName(row.ControlName());
        newLine(nullptr);
        lineBox->addWidget(head);
        continue;
      }
      case K::kApply:
        m_apply = new QPushButton(text, host);
        m_apply->setObjectName(row.ControlName());
        m_apply->setAutoDefault(false);
        if (!row.sameLine || lineBox == nullptr) newLine(nullptr);
        lineBox->addWidget(m_apply);
        continue;
      case K::kDragHandle:
        m_handle = new DragHandle(context, host);
        m_handle->setObjectName(row.ControlName());
        if (!row.sameLine || lineBox == nullptr) newLine(nullptr);
        lineBox->addWidget(m_handle);
        continue;
      default:
        break;
    }
    if (!row.IsValue()) continue;

    auto* control = new PanelControl(row, context, host);
    m_controls.push_back(control);
    QWidget* field = control->Field();
    switch (row.Role()) {
      case core::AnimRole::kValue1:
        ++line;
        halfUsed = false;
        grid->addWidget(new QLabel(text, host), line, kLabelColumn);
        grid->addWidget(field, line, kFieldColumn);
        lineBox = nullptr;
        continue;
      case core::AnimRole::kAnimate:
        grid->addWidget(field, line, kAnimateColumn, Qt::AlignHCenter);
        continue;
      case core::AnimRole::kValue2:
        grid->addWidget(field, line, kValue2Column);
        continue;
      case core::AnimRole::kCurve:
        grid->addWidget(field, line, kCurveColumn);
        continue;
      default:
        break;
    }
    const bool labelled = !control->LabelsItself() && !text.isEmpty();
    if (row.sameLine && lineBox != nullptr) {
      if (labelled) lineBox->addWidget(new QLabel(text, host));
      lineBox->addWidget(field);
      continue;
    }
    const bool wide =
        row.kind == K::kLine || row.kind == K::kFile || row.kind == K::kShape || row.kind == K::kFont;
    if (wide) field->setMinimumWidth(220);
    if (pairs > 1 && labelled && !wide) {
      const bool second = halfUsed;
      if (!second) ++line;
      const int column = second ? kValue2Column - 1 : kLabelColumn;
      grid->addWidget(new QLabel(text, host), line, column);
      lineBox = NewLineBox();
      grid->addLayout(lineBox, line, column + 1, Qt::AlignLeft);
      lineBox->addWidget(field);
      halfUsed = !second;
      continue;
    }
    newLine(labelled ? new QLabel(text, host) : nullptr);
    lineBox->addWidget(field);
  }
  outer->addStretch(1);
}

void PanelForm::Load() {
  for (PanelControl* c : m_controls) c->Load();
  if (m_handle != nullptr) m_handle->setEnabled(m_context.LayerNumber() > 0);
  // With XY Separate off the vertical zoom follows the horizontal one: its row says so.
  core::Layer* layer = m_context.Doc().LayerByNumber(m_context.LayerNumber());
  const bool separate = layer != nullptr && layer->ZoomXYSepa != 0;
  for (PanelControl* c : m_controls) {
    const core::LayerField* f = c->Row().layerField;
    if (f == nullptr || f->group == nullptr || std::strcmp(f->group, "ZoomY") != 0) continue;
    c->Field()->setEnabled(separate);
    c->Field()->setToolTip(separate ? QString() : QStringLiteral("Follows X(%) while XY Separate is off"));
    // The values shown are those the layer is drawn with: X's.
    auto* number = qobject_cast<QDoubleSpinBox*>(c->Input());
    if (!separate && layer != nullptr && number != nullptr && f->floatOf != nullptr) {
      const QString x = QString::fromLatin1(f->name).replace(QStringLiteral("ZoomY"), QStringLiteral("Zoom"));
      if (const core::LayerField* xf = core::FindLayerField(x); xf != nullptr && xf->floatOf != nullptr) {
        const QSignalBlocker block(number);
        number->setValue(*xf->floatOf(*layer));
      }
    }
  }
}

PanelControl* PanelForm::Control(const QString& name) const {
  for (PanelControl* c : m_controls)
    if (c->Row().ControlName() == name) return c;
  return nullptr;
}

}  // namespace app
