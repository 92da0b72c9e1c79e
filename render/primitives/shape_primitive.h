#pragma once
#include "core/layer.h"
#include "render/primitives/prim_canvas.h"

namespace render {

// Draws the layer's vector shape (PrimShape) into the canvas.
void DrawShape(PrimCanvas& canvas, const core::Layer& layer);

}  // namespace render
