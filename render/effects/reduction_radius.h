#pragma once
// The box-filter radius used when the layout transform shrinks the source strongly.
#include <cstdint>

namespace render {

// The largest radius the box filter is ever given. Such radii only arise from absurdly
// small zooms; the bound keeps the float-to-int conversion defined and the tap loops of
// the filter finite.
constexpr int32_t kMaxReductionRadius = 1 << 28;

// r = trunc(min(A, B)) with A = ((W * 100) div w) / zoomX / 2 and
// B = ((H * 100) div h) / zoomX / 2: integer quotients, then single-precision divisions.
// Both terms use the horizontal zoom. W, H: source size; w, h: destination size.
// A non-finite or out-of-range quotient is clamped to 0..kMaxReductionRadius (negative
// radii mean bilinear sampling, as does 0).
int32_t ReductionRadius(int32_t W, int32_t H, int32_t w, int32_t h, float zoomX);

}  // namespace render
