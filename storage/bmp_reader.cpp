#include "storage/bmp_reader.h"

#include <cstdint>

#include "storage/image_limits.h"

namespace storage {
namespace {

constexpr int64_t kFileHeaderSize = 14;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;

uint32_t U16(const QByteArray& d, qsizetype at) {
  return static_cast<uint8_t>(d[at]) | (static_cast<uint32_t>(static_cast<uint8_t>(d[at + 1])) << 8);
}

uint32_t U32(const QByteArray& d, qsizetype at) {
  return U16(d, at) | (U16(d, at + 2) << 16);
}

Bmp32Status Fail(QString* error, const char* text) {
  if (error) *error = QString::fromLatin1(text);
  return Bmp32Status::Damaged;
}

}  // namespace

Bmp32Status ReadBmp32(const QByteArray& data, DecodedImage& out, QString* error) {
  const int64_t size = data.size();
  // File header, then at least the 16 bytes of the info header up to the bit count.
  if (size < kFileHeaderSize + 16 || data[0] != 'B' || data[1] != 'M') return Bmp32Status::NotBmp32;
  const uint32_t headerSize = U32(data, 14);
  if (headerSize < 40) return Bmp32Status::NotBmp32;  // core headers have no 32-bit form
  if (U16(data, 28) != 32) return Bmp32Status::NotBmp32;
  if (size < kFileHeaderSize + 40) return Fail(error, "Truncated BMP header");

  const uint32_t compression = U32(data, 30);
  if (compression == kBiBitfields) {
    // Masks follow a 40-byte header or sit inside a larger one (version 3 and later
    // headers add an alpha mask); only the plain byte order (B, G, R in the first three
    // bytes, alpha or nothing in the fourth) is read here.
    const int64_t masksAt = kFileHeaderSize + 40;
    if (size < masksAt + 12) return Fail(error, "Truncated BMP masks");
    if (U32(data, masksAt) != 0x00FF0000u || U32(data, masksAt + 4) != 0x0000FF00u ||
        U32(data, masksAt + 8) != 0x000000FFu)
      return Bmp32Status::NotBmp32;
    if (headerSize >= 56) {
      if (size < masksAt + 16) return Fail(error, "Truncated BMP masks");
      const uint32_t alphaMask = U32(data, masksAt + 12);
      if (alphaMask != 0xFF000000u && alphaMask != 0) return Bmp32Status::NotBmp32;
    }
  } else if (compression != kBiRgb) {
    return Bmp32Status::NotBmp32;
  }

  const int64_t width = static_cast<int32_t>(U32(data, 18));
  const int64_t rawHeight = static_cast<int32_t>(U32(data, 22));
  const bool topDown = rawHeight < 0;
  const int64_t height = topDown ? -rawHeight : rawHeight;
  if (!ImageSizeAllowed(width, height)) return Fail(error, "Invalid or too large BMP size");

  const int64_t offset = U32(data, 10);
  const int64_t rowBytes = width * 4;
  if (offset < kFileHeaderSize + int64_t{headerSize} || offset > size || size - offset < rowBytes * height)
    return Fail(error, "Truncated BMP pixel data");

  DecodedImage decoded;
  if (!decoded.bitmap.Allocate(static_cast<int32_t>(width), static_cast<int32_t>(height)))
    return Fail(error, "Out of memory");
  const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData()) + offset;
  for (int64_t y = 0; y < height; ++y) {
    const uint8_t* src = bytes + (topDown ? y : height - 1 - y) * rowBytes;
    uint32_t* dst = decoded.bitmap.Row(static_cast<int>(y));
    for (int64_t x = 0; x < width; ++x, src += 4)
      dst[x] = src[0] | (uint32_t{src[1]} << 8) | (uint32_t{src[2]} << 16) | (uint32_t{src[3]} << 24);
  }
  decoded.hasAlpha = true;
  out = std::move(decoded);
  return Bmp32Status::Decoded;
}

}  // namespace storage
