#pragma once
// Small picture fixtures built in memory for the image service tests.
#include <zlib.h>
#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <vector>

#include "core/layer_bitmap.h"
#include "support/encoded_bytes.h"

namespace imagetest {

inline core::LayerBitmap Bitmap(int w, int h, const std::vector<uint32_t>& pixels) {
  core::LayerBitmap b;
  b.Allocate(w, h);
  b.pixels = pixels;
  return b;
}

inline QByteArray EncodeQt(const QImage& image, const char* format) {
  return test_support::Encode(image, format);
}

// A 2 x 2 RGBA PNG: opaque red, half-transparent green, transparent blue, opaque white.
inline const std::vector<uint32_t>& AlphaPngPixels() {
  static const std::vector<uint32_t> p = {0xFFFF0000u, 0x8000FF00u, 0x000000FFu, 0xFFFFFFFFu};
  return p;
}

inline QByteArray AlphaPng() {
  QImage image(2, 2, QImage::Format_ARGB32);
  for (int i = 0; i < 4; ++i) image.setPixel(i % 2, i / 2, AlphaPngPixels()[i]);
  return EncodeQt(image, "PNG");
}

inline void PutLe(QByteArray& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i, v >>= 8) out.append(static_cast<char>(v & 0xFF));
}

// A 32-bit BI_RGB BMP by hand; `rows` are 0xAARRGGBB words listed top row first, and are
// stored bottom-up unless topDown. `dataBytes` < 0 keeps all the pixel data.
inline QByteArray Bmp32(int w, int h, const std::vector<uint32_t>& rows, bool topDown = false,
                        int dataBytes = -1) {
  QByteArray pixels;
  for (int r = 0; r < h; ++r) {
    const int y = topDown ? r : h - 1 - r;
    for (int x = 0; x < w; ++x) PutLe(pixels, rows[static_cast<size_t>(y * w + x)], 4);
  }
  if (dataBytes >= 0) pixels.truncate(dataBytes);
  QByteArray out("BM");
  PutLe(out, 54 + static_cast<uint32_t>(pixels.size()), 4);
  PutLe(out, 0, 4);
  PutLe(out, 54, 4);
  PutLe(out, 40, 4);
  PutLe(out, static_cast<uint32_t>(w), 4);
  PutLe(out, static_cast<uint32_t>(topDown ? -h : h), 4);
  PutLe(out, 1, 2);
  PutLe(out, 32, 2);
  PutLe(out, 0, 4);
  PutLe(out, static_cast<uint32_t>(pixels.size()), 4);
  PutLe(out, 0, 16);
  return out + pixels;
}

// A well-formed PNG that claims w x h in its header but holds no pixel data.
inline QByteArray PngHeaderOnly(uint32_t w, uint32_t h) {
  QByteArray out("\x89PNG\r\n\x1a\n", 8);
  auto chunk = [&out](const char* type, const QByteArray& data) {
    QByteArray body(type, 4);
    body += data;
    QByteArray len;
    for (int i = 3; i >= 0; --i) len.append(static_cast<char>((data.size() >> (8 * i)) & 0xFF));
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.constData()), body.size());
    out += len + body;
    for (int i = 3; i >= 0; --i) out.append(static_cast<char>((crc >> (8 * i)) & 0xFF));
  };
  QByteArray ihdr;
  for (uint32_t v : {w, h})
    for (int i = 3; i >= 0; --i) ihdr.append(static_cast<char>((v >> (8 * i)) & 0xFF));
  ihdr.append("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA
  chunk("IHDR", ihdr);
  chunk("IDAT", QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8));  // empty zlib stream
  chunk("IEND", QByteArray());
  return out;
}

}  // namespace imagetest
