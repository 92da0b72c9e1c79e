#pragma once
#include "core/layer.h"
#include "render/primitives/prim_canvas.h"

namespace render {

// "Rect": a rounded rectangle outline filling the raster (squeezed by PrimAspect), the
// stroke PrimWidth percent of the shorter half side, corner radius PrimRound percent,
// with a highlight of PrimSpecular on the stroke's centre line.
void DrawRect(PrimCanvas& canvas, const core::LayerParams& params, int threads = 1);

}  // namespace render
