#pragma once
#include "core/layer.h"
#include "render/primitives/prim_canvas.h"

namespace render {

// "Circle": an elliptic ring filling the raster, squeezed by PrimAspect, PrimWidth percent
// thick, with a highlight of PrimSpecular peaking on its centre line and PrimDiffuse
// softening both edges.
void DrawCircle(PrimCanvas& canvas, const core::LayerParams& params, int threads = 1);

}  // namespace render
