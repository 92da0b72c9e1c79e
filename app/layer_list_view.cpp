#include "app/layer_list_view.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/language_table.h"
#include "app/layer_icons.h"
#include "app/menu_commands.h"
#include "core/document.h"

namespace app {

LayerRows::LayerRows(core::Document& doc, const LanguageTable& language, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_language(language) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(false);
  // A click takes the keyboard: Del, Ctrl+C and the others then act on the layers.
  setFocusPolicy(Qt::ClickFocus);
}

QSize LayerRows::sizeHint() const {
  return QSize(140, (m_doc.LayerCount() + 1) * kLayerRowHeight);
}

void LayerRows::Refresh() {
  const int height = (m_doc.LayerCount() + 1) * kLayerRowHeight;
  if (minimumHeight() != height) {
    setMinimumHeight(height);
    updateGeometry();
  }
  update();
}

QString LayerRows::RowText(int entry) const {
  if (entry == 0)
    return m_language.Text(QStringLiteral("Controls"), QStringLiteral("Preference"),
                           QStringLiteral("Preference"));
  const core::Layer* layer = m_doc.LayerAt(entry - 1);
  if (layer == nullptr) return QString();
  if (layer->Name.isEmpty()) return QStringLiteral("Layer:%1").arg(entry);
  return QStringLiteral("%1:%2").arg(layer->Name).arg(entry);
}

void LayerRows::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPalette& pal = palette();
  p.fillRect(rect(), pal.base());
  const int count = m_doc.LayerCount();
  for (int entry = 0; entry <= count; ++entry) {
    const QRect row(0, entry * kLayerRowHeight, width(), kLayerRowHeight);
    const bool selected = entry == m_doc.currentLayer;
    if (selected) p.fillRect(row, pal.highlight());
    const QColor ink = selected ? pal.highlightedText().color() : pal.text().color();
    int textLeft = 6;
    if (entry > 0) {
      const int index = entry - 1;
      DrawVisibleMark(p, QRect(0, row.top(), kVisibleZoneEnd, kLayerRowHeight), m_doc.Visible(index) != 0,
                      ink);
      DrawSoloMark(p, QRect(kVisibleZoneEnd, row.top(), kSoloZoneEnd - kVisibleZoneEnd, kLayerRowHeight),
                   m_doc.layers[static_cast<size_t>(index)]->VisibleSolo != 0, ink);
      textLeft = kSoloZoneEnd + 4;
    }
    p.setPen(ink);
    p.drawText(row.adjusted(textLeft, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, RowText(entry));
    p.setPen(pal.mid().color());
    p.drawLine(row.bottomLeft(), row.bottomRight());
  }
  if (m_dragY >= 0) {
    const int gap = std::clamp((m_dragY + kLayerRowHeight / 2) / kLayerRowHeight, 1, count + 1);
    p.setPen(QPen(pal.highlight().color(), 2));
    p.drawLine(0, gap * kLayerRowHeight, width(), gap * kLayerRowHeight);
  }
}

void LayerRows::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  m_pressed = true;
  m_press = event->position().toPoint();
}

void LayerRows::mouseMoveEvent(QMouseEvent* event) {
  if (!m_pressed) return;
  const int y = event->position().toPoint().y();
  const int pressed = EntryAt(m_press.y(), m_doc.LayerCount());
  const bool dragging = pressed > 0 && EntryAt(y, m_doc.LayerCount()) != pressed;
  const int dragY = dragging ? y : -1;
  if (dragY != m_dragY) {
    m_dragY = dragY;
    update();
  }
}

void LayerRows::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !m_pressed) return;
  m_pressed = false;
  m_dragY = -1;
  update();
  const LayerListGesture g =
      ClassifyLayerListGesture(m_press.x(), m_press.y(), event->position().toPoint().y(), m_doc.LayerCount());
  if (g.kind != LayerListGesture::kNone) emit gesture(g);
}

void LayerRows::contextMenuEvent(QContextMenuEvent* event) {
  emit contextMenuAt(event->globalPos(), EntryAt(event->pos().y(), m_doc.LayerCount()));
  event->accept();
}

LayerListPanel::LayerListPanel(core::Document& doc, const LanguageTable& language, QWidget* parent)
    : QWidget(parent), m_doc(doc) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  m_scroll = new QScrollArea(this);
  m_scroll->setFrameShape(QFrame::NoFrame);
  m_scroll->setWidgetResizable(true);
  m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_rows = new LayerRows(doc, language, m_scroll);
  m_scroll->setWidget(m_rows);
  layout->addWidget(m_scroll, 1);

  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(2, 0, 2, 2);
  buttons->setSpacing(2);
  struct Button {
    ToolIcon icon;
    const char* tipKey;
    const char* tip;
    int command;
  };
  const Button table[] = {
      {ToolIcon::kAdd, "AddLayer", "Add Layer", kCmdAddLayer},
      {ToolIcon::kDuplicate, "DupLayer", "Duplicate Layer", kCmdDuplicateLayer},
      {ToolIcon::kDelete, "DelLayer", "Delete Layer", kCmdDeleteLayer},
      {ToolIcon::kMoveBackground, "MoveBg", "Move Layer To Background", kCmdLayerDown},
      {ToolIcon::kMoveForeground, "MoveFg", "Move Layer to Foreground", kCmdLayerUp},
  };
  for (const Button& b : table) {
    auto* button = new QToolButton(this);
    button->setAutoRaise(true);
    button->setIcon(MakeToolIcon(b.icon, palette().buttonText().color()));
    const QString tip =
        language.Text(QStringLiteral("ToolTip"), QString::fromLatin1(b.tipKey), QString::fromLatin1(b.tip));
    button->setToolTip(tip);
    button->setObjectName(QString::fromLatin1(b.tipKey));
    const int command = b.command;
    connect(button, &QToolButton::clicked, this, [this, command] { emit this->command(command); });
    buttons->addWidget(button);
  }
  buttons->addStretch(1);
  layout->addLayout(buttons);
  m_changes = m_doc.Changes().Subscribe([this](const core::Change& c) { OnChange(c); });
}

void LayerListPanel::OnChange(const core::Change& change) {
  using K = core::ChangeKind;
  switch (change.kind) {
    case K::kLayer:
      // Rows show the name, the marks and the type's icon.
      if (change.group == core::FieldGroup::kAll || change.group == core::FieldGroup::kName ||
          change.group == core::FieldGroup::kVisibility || change.group == core::FieldGroup::kPrimitive)
        Refresh();
      break;
    case K::kSelection:
      Refresh();
      ShowEntry(m_doc.currentLayer);
      break;
    case K::kLayerArray:
    case K::kStyles:  // the visible marks are the current style's
      Refresh();
      break;
    default:
      break;
  }
}

void LayerListPanel::Refresh() {
  m_rows->Refresh();
}

void LayerListPanel::ShowEntry(int entry) {
  m_scroll->ensureVisible(0, entry * kLayerRowHeight + kLayerRowHeight / 2, 0, kLayerRowHeight);
}

}  // namespace app
