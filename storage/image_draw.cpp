#include "storage/image_draw.h"

#include <QPainter>

namespace storage {

void DrawBitmapScaled(core::LayerBitmap& dst, const QRect& target, const core::LayerBitmap& src) {
  if (dst.Empty() || src.Empty() || target.isEmpty()) return;
  QImage canvas = dst.AsImage();
  const QImage picture = src.AsImage();
  QPainter painter(&canvas);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, target.size() != picture.size());
  painter.drawImage(target, picture);
}

}  // namespace storage
