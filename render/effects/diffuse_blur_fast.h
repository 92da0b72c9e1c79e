#pragma once
// The shadow blur computed with running sums: the same pixels as DiffuseBlur at a cost
// per pixel that does not depend on the radius.
#include <cstdint>

#include "render/effects/row_bands.h"

namespace render {

// Same contract and result as DiffuseBlur. The square window's counters (alpha, colour
// and opaque sums) come from column sums that slide down the rows and prefix sums along
// each row, so only the positions inside the buffer are ever summed; those outside add
// `edge` with their count. Every sum is an exact integer, so the averages are the same.
void DiffuseBlurFast(uint32_t* out, const uint32_t* in, const uint32_t* alphaLimit, uint32_t edge,
                     int32_t shiftX, int32_t shiftY, int32_t w, int32_t h, int32_t diffuse);

// The same with the radius given (DiffuseRadius of the frame the buffers are part of), the
// rows going to `rows` (workers and stop question).
void DiffuseBlurFastRadius(uint32_t* out, const uint32_t* in, const uint32_t* alphaLimit, uint32_t edge,
                           int32_t shiftX, int32_t shiftY, int32_t w, int32_t h, int32_t radius,
                           const RowWork& rows);

}  // namespace render
