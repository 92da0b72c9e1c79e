#pragma once
// The view that RenderPrimitive hands to a primitive for one call: the layer's source
// raster (and, for the Image primitive, the decoded picture with all its frames).
#include <cstdint>
#include <limits>

#include "core/layer_bitmap.h"

namespace render {

class DrawRegion;

struct PrimCanvas {
  core::LayerBitmap* source = nullptr;        // the raster to draw on (QPainter via AsImage())
  core::LayerBitmap* imageSurface = nullptr;  // Image primitive: the decoded picture; may be empty
  uint32_t* pixels = nullptr;                 // source->pixels.data()
  int32_t width = 0;
  int32_t height = 0;
  // When given, the pixels that must be drawn: the procedural primitives draw only those
  // of them they can cover and leave every other pixel as it is (the caller has cleared
  // the raster; what it leaves there is transparent like the pixels the primitive would
  // have drawn outside its cover). Text, Shape and Image draw the whole raster anyway.
  const DrawRegion* region = nullptr;
  // The procedural primitives draw rows firstRow .. endRow - 1 only (clipped to the
  // raster), so that bands of one raster can be drawn apart, on several threads.
  int32_t firstRow = 0;
  int32_t endRow = std::numeric_limits<int32_t>::max();
};

}  // namespace render
