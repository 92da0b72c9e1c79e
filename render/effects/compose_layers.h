#pragma once
// Composition of the layers' strips into the output strip and its premultiplied display
// copy.
#include <cstddef>
#include <cstdint>

#include "core/layer_bitmap.h"

namespace core {
class Document;
}

namespace render {

// The document-wide render buffers, both WorkStripWidth x WorkStripHeight.
struct OutputBuffers {
  core::LayerBitmap OutputStrip;   // all layers composed, straight alpha
  core::LayerBitmap DisplayStrip;  // premultiplied copy for alpha-blended drawing
};

// The opaque background pixel 0xFF000000 | R << 16 | G << 8 | B (channels masked to a byte).
uint32_t BackgroundPixel(int32_t r, int32_t g, int32_t b);

// Puts n pixels of a layer strip over the output: an opaque source pixel or a fully
// transparent destination pixel is replaced by the source, a transparent source pixel
// changes nothing, anything else is blended with BlendOver.
void ComposeOver(uint32_t* dst, const uint32_t* src, size_t n);

// Fills OutputStrip with the background (opaque flag) or with 0, composes every enabled
// layer that has a strip, bottom layer first, then writes DisplayStrip. Does nothing
// while OutputStrip is empty. Strips of another size than OutputStrip are skipped.
void ComposeLayers(core::Document& doc, OutputBuffers& out, bool opaqueBackground);

}  // namespace render
