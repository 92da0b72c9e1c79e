#pragma once
// The lighting pass over the transformed layer: a specular gradient across the frame and
// an edge highlight that brightens the edges facing the light and darkens the others.
#include <cstdint>

#include "render/effects/layer_frame_params.h"
#include "render/effects/light_vector.h"

namespace render {

struct LightingParams {
  LightVector light;            // specular direction
  LightVector edge;             // edge-highlight direction
  int32_t specularDensity = 0;  // percent
  int32_t edgeOffset = 0;       // percent of min(w, h) / 2
  int32_t edgeDensity = 0;      // percent
};

// The lighting values of one pass; the edge highlight uses its own direction only when
// edgeOwnDir (the layer's LightDirEEn) is set, else the light direction.
LightingParams MakeLightingParams(const LayerFrameParams& p, bool edgeOwnDir);

// Rewrites the colour of every pixel of the w x h buffer (rows w pixels apart) in place.
// Only neighbour alphas are read and no alpha is changed, so in-place is exact. With both
// densities 0 the buffer is left unchanged.
void LightingPass(uint32_t* work, int32_t w, int32_t h, const LightingParams& p);

}  // namespace render
