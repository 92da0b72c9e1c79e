#pragma once
// The two panes of the layer panel: the layer alone at its first and its last frame.
#include <cstdint>

#include "core/layer.h"
#include "core/layer_bitmap.h"
#include "core/prefs.h"

namespace render {

struct LayerPreviewPanes {
  core::LayerBitmap from;  // frame 0 of 2: the first value of every animated parameter
  core::LayerBitmap to;    // frame 1 of 2: the last values
  // Display scale in percent for the rulers beside the panes.
  int32_t horizontalScale = 0;  // n * 100 div WorkFrameWidth
  int32_t verticalScale = 0;    // n * 100 div WorkFrameHeight
};

// Renders both panes: n x n rasters with n = max(WorkFrameWidth, WorkFrameHeight), filled
// with 0xFF606060, each holding the centred frame over a grey 0xFF808080 rectangle, drawn
// even when the layer is not enabled, both at once on the cores of the default render
// settings. Takes the document lock. Empty panes when the frame size is not positive or
// memory cannot be had.
LayerPreviewPanes RenderLayerPreview(const core::Prefs& prefs, core::Layer& layer);

}  // namespace render
