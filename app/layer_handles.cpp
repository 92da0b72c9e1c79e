#include "app/layer_handles.h"

#include <QLineF>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "core/document.h"
#include "core/field_table.h"
#include "core/layer.h"
#include "core/primitive_table.h"

namespace app {

namespace {

constexpr double kDegrees = 3.14159265358979323846 / 180.0;

// The rotate(a) of the layout matrix: (x cos a + y sin a, -x sin a + y cos a). With y
// growing downward it turns counter-clockwise; its inverse turns clockwise.
QPointF Turn(QPointF v, double degrees) {
  const double a = degrees * kDegrees;
  const double c = std::cos(a), s = std::sin(a);
  return {v.x() * c + v.y() * s, -v.x() * s + v.y() * c};
}

QPointF Centre(const LayoutPose& p) {
  return {p.sourceWidth * 0.5, p.sourceHeight * 0.5};
}
QPointF Pivot(const LayoutPose& p) {
  return {(p.pivotX + 50.0) * 0.01 * p.sourceWidth, (50.0 - p.pivotY) * 0.01 * p.sourceHeight};
}
QPointF OffsetVector(const LayoutPose& p) {
  return {p.offsetX * 0.01 * p.sourceWidth, -p.offsetY * 0.01 * p.sourceHeight};
}

// Source position (after the rotation about the pivot) to frame position, and back.
QPointF Place(const LayoutPose& p, QPointF q) {
  if (p.fit) {
    return {p.sourceWidth > 0 ? q.x() * p.frameWidth / p.sourceWidth : 0,
            p.sourceHeight > 0 ? q.y() * p.frameHeight / p.sourceHeight : 0};
  }
  return q - QPointF((p.sourceWidth - p.frameWidth) * 0.5, (p.sourceHeight - p.frameHeight) * 0.5);
}
QPointF Unplace(const LayoutPose& p, QPointF d) {
  if (p.fit) {
    return {p.frameWidth > 0 ? d.x() * p.sourceWidth / p.frameWidth : 0,
            p.frameHeight > 0 ? d.y() * p.sourceHeight / p.frameHeight : 0};
  }
  return d + QPointF((p.sourceWidth - p.frameWidth) * 0.5, (p.sourceHeight - p.frameHeight) * 0.5);
}

QPointF ToView(const ViewPlacement& v, QPointF frame) {
  return v.origin + frame * v.scale;
}
QPointF FromView(const ViewPlacement& v, QPointF view) {
  return v.scale > 0 ? (view - v.origin) / v.scale : QPointF();
}

// A source point through the whole layout, to the frame.
QPointF Forward(const LayoutPose& p, QPointF q) {
  const QPointF c = Centre(p);
  QPointF v((q.x() - c.x()) * p.zoomX * 0.01, (q.y() - c.y()) * (p.separate ? p.zoomY : p.zoomX) * 0.01);
  if (p.keepDir) v = Turn(v, p.angle);
  const QPointF moved = c + v + OffsetVector(p);
  const QPointF pivot = Pivot(p);
  return Place(p, pivot + Turn(moved - pivot, -p.angle));
}

// A frame point back to the source space before the rotation about the pivot.
QPointF Unrotated(const LayoutPose& p, QPointF frame) {
  const QPointF pivot = Pivot(p);
  return pivot + Turn(Unplace(p, frame) - pivot, p.angle);
}

// A frame point back to the layer's zoomed coordinates about its centre.
QPointF Local(const LayoutPose& p, QPointF frame) {
  QPointF v = Unrotated(p, frame) - OffsetVector(p) - Centre(p);
  if (p.keepDir) v = Turn(v, -p.angle);
  return v;
}

// The box point of a zoom handle, as signs from the centre (-1, 0, 1).
QPointF ZoomSigns(Handle h) {
  switch (h) {
    case Handle::kZoomLeft:
      return {-1, 0};
    case Handle::kZoomRight:
      return {1, 0};
    case Handle::kZoomTop:
      return {0, -1};
    case Handle::kZoomBottom:
      return {0, 1};
    case Handle::kZoomTopLeft:
      return {-1, -1};
    case Handle::kZoomTopRight:
      return {1, -1};
    case Handle::kZoomBottomLeft:
      return {-1, 1};
    case Handle::kZoomBottomRight:
      return {1, 1};
    default:
      return {0, 0};
  }
}

bool IsZoom(Handle h) {
  return h >= Handle::kZoomLeft && h <= Handle::kZoomBottomRight;
}

// The angle handle's distance from the pivot, in view pixels.
constexpr double kAngleReach = 48;

float Clamped(const char* field, float v) {
  const core::LayerField* f = core::FindLayerField(QString::fromLatin1(field));
  return f != nullptr ? std::clamp(v, f->lo, f->hi) : v;
}

HandleEdit Float(const char* field, float v) {
  return {field, core::FloatValue(Clamped(field, v))};
}
HandleEdit On(const char* field) {
  return {field, core::IntValue(1)};
}

// Degrees of the direction from `from` to `to`, 0 up and clockwise positive.
double Direction(QPointF from, QPointF to) {
  return std::atan2(to.x() - from.x(), -(to.y() - from.y())) / kDegrees;
}

QString Number(float v) {
  return QString::number(static_cast<double>(v), 'f', 1);
}

}  // namespace

LayoutPose PoseOf(const core::Document& doc, const core::Layer& layer, PoseEnd end) {
  LayoutPose p;
  const core::Prefs& prefs = doc.prefs;
  p.frameWidth = std::max(prefs.OutputSizeX(), 0);
  p.frameHeight = std::max(prefs.OutputSizeY(), 0);
  p.sourceWidth = p.frameWidth;
  p.sourceHeight = p.frameHeight;
  if (layer.Primitive == core::kPrimImage) {
    // One picture frame at its own pixel size in the oversampled frame.
    const double shrink = std::ldexp(1.0, -std::clamp(prefs.OverSampling, 0, 2));
    const int w = layer.PictureFrameWidth > 0 ? layer.PictureFrameWidth : layer.ImageSurface.width;
    const int h = layer.PictureFrameHeight > 0 ? layer.PictureFrameHeight : layer.ImageSurface.height;
    p.sourceWidth = std::max(w, 0) * shrink;
    p.sourceHeight = std::max(h, 0) * shrink;
    p.fit = layer.AutoFit != 0;
  }
  p.keepDir = layer.KeepDir != 0;
  p.separate = layer.ZoomXYSepa != 0;
  const bool to = end == PoseEnd::kTo;
  auto pick = [to](const core::AnimFloat& f) { return to && f.animate != 0 ? f.v2 : f.v1; };
  p.zoomX = pick(layer.Zoom);
  p.zoomY = p.separate ? pick(layer.ZoomY) : p.zoomX;
  p.offsetX = pick(layer.LayerOffsetX);
  p.offsetY = pick(layer.LayerOffsetY);
  p.pivotX = layer.RotCenterX1;
  p.pivotY = layer.RotCenterY1;
  p.angle = pick(layer.Angle);
  p.lastOffsetX = layer.LayerOffsetX.v2;
  p.lastOffsetY = layer.LayerOffsetY.v2;
  return p;
}

std::array<QPointF, 4> LayerBox(const LayoutPose& pose, const ViewPlacement& view) {
  const double w = pose.sourceWidth, h = pose.sourceHeight;
  return {ToView(view, Forward(pose, {0, 0})), ToView(view, Forward(pose, {w, 0})),
          ToView(view, Forward(pose, {w, h})), ToView(view, Forward(pose, {0, h}))};
}

QPointF HandlePoint(const LayoutPose& pose, const ViewPlacement& view, Handle handle) {
  const QPointF c = Centre(pose);
  switch (handle) {
    case Handle::kOffset:
      return ToView(view, Forward(pose, c));
    case Handle::kPivot:
      return ToView(view, Place(pose, Pivot(pose)));
    case Handle::kAngle: {
      const double a = pose.angle * kDegrees;
      return ToView(view, Place(pose, Pivot(pose))) + QPointF(std::sin(a), -std::cos(a)) * kAngleReach;
    }
    case Handle::kNone:
      return {};
    default: {
      const QPointF s = ZoomSigns(handle);
      return ToView(view, Forward(pose, c + QPointF(s.x() * c.x(), s.y() * c.y())));
    }
  }
}

bool ZoomHandlesShown(const LayoutPose& pose, const ViewPlacement& view, double reach) {
  const std::array<QPointF, 4> box = LayerBox(pose, view);
  return QLineF(box[0], box[1]).length() > 4 * reach && QLineF(box[1], box[2]).length() > 4 * reach;
}

Handle HandleAt(const LayoutPose& pose, const ViewPlacement& view, QPointF point, double reach) {
  // The small handles first, the nearest of them; then anywhere on the layer's box (or
  // near its centre) moves the layer, as an object is moved in a drawing program.
  const bool zooms = ZoomHandlesShown(pose, view, reach);
  const Handle order[] = {Handle::kAngle,        Handle::kPivot,          Handle::kZoomTopLeft,
                          Handle::kZoomTopRight, Handle::kZoomBottomLeft, Handle::kZoomBottomRight,
                          Handle::kZoomLeft,     Handle::kZoomRight,      Handle::kZoomTop,
                          Handle::kZoomBottom};
  Handle best = Handle::kNone;
  double nearest = reach;
  for (Handle h : order) {
    if (IsZoom(h) && !zooms) continue;
    const double d = QLineF(point, HandlePoint(pose, view, h)).length();
    if (d <= nearest) {
      nearest = d - 1e-9;  // an earlier handle wins a tie
      best = h;
    }
  }
  if (best != Handle::kNone) return best;
  const std::array<QPointF, 4> box = LayerBox(pose, view);
  if (QPolygonF(QList<QPointF>(box.begin(), box.end())).containsPoint(point, Qt::OddEvenFill))
    return Handle::kOffset;
  if (QLineF(point, HandlePoint(pose, view, Handle::kOffset)).length() <= 2 * reach) return Handle::kOffset;
  return Handle::kNone;
}

HandleDrag::HandleDrag(const LayoutPose& pose, const ViewPlacement& view, Handle handle, PoseEnd end,
                       QPointF pressedAt)
    : m_pose(pose), m_view(view), m_handle(handle), m_end(end), m_pressedAt(pressedAt), m_now(pose) {
  m_lastTurn = Direction(HandlePoint(pose, view, Handle::kPivot), pressedAt);
}

std::vector<HandleEdit> HandleDrag::MoveTo(QPointF point) {
  const LayoutPose& p = m_pose;
  const QPointF at = FromView(m_view, point);
  const QPointF pressed = FromView(m_view, m_pressedAt);
  const bool to = m_end == PoseEnd::kTo;
  std::vector<HandleEdit> edits;
  LayoutPose& now = m_now;
  now = p;
  switch (m_handle) {
    case Handle::kOffset: {
      const QPointF d = Unrotated(p, at) - Unrotated(p, pressed);
      const float dx = p.sourceWidth > 0 ? static_cast<float>(d.x() * 100.0 / p.sourceWidth) : 0.0f;
      const float dy = p.sourceHeight > 0 ? static_cast<float>(-d.y() * 100.0 / p.sourceHeight) : 0.0f;
      now.offsetX = Clamped("LayerOffsetX1", p.offsetX + dx);
      now.offsetY = Clamped("LayerOffsetY1", p.offsetY + dy);
      if (to) {
        edits = {On("AnimateLayerOffsetX"), On("AnimateLayerOffsetY"), Float("LayerOffsetX2", now.offsetX),
                 Float("LayerOffsetY2", now.offsetY)};
      } else {
        edits = {Float("LayerOffsetX1", now.offsetX), Float("LayerOffsetY1", now.offsetY),
                 Float("LayerOffsetX2", p.lastOffsetX + dx), Float("LayerOffsetY2", p.lastOffsetY + dy)};
      }
      break;
    }
    case Handle::kPivot: {
      const QPointF d = Unplace(p, at) - Unplace(p, pressed);
      const float dx = p.sourceWidth > 0 ? static_cast<float>(d.x() * 100.0 / p.sourceWidth) : 0.0f;
      const float dy = p.sourceHeight > 0 ? static_cast<float>(-d.y() * 100.0 / p.sourceHeight) : 0.0f;
      now.pivotX = Clamped("RotCenterX1", p.pivotX + dx);
      now.pivotY = Clamped("RotCenterY1", p.pivotY + dy);
      edits = {Float("RotCenterX1", now.pivotX), Float("RotCenterY1", now.pivotY)};
      break;
    }
    case Handle::kAngle: {
      const double turn = Direction(HandlePoint(p, m_view, Handle::kPivot), point);
      double step = turn - m_lastTurn;
      while (step > 180) step -= 360;
      while (step <= -180) step += 360;
      m_lastTurn = turn;
      m_turned += step;
      now.angle = Clamped("Angle1", static_cast<float>(p.angle + m_turned));
      edits = to ? std::vector<HandleEdit>{On("AnimateAngle"), Float("Angle2", now.angle)}
                 : std::vector<HandleEdit>{Float("Angle1", now.angle)};
      break;
    }
    case Handle::kNone:
      break;
    default: {
      const QPointF s = ZoomSigns(m_handle);
      const QPointF from = Local(p, pressed);
      const QPointF here = Local(p, at);
      auto ratio = [](double a, double b) { return std::abs(b) > 1e-9 ? a / b : 1.0; };
      double rx = 1, ry = 1;
      if (p.separate) {
        if (s.x() != 0) rx = ratio(here.x(), from.x());
        if (s.y() != 0) ry = ratio(here.y(), from.y());
      } else {
        const double len = QPointF::dotProduct(from, from);
        if (s.x() != 0 && s.y() != 0) {
          rx = len > 1e-9 ? QPointF::dotProduct(here, from) / len : 1.0;
        } else {
          rx = s.x() != 0 ? ratio(here.x(), from.x()) : ratio(here.y(), from.y());
        }
        ry = rx;
      }
      // A zoom stays positive: at 0 the layer would vanish and could not be caught again.
      auto zoom = [](const char* field, double v) {
        return std::max(1.0f, Clamped(field, static_cast<float>(v)));
      };
      const bool editX = !p.separate || s.x() != 0;
      const bool editY = p.separate && s.y() != 0;
      if (editX) now.zoomX = zoom("Zoom1", p.zoomX * rx);
      now.zoomY = p.separate ? (editY ? zoom("ZoomY1", p.zoomY * ry) : p.zoomY) : now.zoomX;
      if (editX) {
        if (to) edits.push_back(On("AnimateZoom"));
        edits.push_back({to ? "Zoom2" : "Zoom1", core::FloatValue(now.zoomX)});
      }
      if (editY) {
        if (to) edits.push_back(On("AnimateZoomY"));
        edits.push_back({to ? "ZoomY2" : "ZoomY1", core::FloatValue(now.zoomY)});
      }
      break;
    }
  }
  return edits;
}

QString HandleDrag::Label() const {
  const LayoutPose& n = m_now;
  QString text;
  switch (m_handle) {
    case Handle::kOffset:
      text = QStringLiteral("Offset %1, %2").arg(Number(n.offsetX), Number(n.offsetY));
      break;
    case Handle::kPivot:
      text = QStringLiteral("Centre %1, %2").arg(Number(n.pivotX), Number(n.pivotY));
      break;
    case Handle::kAngle:
      text = QStringLiteral("Angle %1").arg(Number(n.angle));
      break;
    case Handle::kNone:
      return QString();
    default:
      text = n.separate ? QStringLiteral("Zoom %1 x %2").arg(Number(n.zoomX), Number(n.zoomY))
                        : QStringLiteral("Zoom %1").arg(Number(n.zoomX));
      break;
  }
  return m_end == PoseEnd::kTo && m_handle != Handle::kPivot ? QStringLiteral("To ") + text : text;
}

std::vector<HandleEdit> NudgedOffsets(const core::Layer& layer, float dx, float dy) {
  return {
      Float("LayerOffsetX1", layer.LayerOffsetX.v1 + dx), Float("LayerOffsetY1", layer.LayerOffsetY.v1 + dy),
      Float("LayerOffsetX2", layer.LayerOffsetX.v2 + dx), Float("LayerOffsetY2", layer.LayerOffsetY.v2 + dy)};
}

}  // namespace app
