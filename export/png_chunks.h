#pragma once
// Reading and writing PNG chunks: length (32-bit big-endian), 4-byte type, data, and
// the CRC-32 over type and data.
#include <QByteArray>
#include <cstdint>
#include <optional>
#include <vector>

namespace exports {

struct PngChunk {
  QByteArray type;  // 4 bytes
  QByteArray data;
};

// The chunks of a PNG file from the signature up to and including IEND; nothing when
// the signature is wrong, a chunk runs past the end, a CRC does not match or IEND is
// missing.
std::optional<std::vector<PngChunk>> ParsePngChunks(const QByteArray& png);

// What an animation frame needs from an encoded PNG: its header values and all of its
// compressed image data (every IDAT chunk's data, in order).
struct PngImageData {
  uint32_t width = 0;
  uint32_t height = 0;
  uint8_t bitDepth = 0;
  uint8_t colourType = 0;
  uint8_t interlace = 0;
  QByteArray compressed;
};
std::optional<PngImageData> ExtractPngImageData(const QByteArray& png);

void AppendBigEndian32(QByteArray& out, uint32_t v);
void AppendBigEndian16(QByteArray& out, uint16_t v);
uint32_t ReadBigEndian32(const char* p);

// Appends one chunk with its length and CRC. The data must be shorter than 2^31 bytes.
void AppendPngChunk(QByteArray& out, const char type[4], const QByteArray& data);

// The signature and the IHDR chunk of a width x height image of 8-bit RGBA (colour type
// 6, no interlace): how every PNG the exporters write begins.
QByteArray PngSignatureAndRgbaHeader(uint32_t width, uint32_t height);

inline constexpr char kPngSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};

}  // namespace exports
