#pragma once
#include "core/layer.h"
#include "render/primitives/prim_canvas.h"

namespace render {

// "H-Lines" (vertical = false) and "V-Lines" (vertical = true): a set of parallel strokes
// with round caps, symmetric about the centre line, one every PrimStep percent of the
// span. V-Lines is H-Lines with the axes exchanged; PrimAspect keeps its meaning on
// screen (positive narrows horizontally) in both.
// PrimStep 0 or negative draws only the centre stroke.
void DrawLineSet(PrimCanvas& canvas, const core::LayerParams& params, bool vertical, int threads = 1);

}  // namespace render
