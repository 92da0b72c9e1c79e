#pragma once
// Which pixels of a layer's source raster its frames read. A layer shrunk far below its
// raster reads a thin lattice of it: the bilinear sampler two of every few pixels, the
// box filter every step-th row and column of each window. A primitive drawn for those
// pixels alone gives every frame exactly the samples the whole raster would.
#include <cstdint>

#include "core/layer.h"
#include "render/primitives/draw_region.h"

namespace render {

// The source pixels that frames `first` .. `end` - 1 of `count` of the layer read when
// its w x h frames sample its W x H SourceBitmap with the fast kernels (every pass: frame
// mask, steps, unfolded passes; a pass of zoom 0 ends its frame). False, and `out` left
// alone, when the region would not pay: an Image or Text layer (their rasters are drawn
// per pass), frames of more than a few different layouts, or reads that reach most of
// the raster anyway.
bool FindSourceReads(const core::Layer& layer, int32_t W, int32_t H, int32_t w, int32_t h, int32_t first,
                     int32_t end, int32_t count, DrawRegion* out);

}  // namespace render
