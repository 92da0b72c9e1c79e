#pragma once
// The layer clipboard block ("PivarelLayer2"), in this order:
//  1. the layer record: a tag and version, every LayerParams field in declaration order
//     (int32 and float little-endian, texts as a UTF-16 unit count and the units);
//  2. 32 bytes: the layer's visibility flag in each style, one byte per style;
//  3. 2048 bytes: PrimShape, UTF-16, zero-terminated (at most 1023 units);
//  4. 2048 bytes: PrimText, the same;
//  5. only when the layer holds a picture: width, height, frame width, frame height and
//     the has-alpha flag (int32 each), then width x height 32-bit pixels.
// The fixed text areas are cut at 1023 units; the record (item 1) carries the texts
// whole, and Paste reads them from there, so long texts survive Copy and Paste.
#include <QByteArray>
#include <cstdint>
#include <optional>

#include "core/layer.h"
#include "core/layer_bitmap.h"
#include "core/limits.h"

namespace core {

class Document;

struct LayerBlock {
  LayerParams params;
  uint8_t visibility[kMaxStyles] = {};
  bool hasImage = false;
  LayerBitmap image;
  int32_t pictureFrameWidth = 0;
  int32_t pictureFrameHeight = 0;
  int32_t imageHasAlpha = 0;
};

// The block of the layer at index0 of doc.
QByteArray BuildLayerBlock(const Document& doc, int index0);
// Nothing when the bytes are not a well-formed block (wrong tag, truncated, sizes that
// do not add up); never reads outside the bytes.
std::optional<LayerBlock> ParseLayerBlock(const QByteArray& bytes);

}  // namespace core
