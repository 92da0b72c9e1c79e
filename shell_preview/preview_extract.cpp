#include "shell_preview/preview_extract.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace shellpreview {

namespace {

const uint8_t kPngSignature6[6] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A};

uint32_t ReadLe32(const char* p) {
  const auto* b = reinterpret_cast<const uint8_t*>(p);
  return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

// A skin file as UTF-16 code units, read line by line.
class SkinReader {
 public:
  explicit SkinReader(const QByteArray& file) {
    units_.resize(static_cast<size_t>(file.size() / 2));
    for (size_t i = 0; i < units_.size(); ++i) {
      units_[i] = static_cast<char16_t>(static_cast<uint8_t>(file[2 * i]) |
                                        (static_cast<uint8_t>(file[2 * i + 1]) << 8));
    }
  }
  size_t Size() const { return units_.size(); }

  // Reads the line at `pos`: sets [begin, begin + length) to at most kSkinLineLimit units of
  // it (line feed excluded) and moves `pos` past its line feed. False at the end.
  bool ReadLine(size_t& pos, size_t& begin, size_t& length) const {
    if (pos >= units_.size()) return false;
    begin = pos;
    size_t end = pos;
    while (end < units_.size() && units_[end] != u'\n') ++end;
    length = std::min<size_t>(end - begin, kSkinLineLimit);
    pos = end < units_.size() ? end + 1 : end;
    return true;
  }

  bool StartsWith(size_t begin, size_t length, std::u16string_view prefix) const {
    if (length < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), units_.begin() + static_cast<ptrdiff_t>(begin));
  }

  // The value after the first "=" of the line, ending at the first unit below 32.
  QByteArray Value(size_t begin, size_t length) const {
    size_t i = 0;
    while (i < length && units_[begin + i] != u'=') ++i;
    if (i == length) return {};
    size_t start = begin + i + 1;
    size_t n = 0;
    while (start + n < begin + length && units_[start + n] >= 32 && n < kSkinValueLimit) ++n;
    return DecodeSkinValue(units_.data() + start, static_cast<int>(n));
  }

 private:
  std::vector<char16_t> units_;
};

std::optional<QByteArray> ExtractSkin(const QByteArray& file) {
  static const char kSkinTag[16] = {'\r', 0, '\n', 0, '[', 0, 'S', 0, 'k', 0, 'i', 0, 'n', 0, ']', 0};
  if (file.size() < 18 || std::memcmp(file.constData() + 2, kSkinTag, 16) != 0) return std::nullopt;
  SkinReader reader(file);
  const std::u16string_view header = u"[Thumbnail]";
  size_t pos = 10;  // byte-order mark, the tag, and one more unit
  size_t begin = 0, length = 0;

  bool found = false;
  while (reader.ReadLine(pos, begin, length)) {
    if (reader.StartsWith(begin, length, header)) {
      found = true;
      break;
    }
    if (reader.StartsWith(begin, length, u"[")) break;
  }
  if (!found) {
    pos = 0;
    while (reader.ReadLine(pos, begin, length)) {
      if (reader.StartsWith(begin, length, header)) {
        found = true;
        break;
      }
      if (reader.StartsWith(begin, length, u"[End]")) break;
    }
  }
  if (!found) return std::nullopt;
  const size_t sectionStart = pos;

  QByteArray out;
  QByteArray value;
  if (reader.ReadLine(pos, begin, length) && reader.StartsWith(begin, length, u"T0=")) {
    value = reader.Value(begin, length);
  } else {
    pos = sectionStart;
    while (reader.ReadLine(pos, begin, length)) {
      if (reader.StartsWith(begin, length, u"[")) break;
      if (reader.StartsWith(begin, length, u"T0=")) {
        value = reader.Value(begin, length);
        break;
      }
    }
  }
  while (!value.isEmpty()) {
    out.append(value);
    value.clear();
    if (!reader.ReadLine(pos, begin, length) || reader.StartsWith(begin, length, u"[")) break;
    value = reader.Value(begin, length);
  }
  if (out.isEmpty()) return std::nullopt;
  return out;
}

}  // namespace

QByteArray DecodeSkinValue(const char16_t* units, int count) {
  QByteArray out;
  int i = 0;
  auto full = [&] { return out.size() >= kSkinBytesPerLine; };
  while (i + 3 < count && (units[i] & 0xC000) == 0x8000 && !full()) {
    const uint32_t c0 = units[i], c1 = units[i + 1], c2 = units[i + 2], c3 = units[i + 3];
    const uint8_t bytes[7] = {
        static_cast<uint8_t>((c0 & 0x3FC0) >> 6),
        static_cast<uint8_t>(((c0 & 0x3F) << 2) | ((c1 & 0x3000) >> 12)),
        static_cast<uint8_t>((c1 & 0x0FF0) >> 4),
        static_cast<uint8_t>(((c1 & 0xF) << 4) | ((c2 & 0x3C00) >> 10)),
        static_cast<uint8_t>((c2 & 0x3FC) >> 2),
        static_cast<uint8_t>(((c2 & 3) << 6) | ((c3 & 0x3F00) >> 8)),
        static_cast<uint8_t>(c3 & 0xFF),
    };
    for (uint8_t b : bytes) {
      if (full()) break;
      out.append(static_cast<char>(b));
    }
    i += 4;
  }
  // A marked group cut short by the end of the value counts as plain units.
  for (; i < count && !full(); ++i) out.append(static_cast<char>(units[i] & 0xFF));
  return out;
}

std::optional<QByteArray> ExtractPreviewPng(const QByteArray& file) {
  if (file.size() > kMaxInputBytes || file.size() < 2) return std::nullopt;
  const auto b0 = static_cast<uint8_t>(file[0]), b1 = static_cast<uint8_t>(file[1]);
  if (b0 == 0x89 && b1 == 0x50) return file;
  if (b0 == 'P' && b1 == 'V') {
    if (file.size() < 6) return std::nullopt;
    const uint32_t v = ReadLe32(file.constData() + 2);
    if (v < 6 || v > static_cast<uint64_t>(file.size())) return std::nullopt;
    QByteArray png(reinterpret_cast<const char*>(kPngSignature6), 6);
    png.append(file.constData() + 6, static_cast<qsizetype>(v - 6));
    return png;
  }
  return std::nullopt;
}

std::optional<QByteArray> ExtractImageBytes(const QByteArray& file) {
  if (file.size() >= 2 && static_cast<uint8_t>(file[0]) == 0xFF && static_cast<uint8_t>(file[1]) == 0xFE) {
    if (file.size() > kMaxInputBytes) return std::nullopt;
    return ExtractSkin(file);
  }
  return ExtractPreviewPng(file);
}

}  // namespace shellpreview
