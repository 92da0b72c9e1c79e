#include "app/tool_windows/shape_preview.h"

#include <QPainter>

#include "core/document.h"
#include "core/layer_bitmap.h"
#include "render/primitives/prim_canvas.h"
#include "render/primitives/shape_primitive.h"

namespace tool_windows {

ShapePreview::ShapePreview(QWidget* parent) : QWidget(parent) {
  setFixedSize(kSide + 2, kSide + 2);
}

void ShapePreview::Refresh(core::Document& doc, int number) {
  const core::Layer* layer = doc.LayerByNumber(number);
  if (!layer) {
    m_image = QImage();
    update();
    return;
  }
  core::LayerBitmap raster;
  raster.Allocate(kSide, kSide);
  render::PrimCanvas canvas{&raster, nullptr, raster.pixels.data(), kSide, kSide};
  render::DrawShape(canvas, *layer, doc.textures.get());
  m_image = raster.AsImage().copy();
  update();
}

void ShapePreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int cell = 8;
  for (int y = 0; y < kSide; y += cell)
    for (int x = 0; x < kSide; x += cell)
      p.fillRect(1 + x, 1 + y, cell, cell, ((x + y) / cell) % 2 ? QColor(204, 204, 204) : Qt::white);
  if (!m_image.isNull()) p.drawImage(1, 1, m_image);
  p.setPen(palette().dark().color());
  p.drawRect(0, 0, kSide + 1, kSide + 1);
}

}  // namespace tool_windows
