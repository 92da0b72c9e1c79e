#include "app/drag_handle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "app/language_table.h"
#include "app/panel_context.h"
#include "core/document.h"
#include "core/field_table.h"

namespace app {

DragHandle::DragHandle(PanelContext& context, QWidget* parent) : QWidget(parent), m_context(context) {
  setFixedSize(sizeHint());
  setCursor(Qt::SizeAllCursor);
  setToolTip(context.Language().Text(QStringLiteral("ToolTip"), QStringLiteral("DragIcon"),
                                     QStringLiteral("Drag:Move / Ctrl+Drag:Animate")));
}

void DragHandle::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink = isEnabled() ? palette().color(QPalette::WindowText) : palette().color(QPalette::Mid);
  p.setPen(QPen(ink, 1.2));
  const QPointF c(width() / 2.0, height() / 2.0);
  const double r = std::min(width(), height()) / 2.0 - 1.5;
  p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
  p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
  // Arrow heads on the four ends.
  const double a = 3.0;
  p.setBrush(ink);
  for (const QPointF& d : {QPointF(1, 0), QPointF(-1, 0), QPointF(0, 1), QPointF(0, -1)}) {
    const QPointF tip = c + d * r;
    const QPointF back = tip - d * a;
    const QPointF side(d.y() * a, d.x() * a);
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(back + side);
    head.lineTo(back - side);
    head.closeSubpath();
    p.drawPath(head);
  }
}

void DragHandle::mousePressEvent(QMouseEvent* event) {
  const core::Layer* layer = m_context.Doc().LayerByNumber(m_context.LayerNumber());
  if (event->button() != Qt::LeftButton || layer == nullptr) return;
  m_dragging = true;
  m_toOnly = (event->modifiers() & Qt::ControlModifier) != 0;
  m_pressedAt = event->globalPosition().toPoint();
  m_start = {layer->LayerOffsetX.v1, layer->LayerOffsetY.v1, layer->LayerOffsetX.v2, layer->LayerOffsetY.v2};
  m_context.BeginGesture();
  event->accept();
}

void DragHandle::mouseMoveEvent(QMouseEvent* event) {
  if (!m_dragging) return;
  const core::Prefs& prefs = m_context.Doc().prefs;
  const int zoom = m_context.Services().viewZoom ? m_context.Services().viewZoom() : 8;
  Apply(DraggedOffsets(m_start, event->globalPosition().toPoint() - m_pressedAt, prefs.OutputSizeX(),
                       prefs.OutputSizeY(), zoom, m_toOnly));
}

void DragHandle::mouseReleaseEvent(QMouseEvent* event) {
  if (!m_dragging || event->button() != Qt::LeftButton) return;
  m_dragging = false;
  m_context.EndGesture();
}

void DragHandle::Apply(const LayerOffsets& o) {
  auto commit = [this](const char* name, const core::ConvertedValue& v) {
    if (const core::LayerField* f = core::FindLayerField(QString::fromLatin1(name)))
      m_context.CommitLayerField(*f, v);
  };
  auto clamped = [](const char* name, float v) {
    const core::LayerField* f = core::FindLayerField(QString::fromLatin1(name));
    return core::FloatValue(f ? std::clamp(v, f->lo, f->hi) : v);
  };
  if (m_toOnly) {
    commit("AnimateLayerOffsetX", core::IntValue(1));
    commit("AnimateLayerOffsetY", core::IntValue(1));
  } else {
    commit("LayerOffsetX1", clamped("LayerOffsetX1", o.fromX));
    commit("LayerOffsetY1", clamped("LayerOffsetY1", o.fromY));
  }
  commit("LayerOffsetX2", clamped("LayerOffsetX2", o.toX));
  commit("LayerOffsetY2", clamped("LayerOffsetY2", o.toY));
}

}  // namespace app
