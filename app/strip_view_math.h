#pragma once
// The strip view's arithmetic, apart from any widget: zoom in eighths (8 = 100 %), where
// the strip lies in the view, where its rulers' ticks fall, the test mode's frame,
// slider and background, and the frames that playback shows.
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

// --- test mode ---------------------------------------------------------------------
inline constexpr int kTestRange = 10000;   // slider and test position 0..10000
inline constexpr int kTestDragStep = 100;  // slider steps per pixel of a Ctrl+drag

// The frame shown for a test position: min(frames - 1, (frames - 1) * position div
// 10000), never below 0.
int TestFrame(int frames, int testPos);
// The smallest test position that shows `frame` of `frames` (0 for a single frame).
int TestPosOfFrame(int frame, int frames);
// A current frame carried over to another frame count (a mode switch): the same place in
// the animation, rounded to the nearest frame.
int CarriedFrame(int frame, int oldFrames, int newFrames);
// Slider position p shows test position 10000 - p (and the other way round).
inline int TestPosOfSlider(int slider) {
  return kTestRange - slider;
}
// A Ctrl+drag of the floating window by dy pixels (down positive) adds 100 * dy to the
// slider position: moving up one pixel advances the test position by 100. Clamped to
// 0..10000.
int DraggedTestPos(int testPos, int dy);
// The frame drawn centred in a view: its top-left corner.
ViewPoint CentredFrame(int viewWidth, int viewHeight, int frameWidth, int frameHeight, int zoom);
// The background picture's top-left corner: (offsetX, offsetY) * zoom / 8 to the left of
// and above the frame's.
ViewPoint BackgroundOrigin(ViewPoint frame, int offsetX, int offsetY, int zoom);
// The background offsets after a drag of (dx, dy) view pixels that started at
// (offsetX, offsetY): the picture follows the mouse.
ViewPoint DraggedBackground(int offsetX, int offsetY, int dx, int dy, int zoom);

// --- playback ------------------------------------------------------------------------
// The frame shown at step s (0, 1, 2, ...) of a loop over `frames` frames: 0 .. n-1 and
// again, or with biDir 0 .. n-1 .. 1 and again.
int PlaybackFrame(int step, int frames, bool biDir);

}  // namespace app
