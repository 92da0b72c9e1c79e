#include "render/primitives/shape_primitive.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/document.h"
#include "render/primitives/primitive_helpers.h"
#include "render/primitives/shape_path.h"
#include "render/primitives/texture.h"

namespace render {
namespace {

// Mapped coordinates are kept within 4 raster sizes (plus a margin) of the raster, and
// the parameters within +-1 000 000, so that absurd values from a document reach neither
// the rasteriser (whose cost grows with the length of the outline) nor the integer
// arithmetic. Points that far out only bend curves that lie outside the raster anyway.
constexpr int32_t kParamLimit = 1000000;

float CoordLimit(int w, int h) {
  return 16.0f * static_cast<float>(std::max(w, h)) + 1024.0f;
}

// The outline in raster pixels: x' = (x - 256) * w / 256 + w / 2, likewise for y.
QPainterPath RasterPath(const std::vector<ShapeFigure>& figures, bool closed, int w, int h) {
  const float fw = static_cast<float>(w), fh = static_cast<float>(h), limit = CoordLimit(w, h);
  auto bounded = [limit](float v) { return std::isnan(v) ? 0.0f : std::clamp(v, -limit, limit); };
  auto map = [&](float x, float y) {
    return QPointF(bounded((x - 256) * fw / 256 + fw / 2), bounded((y - 256) * fh / 256 + fh / 2));
  };
  QPainterPath path;
  path.setFillRule(Qt::OddEvenFill);
  for (const ShapeFigure& f : figures) {
    path.moveTo(map(f.startX, f.startY));
    for (const ShapeSegment& s : f.segments)
      path.cubicTo(map(s.c1x, s.c1y), map(s.c2x, s.c2y), map(s.x1, s.y1));
    if (closed) path.closeSubpath();
  }
  return path;
}

// An upper bound of the distance from any pixel of the raster to the outline: the
// distance from the farthest raster corner to the nearest figure start (a point on it).
double FarthestPixelDistance(const QPainterPath& path, int w, int h) {
  double best = std::numeric_limits<double>::infinity();
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    if (!e.isMoveTo()) continue;
    const double dx = std::max(std::abs(e.x), std::abs(e.x - w)),
                 dy = std::max(std::abs(e.y), std::abs(e.y - h));
    best = std::min(best, std::hypot(dx, dy));
  }
  return best;
}

QPen BluePen(int blue, qreal width) {
  QPen pen(QColor(0, 0, blue), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  pen.setMiterLimit(10);
  return pen;
}

// Coverage in the blue channel over opaque black: 255 inside a filled outline (falling
// toward the edge over e pixels when softened) or under the stroke of an outline.
void DrawCoverage(core::LayerBitmap& raster, const QPainterPath& path, const core::LayerParams& p) {
  const int w = raster.width, h = raster.height;
  raster.Fill(0xFF000000u);
  QImage image = raster.AsImage();
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, true);
  const QColor blue(0, 0, 255);
  if (p.PrimFill == 0) {
    // Widths below 0 draw as width 0, the thinnest line.
    painter.strokePath(
        path, BluePen(255, std::max(0.0f, static_cast<float>(p.PrimWidth) * static_cast<float>(w) / 200)));
    return;
  }
  const int64_t e = int64_t{std::min(w, h)} * p.PrimDiffuse / 200;
  if (e <= 0) {
    painter.fillPath(path, blue);
    return;
  }
  painter.setClipPath(path);
  painter.fillPath(path, blue);
  // A pen wider than twice the farthest pixel's distance to the outline covers all of the
  // clipped raster, so the strokes wider than that are painted over by the next one and
  // are skipped.
  const double reach = 2 * std::ceil(FarthestPixelDistance(path, w, h)) + 2;
  const int64_t widest = reach < static_cast<double>(e) ? static_cast<int64_t>(reach) : e;
  // Consecutive widths that give the same shade are concentric strokes of one colour: the
  // widest of them already paints everything the narrower ones would, so one stroke per
  // shade is drawn (at most 255, however large e is).
  for (int64_t k = widest; k >= 1;) {
    const int64_t value = k * 255 / (e + 1);
    painter.strokePath(path, BluePen(static_cast<int>(value), static_cast<qreal>(k)));
    const int64_t narrowestOfShade = (value * (e + 1) + 254) / 255;
    k = narrowestOfShade - 1;
  }
}

}  // namespace

void DrawShape(PrimCanvas& canvas, const core::Layer& layer, const core::TextureList* textures) {
  core::LayerBitmap* raster = canvas.source;
  if (raster == nullptr || raster->Empty()) return;
  const int w = raster->width, h = raster->height;

  core::LayerParams p = layer.Params();
  p.ColR = std::clamp(p.ColR, 0, 255);
  p.ColG = std::clamp(p.ColG, 0, 255);
  p.ColB = std::clamp(p.ColB, 0, 255);
  for (int32_t* v : {&p.PrimWidth, &p.PrimDiffuse, &p.PrimSpecular})
    *v = std::clamp(*v, -kParamLimit, kParamLimit);

  ShapePath shape;
  ShapeFromText(shape, layer.PrimShape);
  shape.Closed = p.PrimFill != 0;
  DrawCoverage(*raster, RasterPath(BuildOutline(shape), shape.Closed, w, h), p);

  // Colour pass: flat gradient, brightest toward the top-left, plus the texture offset;
  // the blue coverage becomes alpha.
  const LayerTexture texture = ResolveLayerTexture(layer, textures);
  const float cx = static_cast<float>(w) / 2, cy = static_cast<float>(h) / 2;
  const float spec = static_cast<float>(p.PrimSpecular);
  std::vector<float> columnX(static_cast<size_t>(w)), columnAx(static_cast<size_t>(w));
  for (int x = 0; x < w; ++x) {
    columnX[static_cast<size_t>(x)] = static_cast<float>(x) + 0.5f - cx;
    columnAx[static_cast<size_t>(x)] = -columnX[static_cast<size_t>(x)] / cx;
  }
  for (int y = 0; y < h; ++y) {
    const float Y = static_cast<float>(y) + 0.5f - cy;
    const float ay = -Y / cy;
    uint32_t* row = raster->Row(y);
    for (int x = 0; x < w; ++x) {
      const int tex = texture.Offset(columnX[static_cast<size_t>(x)], Y);
      const float d = (columnAx[static_cast<size_t>(x)] + ay) * 128 * spec / 100 + static_cast<float>(tex);
      row[x] = WithAlpha(Brighten(p.ColR, p.ColG, p.ColB, TruncToInt(d)), static_cast<int>(row[x] & 0xFF));
    }
  }
}

void DrawShape(PrimCanvas& canvas, const core::Layer& layer) {
  const core::TextureList* textures =
      layer.document != nullptr && layer.document->textures ? layer.document->textures.get() : nullptr;
  DrawShape(canvas, layer, textures);
}

}  // namespace render
