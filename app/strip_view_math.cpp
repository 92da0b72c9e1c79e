#include "app/strip_view_math.h"

#include <algorithm>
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

int TestFrame(int frames, int testPos) {
  if (frames <= 1) return 0;
  const int64_t f = static_cast<int64_t>(frames - 1) * testPos / kTestRange;
  return static_cast<int>(std::clamp<int64_t>(f, 0, frames - 1));
}

int DraggedTestPos(int testPos, int dy) {
  const int64_t slider =
      static_cast<int64_t>(kTestRange - testPos) + static_cast<int64_t>(dy) * kTestDragStep;
  return static_cast<int>(std::clamp<int64_t>(kTestRange - slider, 0, kTestRange));
}

ViewPoint CentredFrame(int viewWidth, int viewHeight, int frameWidth, int frameHeight, int zoom) {
  return {(viewWidth - Scaled(frameWidth, zoom)) / 2, (viewHeight - Scaled(frameHeight, zoom)) / 2};
}

ViewPoint BackgroundOrigin(ViewPoint frame, int offsetX, int offsetY, int zoom) {
  return {frame.x - Scaled(offsetX, zoom), frame.y - Scaled(offsetY, zoom)};
}

ViewPoint DraggedBackground(int offsetX, int offsetY, int dx, int dy, int zoom) {
  if (zoom <= 0) return {offsetX, offsetY};
  return {offsetX - dx * kZoomOneToOne / zoom, offsetY - dy * kZoomOneToOne / zoom};
}

int TestPosOfFrame(int frame, int frames) {
  if (frames <= 1 || frame <= 0) return 0;
  if (frame >= frames - 1) return kTestRange;
  const int64_t n = static_cast<int64_t>(frame) * kTestRange;
  return static_cast<int>((n + frames - 2) / (frames - 1));
}

int CarriedFrame(int frame, int oldFrames, int newFrames) {
  if (newFrames <= 1 || oldFrames <= 1) return 0;
  const int64_t f = std::clamp(frame, 0, oldFrames - 1);
  const int64_t span = oldFrames - 1;
  return static_cast<int>((f * (newFrames - 1) * 2 + span) / (2 * span));
}

int PlaybackFrame(int step, int frames, bool biDir) {
  if (frames <= 1 || step < 0) return 0;
  if (!biDir) return step % frames;
  const int period = 2 * (frames - 1);
  const int s = step % period;
  return s < frames ? s : period - s;
}

}  // namespace app
