#include "app/layer_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace app {

void DrawVisibleMark(QPainter& p, const QRect& box, bool on, const QColor& colour) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QColor c = colour;
  if (!on) c.setAlphaF(0.25);
  const QRectF r = QRectF(box).adjusted(2.5, 5.5, -2.5, -5.5);
  QPainterPath eye;
  eye.moveTo(r.left(), r.center().y());
  eye.quadTo(r.center().x(), r.top() - r.height() * 0.6, r.right(), r.center().y());
  eye.quadTo(r.center().x(), r.bottom() + r.height() * 0.6, r.left(), r.center().y());
  p.setPen(QPen(c, 1.2));
  p.setBrush(Qt::NoBrush);
  p.drawPath(eye);
  if (on) {
    p.setBrush(c);
    p.drawEllipse(r.center(), r.height() * 0.32, r.height() * 0.32);
  }
  p.restore();
}

void DrawSoloMark(QPainter& p, const QRect& box, bool on, const QColor& colour) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QColor c = colour;
  if (!on) c.setAlphaF(0.25);
  const QRectF r = QRectF(box).adjusted(1.5, 5.5, -1.5, -5.5);
  p.setPen(QPen(c, 1.0));
  p.setBrush(on ? QBrush(c) : QBrush(Qt::NoBrush));
  p.drawRoundedRect(r, 2.5, 2.5);
  QFont f = p.font();
  f.setPixelSize(static_cast<int>(r.height()) - 1);
  f.setBold(true);
  p.setFont(f);
  p.setPen(on ? QColor(Qt::white) : c);
  p.drawText(r, Qt::AlignCenter, QStringLiteral("S"));
  p.restore();
}

QIcon MakeToolIcon(ToolIcon which, const QColor& colour) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  switch (which) {
    case ToolIcon::kAdd:
      p.drawLine(QPointF(8, 3), QPointF(8, 13));
      p.drawLine(QPointF(3, 8), QPointF(13, 8));
      break;
    case ToolIcon::kDuplicate:
      p.drawRect(QRectF(2.5, 2.5, 8, 8));
      p.drawRect(QRectF(5.5, 5.5, 8, 8));
      break;
    case ToolIcon::kDelete:
      p.drawLine(QPointF(4, 4), QPointF(12, 12));
      p.drawLine(QPointF(12, 4), QPointF(4, 12));
      break;
    case ToolIcon::kMoveBackground:
    case ToolIcon::kMoveForeground: {
      // The list shows the background layer at the top: toward the background is up.
      const bool up = which == ToolIcon::kMoveBackground;
      const qreal tip = up ? 3 : 13;
      const qreal base = 8;
      p.drawLine(QPointF(8, 3), QPointF(8, 13));
      p.drawLine(QPointF(8, tip), QPointF(4, base));
      p.drawLine(QPointF(8, tip), QPointF(12, base));
      break;
    }
  }
  p.end();
  return QIcon(pm);
}

}  // namespace app
