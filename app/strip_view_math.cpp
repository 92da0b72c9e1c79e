#include "app/strip_view_math.h"

#include <cstddef>
#include <cstdint>

namespace app {

int ZoomOut(int zoom) {
  return zoom >= 2 ? zoom / 2 : zoom;
}

int ZoomIn(int zoom) {
  return zoom < 100 ? zoom * 2 : zoom;
}

int WheelZoom(int zoom, int wheelDelta) {
  int z = zoom + wheelDelta / 60;
  if (z >= 100) z = 100;
  if (z < 1) z = 2;
  return z;
}

int Scaled(int length, int zoom) {
  return static_cast<int>(static_cast<int64_t>(length) * zoom / kZoomOneToOne);
}

ViewPoint StripOrigin(int viewWidth, int viewHeight, int scrollX, int scrollY, int zoom) {
  return {viewWidth / 2 - Scaled(scrollX, zoom), viewHeight / 2 - Scaled(scrollY, zoom)};
}

std::vector<int> RulerTicks(int origin, int frameLength, int count, int zoom) {
  std::vector<int> ticks;
  if (count < 0) return ticks;
  ticks.reserve(static_cast<size_t>(count) + 1);
  for (int i = 0; i <= count; ++i) ticks.push_back(origin + Scaled(i * frameLength, zoom));
  return ticks;
}

}  // namespace app
