#pragma once
// Single-image GIF encoding (giflib). The file is a GIF87a with a 256-entry global
// colour table and one full-size image with no transparency: alpha is dropped, so
// callers render GIF frames over an opaque background.
#include <QByteArray>

#include "export/indexed_image.h"
#include "export/pixel_view.h"

namespace exports {

// Empty on failure (empty image, sizes above 65535, encoder error).
QByteArray EncodeGif(const IndexedImage& image);

// The exact palette when the image has at most 255 distinct colours, otherwise the
// colours reduced by QuantizeColours.
IndexedImage ToGifPalette(const PixelView& image);
QByteArray EncodeGif(const PixelView& image);

}  // namespace exports
