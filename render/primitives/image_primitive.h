#pragma once
#include "core/layer.h"
#include "render/primitives/prim_canvas.h"

namespace render {

// Draws frame `frame` of `frameCount` of the layer's picture into the canvas.
void DrawImagePrimitive(PrimCanvas& canvas, const core::Layer& layer, int frame, int frameCount);

}  // namespace render
