#pragma once
#include "core/layer.h"
#include "render/primitives/prim_canvas.h"

namespace render {

// "Line": a vertical stroke with round caps hanging from the top edge at the centre,
// PrimWidth percent of half the width thick and PrimLength percent of the height long.
// A length shorter than the stroke still draws one round dot at the top.
void DrawLine(PrimCanvas& canvas, const core::LayerParams& params, int threads = 1);

}  // namespace render
