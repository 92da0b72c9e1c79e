#pragma once
#include "core/layer.h"
#include "render/primitives/prim_canvas.h"

namespace render {

// Draws the layer's frame text for frame `frame` of `frameCount` into the canvas.
void DrawTextPrimitive(PrimCanvas& canvas, const core::Layer& layer, int frame, int frameCount,
                       bool antialias);

}  // namespace render
