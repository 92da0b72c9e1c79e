#include "export/gif_encoder.h"

#include <gif_lib.h>

#include "export/colour_quantizer.h"
#include "export/gif_palette.h"

namespace exports {

namespace {

int AppendToByteArray(GifFileType* gif, const GifByteType* data, int length) {
  static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
  return length;
}

}  // namespace

QByteArray EncodeGif(const IndexedImage& image) {
  if (image.width <= 0 || image.height <= 0 || image.width > 0xFFFF || image.height > 0xFFFF) return {};
  if (image.indices.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) return {};
  QByteArray out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, AppendToByteArray, &error);
  if (gif == nullptr) return {};
  GifColorType colours[256];
  for (int i = 0; i < 256; ++i) {
    const uint32_t c = image.palette[static_cast<size_t>(i)];
    colours[i].Red = static_cast<GifByteType>(c >> 16);
    colours[i].Green = static_cast<GifByteType>(c >> 8);
    colours[i].Blue = static_cast<GifByteType>(c);
  }
  ColorMapObject* map = GifMakeMapObject(256, colours);
  bool ok = map != nullptr && EGifPutScreenDesc(gif, image.width, image.height, 8, 0, map) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, image.width, image.height, false, nullptr) == GIF_OK;
  // giflib masks the line in place, so hand it a scratch copy of each row.
  std::vector<GifPixelType> row(static_cast<size_t>(image.width));
  for (int32_t y = 0; ok && y < image.height; ++y) {
    const uint8_t* src = image.indices.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width);
    std::copy(src, src + image.width, row.begin());
    ok = EGifPutLine(gif, row.data(), image.width) == GIF_OK;
  }
  const bool closed = EGifCloseFile(gif, &error) == GIF_OK;
  if (map != nullptr) GifFreeMapObject(map);
  if (!ok || !closed) return {};
  return out;
}

IndexedImage ToGifPalette(const PixelView& image) {
  if (auto exact = ExactPaletteConversion(image)) return std::move(*exact);
  return QuantizeColours(image);
}

QByteArray EncodeGif(const PixelView& image) {
  if (image.Empty() || image.width > 0xFFFF || image.height > 0xFFFF) return {};
  return EncodeGif(ToGifPalette(image));
}

}  // namespace exports
