#include "export/still_encoder.h"

#include <cstring>

#include "export/gif_encoder.h"
#include "export/png_encoder.h"
#include "export/tga_writer.h"
#include "storage/bmp_writer.h"
#include "storage/image_io.h"

namespace exports {

core::LayerBitmap CopyPixels(const PixelView& image) {
  core::LayerBitmap out;
  if (image.Empty() || !out.Allocate(image.width, image.height)) return out;
  for (int32_t y = 0; y < image.height; ++y)
    std::memcpy(out.Row(y), image.Row(y), static_cast<size_t>(image.width) * 4);
  return out;
}

core::LayerBitmap ComposeOverBlack(const PixelView& image) {
  core::LayerBitmap out;
  if (image.Empty() || !out.Allocate(image.width, image.height)) return out;
  for (int32_t y = 0; y < image.height; ++y) {
    const uint32_t* src = image.Row(y);
    uint32_t* dst = out.Row(y);
    for (int32_t x = 0; x < image.width; ++x) {
      const uint32_t p = src[x];
      const uint32_t a = p >> 24;
      if (a == 255) {
        dst[x] = p;
        continue;
      }
      const uint32_t r = (((p >> 16) & 0xFF) * a + 127) / 255;
      const uint32_t g = (((p >> 8) & 0xFF) * a + 127) / 255;
      const uint32_t b = ((p & 0xFF) * a + 127) / 255;
      dst[x] = 0xFF000000u | r << 16 | g << 8 | b;
    }
  }
  return out;
}

QByteArray EncodeStill(const PixelView& image, ImageFileType type, int32_t threads, int jpegQuality) {
  if (image.Empty()) return {};
  QByteArray out;
  switch (type) {
    case ImageFileType::kTga:
      return EncodeTga(image);
    case ImageFileType::kGif:
      return EncodeGif(image);
    case ImageFileType::kBmp24: {
      const core::LayerBitmap rgb = ComposeOverBlack(image);
      if (rgb.Empty()) return {};
      storage::WriteBmp24(rgb, out);
      return out;
    }
    case ImageFileType::kPng:
      return EncodePng(image, threads);
    case ImageFileType::kBmp32:
    case ImageFileType::kJpeg: {
      const core::LayerBitmap copy = CopyPixels(image);
      if (copy.Empty()) return {};
      const char* mime = type == ImageFileType::kJpeg ? "image/jpeg" : "image/bmp";
      if (!storage::EncodeImage(copy, QString::fromLatin1(mime), out, jpegQuality)) return {};
      return out;
    }
  }
  return {};
}

}  // namespace exports
