#pragma once
#include "core/layer.h"
#include "render/primitives/prim_canvas.h"

namespace render {

// "RadiateLine": radial strokes every PrimAngleStep degrees, from the top edge toward the
// centre (the tick marks of a dial), PrimLength percent of half the height long.
// A step of 0, a negative step or one that is not a number draws nothing. Steps finer
// than kMinRadiateStep degrees are drawn as kMinRadiateStep: below that the strokes of
// any raster merge into a disc anyway, and the stroke count stays bounded.
void DrawRadiateLine(PrimCanvas& canvas, const core::LayerParams& params, int threads = 1);

constexpr float kMinRadiateStep = 0.05f;

}  // namespace render
