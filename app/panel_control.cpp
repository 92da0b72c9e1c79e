#include "app/panel_control.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "app/control_texts.h"
#include "app/curve_selector.h"
#include "app/language_table.h"
#include "app/panel_context.h"
#include "core/document.h"
#include "core/primitive_table.h"

namespace app {

namespace {

using K = ControlKind;

constexpr int kNumberWidth = 72;

QPixmap Swatch(const QColor& colour) {
  QPixmap pixmap(28, 14);
  pixmap.fill(colour);
  QPainter p(&pixmap);
  p.setPen(Qt::black);
  p.drawRect(0, 0, pixmap.width() - 1, pixmap.height() - 1);
  return pixmap;
}

int ClampedIndex(int value, int count) {
  return count <= 0 ? -1 : std::clamp(value, 0, count - 1);
}

// A line edit with a button beside it, in one container.
QWidget* WithButton(QWidget* parent, QLineEdit*& edit, QPushButton*& button, const QString& buttonText) {
  auto* box = new QWidget(parent);
  auto* h = new QHBoxLayout(box);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(2);
  edit = new QLineEdit(box);
  button = new QPushButton(buttonText, box);
  button->setAutoDefault(false);
  h->addWidget(edit, 1);
  h->addWidget(button);
  return box;
}

}  // namespace

PanelControl::PanelControl(const PanelRow& row, PanelContext& context, QWidget* parent)
    : QObject(parent), m_row(row), m_context(context) {
  Build(parent);
  m_field->setObjectName(row.ControlName());
}

bool PanelControl::LabelsItself() const {
  return m_row.kind == K::kCheck || m_row.kind == K::kRadio;
}

void PanelControl::Build(QWidget* parent) {
  const QString label = m_row.Label(m_context.Language());
  switch (m_row.kind) {
    case K::kInt: {
      auto* spin = new QSpinBox(parent);
      spin->setLocale(QLocale::c());
      spin->setRange(static_cast<int>(m_row.lo), static_cast<int>(m_row.hi));
      spin->setKeyboardTracking(false);
      spin->setMinimumWidth(kNumberWidth);
      connect(spin, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) { CommitInt(v); });
      InstallGestureFilter(spin);
      m_field = m_input = spin;
      break;
    }
    case K::kFloat: {
      auto* spin = new QDoubleSpinBox(parent);
      spin->setLocale(QLocale::c());
      spin->setDecimals(2);
      spin->setRange(m_row.lo, m_row.hi);
      spin->setKeyboardTracking(false);
      spin->setMinimumWidth(kNumberWidth);
      connect(spin, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
              [this](double v) { CommitFloat(v); });
      InstallGestureFilter(spin);
      m_field = m_input = spin;
      break;
    }
    case K::kCheck: {
      auto* check = new QCheckBox(label, parent);
      connect(check, &QCheckBox::clicked, this, [this](bool on) { CommitInt(on ? 1 : 0); });
      m_field = m_input = check;
      break;
    }
    case K::kRadio: {
      auto* radio = new QRadioButton(label, parent);
      // The document decides which button of the choice is on (see Load).
      radio->setAutoExclusive(false);
      connect(radio, &QRadioButton::clicked, this, [this] { CommitInt(m_row.choice); });
      m_field = m_input = radio;
      break;
    }
    case K::kChoice:
    case K::kPrimitive:
    case K::kTexture: {
      auto* combo = new QComboBox(parent);
      if (m_row.kind == K::kChoice) {
        for (const char* c : m_row.choices) combo->addItem(QString::fromUtf8(c));
      } else if (m_row.kind == K::kPrimitive) {
        for (int t = 0; t < core::kPrimitiveCount; ++t) combo->addItem(core::PrimitiveName(t));
      }
      connect(combo, qOverload<int>(&QComboBox::activated), this, [this, combo](int index) {
        CommitInt(m_row.kind == K::kTexture ? combo->itemData(index).toInt() : index);
      });
      m_field = m_input = combo;
      break;
    }
    case K::kFont: {
      auto* combo = new QComboBox(parent);
      combo->setEditable(true);
      combo->setInsertPolicy(QComboBox::NoInsert);
      combo->addItems(m_context.Fonts());
      combo->lineEdit()->setMaxLength(core::kFontNameCapacity - 1);
      connect(combo, qOverload<int>(&QComboBox::activated), this,
              [this, combo](int index) { CommitText(combo->itemText(index)); });
      connect(combo->lineEdit(), &QLineEdit::editingFinished, this,
              [this, combo] { CommitText(combo->currentText()); });
      m_field = m_input = combo;
      break;
    }
    case K::kLine: {
      auto* edit = new QLineEdit(parent);
      if (m_row.layerField != nullptr) edit->setMaxLength(m_row.layerField->capacity - 1);
      connect(edit, &QLineEdit::editingFinished, this, [this, edit] { CommitText(edit->text()); });
      m_field = m_input = edit;
      break;
    }
    case K::kFile:
    case K::kShape: {
      QLineEdit* edit = nullptr;
      const bool shape = m_row.kind == K::kShape;
      const QString buttonText =
          shape ? m_context.Language().ById(QStringLiteral("Controls"), label::kPrimShapeEdit)  // "Edit"
          : m_row.prefsField != nullptr
              ? m_context.Language().ById(QStringLiteral("Controls"), label::kPrefBgFileSet)  // "Set..."
              : QStringLiteral("...");
      m_field = WithButton(parent, edit, m_button, buttonText);
      edit->setMaxLength((shape ? core::kPrimShapeCapacity : core::kPathCapacity) - 1);
      m_input = edit;
      connect(edit, &QLineEdit::editingFinished, this, [this, edit] { CommitText(edit->text()); });
      if (shape) {
        connect(m_button, &QPushButton::clicked, this, [this] {
          if (m_context.Services().openShapeEditor)
            m_context.Services().openShapeEditor(m_context.LayerNumber());
        });
      } else {
        connect(m_button, &QPushButton::clicked, this, [this, edit] {
          if (!m_context.Services().choosePicture) return;
          const QString path = m_context.Services().choosePicture(edit->text());
          if (!path.isEmpty()) CommitPicture(path);
        });
      }
      break;
    }
    case K::kColour: {
      m_button = new QPushButton(parent);
      m_button->setAutoDefault(false);
      m_button->setIconSize(QSize(28, 14));
      connect(m_button, &QPushButton::clicked, this, [this] {
        if (!m_context.Services().openColourPicker) return;
        m_context.Services().openColourPicker(
            m_row.prefsField != nullptr ? tool_windows::ColourTarget::Background()
                                        : tool_windows::ColourTarget::LayerColour(m_context.LayerNumber()));
      });
      m_field = m_input = m_button;
      break;
    }
    case K::kCurve: {
      auto* curve = new CurveSelector(parent);
      connect(curve, &CurveSelector::chosen, this, [this](int c) { CommitInt(c); });
      m_field = m_input = curve;
      break;
    }
    default:
      m_field = m_input = new QWidget(parent);
      break;
  }
}

void PanelControl::Load() {
  const std::optional<core::ResolvedParam> param = m_context.Bind(m_row);
  if (!param) return;
  const core::FieldRef& f = param->field;
  const QSignalBlocker block(m_input);
  switch (m_row.kind) {
    case K::kInt:
      if (f.i) static_cast<QSpinBox*>(m_input)->setValue(*f.i);
      break;
    case K::kFloat:
      if (f.f) static_cast<QDoubleSpinBox*>(m_input)->setValue(*f.f);
      break;
    case K::kCheck:
      if (f.i) static_cast<QCheckBox*>(m_input)->setChecked(*f.i != 0);
      break;
    case K::kRadio:
      if (f.i) static_cast<QRadioButton*>(m_input)->setChecked(*f.i == m_row.choice);
      break;
    case K::kChoice:
    case K::kPrimitive: {
      auto* combo = static_cast<QComboBox*>(m_input);
      if (f.i) combo->setCurrentIndex(ClampedIndex(*f.i, combo->count()));
      break;
    }
    case K::kTexture: {
      auto* combo = static_cast<QComboBox*>(m_input);
      combo->clear();
      const core::Layer* layer = m_context.Doc().LayerByNumber(m_context.LayerNumber());
      // The layer's own texture, kept in the document, comes first, under its name: a
      // design saved with "Carbon" reads back with the texture in the document, and the
      // list shows "Carbon" as before (the library's entry of that name is left out).
      QString own;
      if (layer != nullptr && (layer->EmbeddedTexture || layer->TextureIndex < 0)) {
        own = layer->EmbeddedTexture ? layer->EmbeddedTexture->Name : QString();
        combo->addItem(own.isEmpty() ? QStringLiteral("(none)") : own, -1);
      }
      if (const auto& textures = m_context.Doc().textures)
        for (int i = 0; i < static_cast<int>(textures->size()); ++i) {
          const QString& name = (*textures)[static_cast<size_t>(i)]->Name;
          if (own.isEmpty() || name.compare(own, Qt::CaseInsensitive) != 0) combo->addItem(name, i);
        }
      if (f.i) combo->setCurrentIndex(combo->findData(*f.i));
      break;
    }
    case K::kFont: {
      auto* combo = static_cast<QComboBox*>(m_input);
      if (f.text && combo->currentText() != *f.text) combo->setEditText(*f.text);
      break;
    }
    case K::kLine:
    case K::kFile:
    case K::kShape: {
      auto* edit = static_cast<QLineEdit*>(m_input);
      if (f.text && edit->text() != *f.text) edit->setText(*f.text);
      break;
    }
    case K::kColour:
      if (f.i && f.g && f.b)
        m_button->setIcon(
            Swatch(QColor(std::clamp(*f.i, 0, 255), std::clamp(*f.g, 0, 255), std::clamp(*f.b, 0, 255))));
      break;
    case K::kCurve:
      if (f.i) static_cast<CurveSelector*>(m_input)->SetCurve(*f.i);
      break;
    default:
      break;
  }
}

bool PanelControl::CommitInt(int value) {
  const bool changed = m_context.Commit(m_row, core::IntValue(value));
  AfterCommit();
  return changed;
}

bool PanelControl::CommitFloat(double value) {
  const bool changed = m_context.Commit(m_row, core::FloatValue(static_cast<float>(value)));
  AfterCommit();
  return changed;
}

bool PanelControl::CommitText(const QString& text) {
  const bool changed = m_context.Commit(m_row, core::TextValue(text));
  AfterCommit();
  return changed;
}

void PanelControl::CommitPicture(const QString& path) {
  static_cast<QLineEdit*>(m_input)->setText(path);
  CommitText(path);
}

// The control shows what the document holds now: a refused or unchanged value, and a
// radio button clicked again, show the stored value.
void PanelControl::AfterCommit() {
  Load();
}

void PanelControl::InstallGestureFilter(QWidget* widget) {
  widget->installEventFilter(this);
}

bool PanelControl::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = static_cast<QWidget*>(watched);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      // An arrow held down steps the value many times: one undo step for all of them.
      m_context.BeginGesture();
      break;
    case QEvent::MouseButtonRelease:
    case QEvent::FocusOut:
    case QEvent::Hide:
      m_context.EndGesture();
      break;
    case QEvent::Wheel:
      // The wheel scrolls the panel unless the field has the focus.
      if (!widget->hasFocus()) {
        event->ignore();
        return true;
      }
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace app
