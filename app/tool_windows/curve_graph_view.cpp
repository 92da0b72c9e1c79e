#include "app/tool_windows/curve_graph_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace tool_windows {

CurveGraphView::CurveGraphView(core::AnimCurve& curve, QWidget* parent) : QWidget(parent), m_curve(curve) {
  setMinimumSize(128, 128);
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  setCursor(Qt::CrossCursor);
}

void CurveGraphView::paintEvent(QPaintEvent*) {
  const core::CurveGraph g = Graph();
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  const QRect area(QPoint(g.left, g.top), QPoint(g.right, g.bottom));

  p.setPen(QPen(QColor(200, 200, 200), 1, Qt::DotLine));
  for (int level : core::CurveGridLevels(m_curve.StepReso))
    p.drawLine(g.left, g.Y(level), g.right, g.Y(level));
  p.setPen(QPen(QColor(128, 128, 128), 1));
  p.drawRect(area);

  // The used points joined in order, then the curve the renderer evaluates through them
  // (which shows the steps of StepReso).
  QPolygon points;
  for (int k = 0; k < 6; ++k)
    if (k == 0 || k == 5 || m_curve.T[k] >= 0) points << QPoint(g.X(m_curve.T[k]), g.Y(m_curve.L[k]));
  p.setPen(QPen(QColor(170, 170, 170), 1));
  p.drawPolyline(points);

  const int steps = std::max(g.right - g.left, 2);
  QPainterPath evaluated;
  for (int i = 0; i <= steps; ++i) {
    const float f = core::EvaluateCurve(m_curve, i, steps + 1);
    const QPointF at(g.left + i, g.bottom + (g.top - g.bottom) * static_cast<double>(f));
    if (i == 0)
      evaluated.moveTo(at);
    else
      evaluated.lineTo(at);
  }
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(30, 90, 200), 1.5));
  p.drawPath(evaluated);
  p.setRenderHint(QPainter::Antialiasing, false);

  int k = 0;
  for (int slot = 0; slot < 6; ++slot) {
    if (!(slot == 0 || slot == 5 || m_curve.T[slot] >= 0)) continue;
    const QPoint at = points[k++];
    p.setPen(Qt::black);
    p.setBrush(slot == m_picked ? QColor(220, 40, 40) : Qt::white);
    p.drawRect(at.x() - 3, at.y() - 3, 6, 6);
  }
}

void CurveGraphView::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const QPoint at = e->position().toPoint();
  const core::AnimCurve before = m_curve;
  m_picked = core::PressCurvePoint(m_curve, Graph(), at.x(), at.y());
  if (!(m_curve == before)) emit pointsChanged();
  update();
}

void CurveGraphView::mouseMoveEvent(QMouseEvent* e) {
  if (m_picked < 0) return;
  const QPoint at = e->position().toPoint();
  const core::AnimCurve before = m_curve;
  m_picked = core::DragCurvePoint(m_curve, Graph(), m_picked, at.x(), at.y());
  if (!(m_curve == before)) emit pointsChanged();
  update();
}

void CurveGraphView::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  m_picked = -1;
  update();
}

}  // namespace tool_windows
