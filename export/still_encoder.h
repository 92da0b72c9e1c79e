#pragma once
// Encoding one still image (a whole strip or one frame) as a file of the chosen type.
// Alpha: BMP 32-bit, PNG and TGA keep it; BMP 24-bit is the image composed over black
// (callers render those over the opaque background, so nothing shows through); JPEG
// and GIF drop it.
#include <QByteArray>

#include "core/layer_bitmap.h"
#include "export/image_file_type.h"
#include "export/pixel_view.h"
#include "storage/image_io.h"

namespace exports {

// The image over black with alpha blending, as a fully opaque raster (the 24-bit
// conversion): each channel becomes channel x alpha / 255, rounded to nearest.
core::LayerBitmap ComposeOverBlack(const PixelView& image);

// A contiguous copy of a view (an empty raster when memory cannot be had).
core::LayerBitmap CopyPixels(const PixelView& image);

// The file bytes; empty when the encoder fails or the image is too large for the type.
// threads: for the encoders that split their work (PNG); 0 = the render thread count.
// jpegQuality: 1 to 100, for JPEG.
QByteArray EncodeStill(const PixelView& image, ImageFileType type, int32_t threads = 0,
                       int jpegQuality = storage::kDefaultJpegQuality);

}  // namespace exports
