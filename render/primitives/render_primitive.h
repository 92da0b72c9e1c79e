#pragma once
// Rasterising a layer's primitive: sizing and clearing the source raster and dispatching
// to the primitive that draws into it.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/document.h"
#include "core/layer.h"
#include "core/layer_bitmap.h"

namespace render {

class DrawRegion;

// Rasters larger than this many pixels are refused rather than allocated (2 GiB each).
constexpr int64_t kMaxRasterPixels = int64_t{1} << 29;

struct RasterSize {
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const RasterSize&) const = default;
};

// The size of a layer's source raster: one picture frame (SourceWidth x SourceHeight) for
// the Image primitive, the oversampled frame (WorkFrameWidth x WorkFrameHeight) for every
// other type. Negative sizes read as 0.
RasterSize PrimitiveRasterSize(const core::Layer& layer, const core::Document& doc);

// Draws the layer's primitive for frame `frame` of `frameCount` into `target`, which is
// resized to PrimitiveRasterSize when it differs and cleared to transparent black first.
// Touches nothing of the layer, so several frames can be rasterised on several threads
// at once, each into its own target. Returns false when the size is 0 in either
// dimension or too large (target left empty) or the memory cannot be had. The
// procedural primitives draw their rows on up to `threads` threads (the same pixels for
// every count). With a `region` of the raster's size they draw only the region's pixels
// that they can cover; every other pixel stays transparent black (see PrimCanvas).
bool RenderPrimitiveInto(const core::Layer& layer, const core::Document& doc, core::LayerBitmap& target,
                         int frame, int frameCount, int threads = 1, const DrawRegion* region = nullptr);

// Sizes `target` to the layer's PrimitiveRasterSize (reusing its memory when it has that
// size) and clears it to transparent black, as RenderPrimitiveInto does before drawing;
// false (target left empty) as it.
bool PreparePrimitiveRaster(const core::Layer& layer, const core::Document& doc, core::LayerBitmap& target);

// Whether the layer's primitive is drawn row by row (the procedural types), so that
// bands of rows of its raster can be drawn apart.
bool DrawnByRows(const core::Layer& layer);

// Draws rows first .. end - 1 of a primitive drawn by rows (its static render, frame 0 of
// 0) into `target`, prepared by PreparePrimitiveRaster; with a `region` only its pixels,
// as RenderPrimitiveInto. Bands of one target may be drawn at once on several threads;
// together they give RenderPrimitiveInto's raster.
void RenderPrimitiveRows(const core::Layer& layer, const core::Document& doc, core::LayerBitmap& target,
                         int32_t first, int32_t end, const DrawRegion* region = nullptr);

// Renders the layer's primitive into its own SourceBitmap: when the target size differs
// from SourceWidth x SourceHeight (or the source raster, or on a static render the strip,
// does not match the current geometry), releases and
// reallocates SourceBitmap and StripBitmap (WorkStripWidth x WorkStripHeight), clears,
// draws, and recomputes Enable. Callers pass (0, 0) for a static render. Uses the
// layer's document; a layer without one is left disabled. When the strip raster cannot
// be allocated the user is told "Err" and the source raster stays usable. The
// procedural primitives draw their rows on up to `threads` threads, with the same pixels
// for every count.
void RenderPrimitive(core::Layer& layer, int frame, int frameCount, int threads = 1);

// The static render of several layers: as RenderPrimitive(layer, 0, 0, threads) on each,
// in order, with the same results, but different layers are sized, cleared and drawn at
// the same time on up to `threads` threads. Any "Err" reaches the user afterwards, in
// layer order, from the calling thread. `stop`, when given, is asked before each layer is
// started; once it answers true the layers not started yet are left untouched (their
// rasters and Enable as they were) for the caller to render again later.
void RenderPrimitives(const std::vector<core::Layer*>& layers, int threads,
                      const std::function<bool()>& stop = {});

// The static render for the renderers that keep no layer strip (the export in bands, the
// editor's projection): for each layer, SourceWidth x SourceHeight become its raster size
// and its SourceBitmap holds its primitive, several layers at a time on up to `threads`
// threads; its StripBitmap is let go. A raster of size 0 stays empty; one too large, or
// whose memory cannot be had, too, and "Err" is told (from the calling thread, in layer
// order). Enable is recomputed for each layer drawn. `stop` as for RenderPrimitives.
// Returns for each layer whether it was drawn (not left because of `stop`).
std::vector<char> RenderSources(const std::vector<core::Layer*>& layers, int threads,
                                const std::function<bool()>& stop = {});

}  // namespace render
