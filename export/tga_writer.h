#pragma once
// Uncompressed 32-bit true-colour TGA: an 18-byte header (type 2, 32 bits per pixel,
// descriptor 0x28 = 8 alpha bits and top-left origin), then the rows top to bottom as
// B, G, R, A bytes. Alpha is written as it is (straight). No colour map, no footer.
#include <QByteArray>

#include "export/pixel_view.h"

namespace exports {

// Returns the file bytes; empty when the image is empty or larger than the format's
// 16-bit width and height fields allow.
QByteArray EncodeTga(const PixelView& image);

}  // namespace exports
