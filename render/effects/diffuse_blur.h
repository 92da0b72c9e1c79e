#pragma once
// The square box blur that softens both shadows.
#include <cstdint>

namespace render {

// Blur radius for a frame w pixels wide: (w div 8) * diffuse div 100 (the width, not
// the smaller side). Negative results count as 0.
int32_t DiffuseRadius(int32_t w, int32_t diffuse);

// For every pixel (x, y) of the w x h buffers (rows w pixels apart): the ColorAccumulator
// average of in(x + i + shiftX, y + j + shiftY) over the square -r..r x -r..r, where
// positions outside the buffer read as `edge`. With alphaLimit (may be null) the output
// alpha is the smaller of the average's and alphaLimit's at (x, y). out must not alias in.
void DiffuseBlur(uint32_t* out, const uint32_t* in, const uint32_t* alphaLimit, uint32_t edge, int32_t shiftX,
                 int32_t shiftY, int32_t w, int32_t h, int32_t diffuse);

}  // namespace render
