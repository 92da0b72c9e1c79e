#pragma once
#include "core/layer.h"
#include "render/primitives/prim_canvas.h"
#include "render/primitives/texture.h"

namespace render {

// "WaveCircle": a disc whose rim dips by PrimWidth percent of the radius once every
// PrimAngleStep degrees (a scalloped, knurled rim), squeezed by PrimAspect.
// A PrimAngleStep of 0 (or not finite) draws the plain disc: there is no wave to repeat.
void DrawWaveCircle(PrimCanvas& canvas, const core::LayerParams& params, const LayerTexture& texture,
                    int threads = 1);

}  // namespace render
