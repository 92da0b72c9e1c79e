#pragma once
// BMP writers onto a byte sink. Both write a 14-byte file header, a 40-byte info header
// (BI_RGB, 96 dpi) and bottom-up rows.
// Alpha: WriteBmp24 drops it and writes the stored colour; WriteBmp32 keeps it as the fourth
// byte of each pixel (B, G, R, A), straight, as the pixels hold it.
#include <QByteArray>

#include "core/layer_bitmap.h"

namespace storage {

// Appends a 24-bit BMP of `bitmap` to `out` (rows padded to 4 bytes).
void WriteBmp24(const core::LayerBitmap& bitmap, QByteArray& out);
// Appends a 32-bit BMP of `bitmap` to `out`.
void WriteBmp32(const core::LayerBitmap& bitmap, QByteArray& out);

}  // namespace storage
