#pragma once
#include "core/layer.h"
#include "core/texture_entry.h"
#include "render/primitives/prim_canvas.h"

namespace render {

// Draws the layer's vector shape (PrimShape) into the canvas: its coverage, filled
// (PrimFill, with an inward ramp of PrimDiffuse) or stroked (PrimWidth), becomes the
// alpha of the layer colour, shaded with the flat gradient (PrimSpecular) and texture.
void DrawShape(PrimCanvas& canvas, const core::Layer& layer);

// The same with the texture list given; the one above takes the layer's document's list.
void DrawShape(PrimCanvas& canvas, const core::Layer& layer, const core::TextureList* textures);

}  // namespace render
