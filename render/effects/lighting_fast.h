#pragma once
// The lighting pass with a fast edge highlight: the same pixels as LightingPass.
#include <cstdint>

#include "render/effects/lighting.h"

namespace render {

// Same contract and result as LightingPass. The edge-highlight sums of a row are built
// from each neighbouring row's runs of fully opaque pixels (prefix tables of the
// per-offset terms, so a run costs the same whatever its length) and its partly
// transparent pixels (their terms one by one); transparent pixels add nothing. Each
// term keeps its own truncation, so the sums equal the reference sums exactly.
void LightingPassFast(uint32_t* work, int32_t w, int32_t h, const LightingParams& p);

}  // namespace render
