#pragma once
// Our own reader for uncompressed 32-bit BMPs that keeps the fourth byte of every pixel as
// alpha (the platform decoder treats such files as opaque RGB).
#include <QByteArray>
#include <QString>

#include "storage/image_io.h"

namespace storage {

enum class Bmp32Status {
  Decoded,   // `out` holds the picture; hasAlpha is true
  NotBmp32,  // not a 32-bit BI_RGB / plain-mask BI_BITFIELDS BMP: use the general decoder
  Damaged,   // a 32-bit BMP whose header or pixel data is invalid or truncated
};

// Reads `data` as a 32-bit BMP. Bottom-up and top-down files are both accepted; sizes are
// bounded by image_limits.h. `out` is only written when Decoded is returned.
Bmp32Status ReadBmp32(const QByteArray& data, DecodedImage& out, QString* error = nullptr);

}  // namespace storage
