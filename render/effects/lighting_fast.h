#pragma once
// The lighting pass with a fast edge highlight: the same pixels as LightingPass.
#include <cstdint>

#include "render/effects/lighting.h"

namespace render {

// Same contract and result as LightingPass. The edge-highlight sum of a pixel is 0 when
// every neighbour inside the buffer is transparent and a lookup in a prefix table when
// every one is fully opaque (both found in constant time from counts of the buffer);
// elsewhere it is summed with per-offset weights computed once. Each term keeps its own
// truncation, so the sums equal the reference sums exactly.
void LightingPassFast(uint32_t* work, int32_t w, int32_t h, const LightingParams& p);

}  // namespace render
