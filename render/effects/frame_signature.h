#pragma once
// A key for "this frame of the layer is drawn exactly like that one": frames of a layer
// whose keys are equal produce the same pixels, so the renderer draws one of them and
// copies it to the others.
#include <cstdint>
#include <vector>

#include "core/layer.h"

namespace render {

// Everything the frame driver's output for frame `frame` of `count` depends on besides
// the layer's fixed fields and its static source raster: whether the frame mask shows the
// layer, and for every pass the bit patterns of its evaluated values, plus what the pass's
// own raster depends on: the pass index and count for Image layers (a series may show a
// new picture in every pass), the text shown for Text layers.
std::vector<uint32_t> FrameSignature(const core::Layer& layer, int32_t frame, int32_t count);

}  // namespace render
