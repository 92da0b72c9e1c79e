#include "export/png_chunks.h"

#include <zlib.h>

#include <cstring>

namespace exports {

void AppendBigEndian32(QByteArray& out, uint32_t v) {
  const char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                     static_cast<char>(v)};
  out.append(b, 4);
}

void AppendBigEndian16(QByteArray& out, uint16_t v) {
  const char b[2] = {static_cast<char>(v >> 8), static_cast<char>(v)};
  out.append(b, 2);
}

uint32_t ReadBigEndian32(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return (uint32_t{u[0]} << 24) | (uint32_t{u[1]} << 16) | (uint32_t{u[2]} << 8) | uint32_t{u[3]};
}

namespace {

uint32_t ChunkCrc(const char* type, const char* data, size_t length) {
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, reinterpret_cast<const Bytef*>(type), 4);
  // zlib takes lengths as uInt; feed large data in pieces.
  while (length > 0) {
    const uInt piece = length > (1u << 30) ? (1u << 30) : static_cast<uInt>(length);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(data), piece);
    data += piece;
    length -= piece;
  }
  return static_cast<uint32_t>(crc);
}

}  // namespace

void AppendPngChunk(QByteArray& out, const char type[4], const QByteArray& data) {
  AppendBigEndian32(out, static_cast<uint32_t>(data.size()));
  out.append(type, 4);
  out.append(data);
  AppendBigEndian32(out, ChunkCrc(type, data.constData(), static_cast<size_t>(data.size())));
}

QByteArray PngSignatureAndRgbaHeader(uint32_t width, uint32_t height) {
  QByteArray out(kPngSignature, 8);
  QByteArray ihdr;
  AppendBigEndian32(ihdr, width);
  AppendBigEndian32(ihdr, height);
  ihdr.append("\x08\x06\x00\x00\x00", 5);
  AppendPngChunk(out, "IHDR", ihdr);
  return out;
}

std::optional<std::vector<PngChunk>> ParsePngChunks(const QByteArray& png) {
  if (png.size() < 8 || std::memcmp(png.constData(), kPngSignature, 8) != 0) return std::nullopt;
  std::vector<PngChunk> chunks;
  size_t pos = 8;
  const size_t size = static_cast<size_t>(png.size());
  const char* p = png.constData();
  while (pos + 12 <= size) {
    const uint32_t length = ReadBigEndian32(p + pos);
    if (length > 0x7FFFFFFFu || length > size - pos - 12) return std::nullopt;
    const char* type = p + pos + 4;
    const char* data = type + 4;
    if (ReadBigEndian32(data + length) != ChunkCrc(type, data, length)) return std::nullopt;
    chunks.push_back({QByteArray(type, 4), QByteArray(data, static_cast<qsizetype>(length))});
    pos += 12 + length;
    if (std::memcmp(type, "IEND", 4) == 0) return chunks;
  }
  return std::nullopt;
}

std::optional<PngImageData> ExtractPngImageData(const QByteArray& png) {
  auto chunks = ParsePngChunks(png);
  if (!chunks || chunks->empty() || chunks->front().type != "IHDR" || chunks->front().data.size() != 13)
    return std::nullopt;
  PngImageData out;
  const QByteArray& ihdr = chunks->front().data;
  out.width = ReadBigEndian32(ihdr.constData());
  out.height = ReadBigEndian32(ihdr.constData() + 4);
  out.bitDepth = static_cast<uint8_t>(ihdr[8]);
  out.colourType = static_cast<uint8_t>(ihdr[9]);
  out.interlace = static_cast<uint8_t>(ihdr[12]);
  bool any = false;
  for (const PngChunk& c : *chunks) {
    if (c.type != "IDAT") continue;
    if (static_cast<size_t>(out.compressed.size()) + static_cast<size_t>(c.data.size()) > 0x7FFFFFF0u)
      return std::nullopt;
    out.compressed.append(c.data);
    any = true;
  }
  if (!any) return std::nullopt;
  return out;
}

}  // namespace exports
