#pragma once
// The strip view's arithmetic, apart from any widget: zoom in eighths (8 = 100 %), where
// the strip lies in the view, and where its rulers' ticks fall.
#include <vector>

namespace app {

inline constexpr int kZoomOneToOne = 8;
inline constexpr int kScrollLine = 20;  // pixels of one vertical line step and one wheel step
inline constexpr int kRulerGap = 3;     // the rulers lie this far above and left of the strip
inline constexpr int kRulerTick = 7;

int ZoomOut(int zoom);  // halves while zoom >= 2
int ZoomIn(int zoom);   // doubles while zoom < 100
// Ctrl + wheel: zoom + delta / 60 (one notch of 120 is 2); then 100 when >= 100, 2 when < 1.
int WheelZoom(int zoom, int wheelDelta);

// A length of the strip (output pixels) in view pixels at a zoom.
int Scaled(int length, int zoom);

// Top-left corner of the strip in the view, so that the strip point (scrollX, scrollY)
// lies at the view's centre.
struct ViewPoint {
  int x = 0;
  int y = 0;
  bool operator==(const ViewPoint&) const = default;
};
ViewPoint StripOrigin(int viewWidth, int viewHeight, int scrollX, int scrollY, int zoom);

// The view positions of the ticks along a ruler of `count` frames of `frameLength`
// output pixels starting at `origin`: count + 1 positions, one at each frame edge.
std::vector<int> RulerTicks(int origin, int frameLength, int count, int zoom);

}  // namespace app
