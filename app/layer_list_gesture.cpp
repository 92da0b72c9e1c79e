#include "app/layer_list_gesture.h"

#include <algorithm>

namespace app {

int EntryAt(int y, int layers) {
  if (y < 0) return -1;
  const int entry = y / kLayerRowHeight;
  return entry <= layers ? entry : -1;
}

LayerListGesture ClassifyLayerListGesture(int pressX, int pressY, int releaseY, int layers) {
  const int pressed = EntryAt(pressY, layers);
  if (pressed < 0) return {};
  if (EntryAt(releaseY, layers) == pressed) {
    if (pressed == 0 || pressX >= kSoloZoneEnd) return {LayerListGesture::kSelect, pressed, 0};
    if (pressX < kVisibleZoneEnd) return {LayerListGesture::kToggleVisible, pressed, 0};
    return {LayerListGesture::kToggleSolo, pressed, 0};
  }
  if (pressed == 0) return {};
  // Gap g lies above entry g; gap layers + 1 below the last row. Layers stay below entry 0.
  const int gap = std::clamp((std::max(releaseY, 0) + kLayerRowHeight / 2) / kLayerRowHeight, 1, layers + 1);
  const int to = gap > pressed ? gap - 1 : gap;
  if (to == pressed) return {};
  return {LayerListGesture::kMove, pressed, to};
}

}  // namespace app
