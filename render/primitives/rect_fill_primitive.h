#pragma once
#include "core/layer.h"
#include "render/primitives/prim_canvas.h"
#include "render/primitives/texture.h"

namespace render {

// "RectFill": a rounded rectangle face filling the raster (squeezed by PrimAspect) with a
// flat-face gradient, the texture, and an emboss bevel PrimEmboss percent of half the
// shorter side wide.
void DrawRectFill(PrimCanvas& canvas, const core::LayerParams& params, const LayerTexture& texture,
                  int threads = 1);

}  // namespace render
