#pragma once
// Opacity 0..255 of a layer mask at a destination position: rotary, radial, horizontal
// band or vertical band, with antialiased edges and an optional gradation ramp.
#include <cstdint>

namespace render {

enum MaskTypeCode : int32_t {
  kMaskRotate = 0,      // start and stop in degrees, 0 = up, clockwise
  kMaskRadius = 1,      // percent of half the smaller side
  kMaskHorizontal = 2,  // percent, -100 = left edge, 100 = right edge
  kMaskVertical = 3,    // percent, -100 = bottom edge, 100 = top edge
};

enum MaskGradDirCode : int32_t {
  kMaskSingleDir = 0,
  kMaskBiDir = 1,
};

// (x, y) is the destination position already shifted by the rotation centre; w, h the
// destination size. gradation is the percent of the mask's range over which it fades
// in (0 = hard edge); direction is kMaskSingleDir or kMaskBiDir. start = stop gives 0;
// start > stop reverses the mask; an unknown type gives 255.
int32_t MaskValue(int32_t type, float x, float y, int32_t w, int32_t h, float start, float stop,
                  int32_t gradation, int32_t direction);

}  // namespace render
