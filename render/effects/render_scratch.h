#pragma once
// The per-worker buffers of a render pass. A caller that renders again and again keeps
// one and hands it to every pass, so that each pass reuses the memory of the last rather
// than having the system map (and zero) it afresh on every worker.
#include <vector>

#include "core/layer_bitmap.h"
#include "render/effects/layer_effects.h"

namespace render {

struct RenderScratch {
  std::vector<core::LayerBitmap> rasters;  // per-frame sources of Image and Text layers
  std::vector<EffectScratch> effects;      // working buffers of the effect chain
};

}  // namespace render
