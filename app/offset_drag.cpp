#include "app/offset_drag.h"

namespace app {

LayerOffsets DraggedOffsets(const LayerOffsets& start, QPoint moved, int frameWidth, int frameHeight,
                            int zoom, bool toOnly) {
  if (frameWidth <= 0 || frameHeight <= 0 || zoom <= 0) return start;
  // A frame of w output pixels spans w * zoom / 8 view pixels: 100 percent.
  const float dx = static_cast<float>(moved.x()) * 800.0f / (static_cast<float>(frameWidth) * zoom);
  const float dy = -static_cast<float>(moved.y()) * 800.0f / (static_cast<float>(frameHeight) * zoom);
  LayerOffsets out = start;
  out.toX += dx;
  out.toY += dy;
  if (!toOnly) {
    out.fromX += dx;
    out.fromY += dy;
  }
  return out;
}

}  // namespace app
