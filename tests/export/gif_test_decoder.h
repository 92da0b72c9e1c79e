#pragma once
// Decodes every image of a GIF in memory to 0xRRGGBB pixels with giflib's reader, for
// checking what our encoder and container wrote.
#include <gif_lib.h>

#include <QByteArray>
#include <cstdint>
#include <cstring>
#include <vector>

namespace testing_tools {

struct DecodedGif {
  bool ok = false;
  int width = 0, height = 0;
  std::vector<std::vector<uint32_t>> frames;
};

inline DecodedGif DecodeGif(const QByteArray& bytes) {
  struct Source {
    const QByteArray* data;
    qsizetype pos;
  } src{&bytes, 0};
  auto read = [](GifFileType* g, GifByteType* buf, int n) -> int {
    auto* s = static_cast<Source*>(g->UserData);
    const qsizetype k = std::min<qsizetype>(n, s->data->size() - s->pos);
    std::memcpy(buf, s->data->constData() + s->pos, static_cast<size_t>(k));
    s->pos += k;
    return static_cast<int>(k);
  };
  DecodedGif out;
  int err = 0;
  GifFileType* g = DGifOpen(&src, read, &err);
  if (!g) return out;
  if (DGifSlurp(g) == GIF_OK) {
    out.ok = true;
    out.width = g->SWidth;
    out.height = g->SHeight;
    for (int i = 0; i < g->ImageCount; ++i) {
      const SavedImage& im = g->SavedImages[i];
      const ColorMapObject* map = im.ImageDesc.ColorMap ? im.ImageDesc.ColorMap : g->SColorMap;
      std::vector<uint32_t> px;
      const int n = im.ImageDesc.Width * im.ImageDesc.Height;
      for (int p = 0; p < n; ++p) {
        const GifColorType c = map->Colors[im.RasterBits[p]];
        px.push_back(uint32_t{c.Red} << 16 | uint32_t{c.Green} << 8 | c.Blue);
      }
      out.frames.push_back(std::move(px));
    }
  }
  DGifCloseFile(g, &err);
  return out;
}

}  // namespace testing_tools
