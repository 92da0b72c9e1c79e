#pragma once
// The lighting pass with a fast edge highlight: the same pixels as LightingPass.
#include <cstdint>

#include "render/effects/lighting.h"
#include "render/effects/pixel_rect.h"
#include "render/effects/row_bands.h"

namespace render {

// Same contract and result as LightingPass. The edge-highlight sums of a row are built
// from each neighbouring row's runs of fully opaque pixels (prefix tables of the
// per-offset terms, so a run costs the same whatever its length) and its partly
// transparent pixels (their terms one by one); transparent pixels add nothing. Each
// term keeps its own truncation, so the sums equal the reference sums exactly.
void LightingPassFast(uint32_t* work, int32_t w, int32_t h, const LightingParams& p);

// The same pass over a w x h part of a larger frame placed by `place` (the buffer holds
// every pixel of the frame whose alpha is not 0; the rest of the frame is transparent):
// the specular term and the edge radius follow the frame, the sums the buffer's alphas.
// With keepTransparent the pixels of alpha 0 keep their colour (which shows nowhere)
// instead of being rewritten as LightingPass rewrites them; every other pixel is as
// LightingPass over the whole frame gives it. The rows go to `rows` (workers
// and stop question).
void LightingPassFast(uint32_t* work, int32_t w, int32_t h, const LightingParams& p,
                      const FramePlacement& place, bool keepTransparent, const RowWork& rows);

}  // namespace render
