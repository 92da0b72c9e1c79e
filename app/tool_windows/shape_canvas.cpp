#include "app/tool_windows/shape_canvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>

namespace tool_windows {

namespace {

QPainterPath OutlinePath(const render::ShapePath& path) {
  QPainterPath out;
  out.setFillRule(Qt::OddEvenFill);  // as the renderer fills it
  for (const render::ShapeFigure& figure : render::BuildOutline(path)) {
    out.moveTo(figure.startX, figure.startY);
    for (const render::ShapeSegment& s : figure.segments) out.cubicTo(s.c1x, s.c1y, s.c2x, s.c2y, s.x1, s.y1);
    if (path.Closed) out.closeSubpath();
  }
  return out;
}

}  // namespace

ShapeCanvas::ShapeCanvas(const ShapeScene& scene, QWidget* parent) : QWidget(parent), m_scene(scene) {
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(200, 200);
  setMouseTracking(false);
}

void ShapeCanvas::ZoomAt(const QPointF& pixel, double factor) {
  const double scale = std::clamp(m_scale * factor, 1.0 / 8, 32.0);
  const QPointF units = PixelsToUnits(pixel);
  m_scale = scale;
  m_origin = pixel - units * m_scale;
  m_fitted = false;
  update();
}

void ShapeCanvas::Pan(const QPointF& pixels) {
  m_origin += pixels;
  m_fitted = false;
  update();
}

void ShapeCanvas::Fit() {
  const double side = std::max(std::min(width(), height()) - 16, 16);
  m_scale = side / kUnits;
  m_origin = QPointF(width() / 2.0, height() / 2.0) - QPointF(kUnits / 2.0, kUnits / 2.0) * m_scale;
  m_fitted = true;
  update();
}

void ShapeCanvas::SetView(double scale, const QPointF& origin) {
  m_scale = std::clamp(scale, 1.0 / 8, 32.0);
  m_origin = origin;
  m_fitted = false;
  update();
}

void ShapeCanvas::resizeEvent(QResizeEvent*) {
  if (m_fitted) Fit();
}

void ShapeCanvas::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(160, 160, 160));
  p.save();
  p.translate(m_origin);
  p.scale(m_scale, m_scale);
  const double pixel = 1.0 / m_scale;  // one screen pixel in units

  p.fillRect(QRectF(0, 0, kUnits, kUnits), Qt::white);
  if (m_scene.gridVisible && m_scene.gridSize > 0 && m_scene.gridSize * m_scale >= 3) {
    p.setPen(QPen(QColor(225, 225, 225), pixel));
    for (int v = m_scene.gridSize; v < kUnits; v += m_scene.gridSize) {
      p.drawLine(QPointF(v, 0), QPointF(v, kUnits));
      p.drawLine(QPointF(0, v), QPointF(kUnits, v));
    }
  }
  p.setPen(QPen(QColor(90, 90, 90), pixel));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(128, 128, 256, 256));

  const render::ShapePath* path = m_scene.path;
  if (path && path->NodeCount > 0) {
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath outline = OutlinePath(*path);
    QColor shade = m_scene.colour;
    shade.setAlpha(150);
    if (m_scene.fill) {
      p.fillPath(outline, shade);
    } else {
      p.strokePath(outline, QPen(shade, std::max<double>(m_scene.strokeWidth, pixel), Qt::SolidLine,
                                 Qt::RoundCap, Qt::RoundJoin));
    }
    p.strokePath(outline, QPen(Qt::black, pixel));

    const int count = std::min(path->NodeCount, render::kShapeNodeSlots);
    const double r = 3 * pixel;
    for (int i = 0; i < count; ++i) {
      const render::ShapeNode& n = path->Nodes[static_cast<size_t>(i)];
      const bool current = i == path->Current;
      p.setPen(QPen(Qt::black, pixel));
      p.setBrush(current ? QColor(220, 40, 40) : Qt::white);
      if (n.StartsFigure || i == 0)
        p.drawPolygon(QPolygonF(
            {{n.X, n.Y - r * 1.4}, {n.X + r * 1.4, n.Y}, {n.X, n.Y + r * 1.4}, {n.X - r * 1.4, n.Y}}));
      else
        p.drawRect(QRectF(n.X - r, n.Y - r, 2 * r, 2 * r));
      if (!current) continue;
      p.setPen(QPen(QColor(30, 90, 200), pixel));
      p.setBrush(QColor(30, 90, 200));
      for (const QPointF& handle : {QPointF(n.InX, n.InY), QPointF(n.OutX, n.OutY)}) {
        if (handle == QPointF(n.X, n.Y)) continue;
        p.drawLine(QPointF(n.X, n.Y), handle);
        p.drawEllipse(handle, r, r);
      }
    }
  }
  p.restore();
}

void ShapeCanvas::mousePressEvent(QMouseEvent* e) {
  setFocus(Qt::MouseFocusReason);
  if (e->button() == Qt::LeftButton && !m_panning && !m_editing) {
    m_editing = true;
    emit pressed(PixelsToUnits(e->position()), e->modifiers());
  } else if ((e->button() == Qt::MiddleButton || e->button() == Qt::RightButton) && !m_editing) {
    m_panning = true;
    m_panFrom = e->position();
  }
}

void ShapeCanvas::mouseMoveEvent(QMouseEvent* e) {
  if (m_editing) emit moved(PixelsToUnits(e->position()));
  if (m_panning) {
    Pan(e->position() - m_panFrom);
    m_panFrom = e->position();
  }
}

void ShapeCanvas::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && m_editing) {
    m_editing = false;
    emit released();
  } else if (e->button() == Qt::MiddleButton || e->button() == Qt::RightButton) {
    m_panning = false;
  }
}

void ShapeCanvas::wheelEvent(QWheelEvent* e) {
  const QPoint delta = e->angleDelta();
  if (e->modifiers() & Qt::ControlModifier) {
    ZoomAt(e->position(), delta.y() > 0 ? 1.25 : delta.y() < 0 ? 0.8 : 1.0);
  } else if (e->modifiers() & Qt::ShiftModifier) {
    Pan(QPointF(delta.y() / 4.0, 0));
  } else {
    Pan(QPointF(delta.x() / 4.0, delta.y() / 4.0));
  }
  e->accept();
}

void ShapeCanvas::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace) {
    emit deletePressed();
    return;
  }
  QWidget::keyPressEvent(e);
}

}  // namespace tool_windows
