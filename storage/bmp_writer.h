#pragma once
// BMP writers onto a byte sink: a 14-byte file header, an info header (96 dpi) and
// bottom-up rows.
// Alpha: WriteBmp24 drops it and writes the stored colour (40-byte header, BI_RGB).
// WriteBmp32 keeps it as the fourth byte of each pixel (B, G, R, A), straight, as the
// pixels hold it, and says so: a 124-byte version 5 header with BI_BITFIELDS and the
// masks R 0x00FF0000, G 0x0000FF00, B 0x000000FF, A 0xFF000000 (sRGB). The colour masks
// sit where a reader of the 40-byte header looks for BI_BITFIELDS masks, so such a
// reader still gets the same pixels.
#include <QByteArray>

#include "core/layer_bitmap.h"

namespace storage {

// Appends a 24-bit BMP of `bitmap` to `out` (rows padded to 4 bytes).
void WriteBmp24(const core::LayerBitmap& bitmap, QByteArray& out);
// Appends a 32-bit BMP with alpha of `bitmap` to `out`.
void WriteBmp32(const core::LayerBitmap& bitmap, QByteArray& out);

}  // namespace storage
