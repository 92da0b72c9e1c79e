#include "storage/bmp_writer.h"

#include <cstdint>

namespace storage {
namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kV5HeaderSize = 124;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kLcsSrgb = 0x73524742;  // 'sRGB'
constexpr uint32_t kLcsGmImages = 4;       // perceptual rendering intent
constexpr int32_t kPixelsPerMetre = 3780;  // 96 dpi

void PutU16(QByteArray& out, uint32_t v) {
  out.append(static_cast<char>(v & 0xFF));
  out.append(static_cast<char>((v >> 8) & 0xFF));
}

void PutU32(QByteArray& out, uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

void WriteBmp(const core::LayerBitmap& bitmap, int bitsPerPixel, QByteArray& out) {
  const bool withAlpha = bitsPerPixel == 32;
  const int bytesPerPixel = bitsPerPixel / 8;
  const uint32_t width = bitmap.Empty() ? 0 : static_cast<uint32_t>(bitmap.width);
  const uint32_t height = bitmap.Empty() ? 0 : static_cast<uint32_t>(bitmap.height);
  const uint32_t stride = (width * bytesPerPixel + 3) & ~3u;
  const uint32_t imageSize = stride * height;
  const uint32_t headerSize = withAlpha ? kV5HeaderSize : kInfoHeaderSize;
  const uint32_t offset = kFileHeaderSize + headerSize;

  out.reserve(out.size() + offset + imageSize);
  out.append("BM", 2);
  PutU32(out, offset + imageSize);
  PutU32(out, 0);
  PutU32(out, offset);
  PutU32(out, headerSize);
  PutU32(out, width);
  PutU32(out, height);  // positive: bottom-up rows
  PutU16(out, 1);
  PutU16(out, static_cast<uint32_t>(bitsPerPixel));
  PutU32(out, withAlpha ? kBiBitfields : kBiRgb);
  PutU32(out, imageSize);
  PutU32(out, kPixelsPerMetre);
  PutU32(out, kPixelsPerMetre);
  PutU32(out, 0);
  PutU32(out, 0);
  if (withAlpha) {
    PutU32(out, 0x00FF0000u);  // red, green, blue and alpha masks
    PutU32(out, 0x0000FF00u);
    PutU32(out, 0x000000FFu);
    PutU32(out, 0xFF000000u);
    PutU32(out, kLcsSrgb);
    for (int i = 0; i < 9 + 3; ++i) PutU32(out, 0);  // endpoints, gamma: unused for sRGB
    PutU32(out, kLcsGmImages);
    for (int i = 0; i < 3; ++i) PutU32(out, 0);  // no profile; reserved
  }

  const uint32_t padding = stride - width * bytesPerPixel;
  for (int64_t y = static_cast<int64_t>(height) - 1; y >= 0; --y) {
    const uint32_t* row = bitmap.Row(static_cast<int>(y));
    for (uint32_t x = 0; x < width; ++x) {
      const uint32_t p = row[x];
      out.append(static_cast<char>(p & 0xFF));
      out.append(static_cast<char>((p >> 8) & 0xFF));
      out.append(static_cast<char>((p >> 16) & 0xFF));
      if (withAlpha) out.append(static_cast<char>(p >> 24));
    }
    for (uint32_t i = 0; i < padding; ++i) out.append('\0');
  }
}

}  // namespace

void WriteBmp24(const core::LayerBitmap& bitmap, QByteArray& out) {
  WriteBmp(bitmap, 24, out);
}

void WriteBmp32(const core::LayerBitmap& bitmap, QByteArray& out) {
  WriteBmp(bitmap, 32, out);
}

}  // namespace storage
