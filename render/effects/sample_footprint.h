#pragma once
// Where in a frame the resample pass can find a non-transparent sample: for every row, a
// span of columns outside which every sample is transparent. The spans follow the layout
// transform of the source's non-transparent box, so a turned or shrunken layer costs
// only the pixels it can reach.
#include <cstdint>
#include <vector>

#include "render/effects/alpha_bounds.h"
#include "render/effects/matrix3.h"
#include "render/effects/pixel_rect.h"

namespace render {

struct RowSpan {
  int32_t x0 = 0, x1 = 0;  // columns x0 .. x1 - 1; empty when x1 <= x0
};

struct SampleFootprint {
  PixelRect box;               // the rows with a span, and every span's columns
  std::vector<RowSpan> spans;  // one per row of the frame (empty outside box)
};

// The spans of a w x h frame whose pixel (x, y) samples the source at m(x + 0.5, y + 0.5)
// with reduction radius r (bilinear below 2, else the box filter) and whose source has
// its non-transparent pixels inside `bounds` (outside the source every read is
// transparent). Conservative by a margin of source and frame pixels: every pixel outside
// the spans samples alpha 0. A transform that is not finite gives every row whole.
void FindSampleFootprint(const Matrix3& m, int32_t r, const AlphaBounds& bounds, int32_t w, int32_t h,
                         SampleFootprint* out);

}  // namespace render
