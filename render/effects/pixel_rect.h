#pragma once
// A rectangle of pixels of a frame, half-open: columns x0 .. x1 - 1, rows y0 .. y1 - 1.
#include <algorithm>
#include <cstdint>

namespace render {

// How far something reaches beyond a rectangle on each side.
struct Margins {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct PixelRect {
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  int32_t Width() const { return Empty() ? 0 : x1 - x0; }
  int32_t Height() const { return Empty() ? 0 : y1 - y0; }
  bool operator==(const PixelRect&) const = default;

  // The smallest rectangle holding both (an empty one adds nothing).
  PixelRect United(const PixelRect& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
  }
  PixelRect Intersected(const PixelRect& o) const {
    const PixelRect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    return r.Empty() ? PixelRect{} : r;
  }
  // Grown by the margins on each side (negative ones shrink), as 64-bit sums clamped to
  // the int range.
  PixelRect Grown(int64_t left, int64_t top, int64_t right, int64_t bottom) const {
    auto c = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    return {c(x0 - left), c(y0 - top), c(x1 + right), c(y1 + bottom)};
  }
  PixelRect Grown(const Margins& m) const { return Grown(m.left, m.top, m.right, m.bottom); }
  // The rectangle with its edges moved outwards onto multiples of f (f >= 1).
  PixelRect AlignedOut(int32_t f) const {
    if (Empty() || f <= 1) return *this;
    auto down = [f](int32_t v) { return v >= 0 ? v / f * f : -((-v + f - 1) / f) * f; };
    return {down(x0), down(y0), -down(-x1), -down(-y1)};
  }
};

// Where a working buffer lies in its frame: its pixel (0, 0) is the frame's pixel (x, y),
// and the frame is frameW x frameH. A buffer that is the whole frame has x = y = 0.
struct FramePlacement {
  int32_t x = 0, y = 0, frameW = 0, frameH = 0;

  static FramePlacement Whole(int32_t w, int32_t h) { return {0, 0, w, h}; }
  static FramePlacement Of(const PixelRect& r, int32_t w, int32_t h) { return {r.x0, r.y0, w, h}; }
};

// The whole w x h frame.
inline PixelRect FrameRectOf(int32_t w, int32_t h) {
  return {0, 0, std::max(w, 0), std::max(h, 0)};
}

}  // namespace render
