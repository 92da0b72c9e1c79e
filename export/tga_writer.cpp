#include "export/tga_writer.h"

#include <cstring>

namespace exports {

QByteArray EncodeTga(const PixelView& image) {
  if (image.Empty() || image.width > 0xFFFF || image.height > 0xFFFF) return {};
  const size_t row_bytes = static_cast<size_t>(image.width) * 4;
  QByteArray out(static_cast<qsizetype>(18 + row_bytes * static_cast<size_t>(image.height)), '\0');
  auto* p = reinterpret_cast<unsigned char*>(out.data());
  p[2] = 2;
  p[12] = static_cast<unsigned char>(image.width & 0xFF);
  p[13] = static_cast<unsigned char>(image.width >> 8);
  p[14] = static_cast<unsigned char>(image.height & 0xFF);
  p[15] = static_cast<unsigned char>(image.height >> 8);
  p[16] = 32;
  p[17] = 0x28;
  unsigned char* dst = p + 18;
  for (int32_t y = 0; y < image.height; ++y) {
    const uint32_t* src = image.Row(y);
    for (int32_t x = 0; x < image.width; ++x) {
      const uint32_t c = src[x];
      dst[0] = static_cast<unsigned char>(c);
      dst[1] = static_cast<unsigned char>(c >> 8);
      dst[2] = static_cast<unsigned char>(c >> 16);
      dst[3] = static_cast<unsigned char>(c >> 24);
      dst += 4;
    }
  }
  return out;
}

}  // namespace exports
