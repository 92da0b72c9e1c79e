#pragma once
#include "core/layer.h"
#include "render/primitives/prim_canvas.h"
#include "render/primitives/texture.h"

namespace render {

// "Triangle": apex at the top centre, PrimLength percent of the height tall, the base
// PrimWidth percent of the width wide, shaded brightest along its axis.
// A height of 0 (PrimLength 0 or less) leaves every pixel the colour with alpha 0.
void DrawTriangle(PrimCanvas& canvas, const core::LayerParams& params, const LayerTexture& texture,
                  int threads = 1);

}  // namespace render
