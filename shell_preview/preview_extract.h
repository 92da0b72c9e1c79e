#pragma once
// Finding the preview picture of a document or a skin file.
//
// A document starts with "PV", a 32-bit little-endian length V and the first preview PNG
// from its seventh byte on; the PNG signature is restored in front of those bytes. A file
// that starts with 0x89 0x50 is a PNG as a whole. A skin file (UTF-16LE with "\r\n[Skin]")
// carries an image file in the values T0, T1, ... of its "[Thumbnail]" section.
//
// Bounds (every read stays inside the input):
// - V below 6 or beyond the end of the input: no image.
// - Skin lines: only the first 1023 code units of a line are looked at; the rest of that
//   line is skipped up to its line feed.
// - Skin values: at most 519 code units of a value are decoded, and one line yields at
//   most 256 bytes; anything beyond is dropped.
#include <QByteArray>
#include <optional>

namespace shellpreview {

constexpr int kSkinLineLimit = 1023;
constexpr int kSkinValueLimit = 519;
constexpr int kSkinBytesPerLine = 256;
// Largest input the extractors read at all.
constexpr int64_t kMaxInputBytes = 256LL * 1024 * 1024;

// The image file bytes inside `file` (a document, a PNG or a skin file), or nothing.
std::optional<QByteArray> ExtractImageBytes(const QByteArray& file);

// The "PV" preview block or a whole PNG only (what the older library reads).
std::optional<QByteArray> ExtractPreviewPng(const QByteArray& file);

// Decodes one skin value (UTF-16 code units) to bytes, at most kSkinBytesPerLine.
QByteArray DecodeSkinValue(const char16_t* units, int count);

}  // namespace shellpreview
