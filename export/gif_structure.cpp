#include "export/gif_structure.h"

#include <cstring>

namespace exports {

namespace {

class Cursor {
 public:
  explicit Cursor(const QByteArray& b)
      : p_(reinterpret_cast<const unsigned char*>(b.constData())), n_(b.size()) {}
  bool Has(qsizetype k) const { return k >= 0 && n_ - pos_ >= k; }
  unsigned char Byte() { return p_[pos_++]; }
  uint16_t Word() {
    const uint16_t v = static_cast<uint16_t>(p_[pos_] | (p_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
  }
  void Skip(qsizetype k) { pos_ += k; }
  qsizetype Pos() const { return pos_; }
  const unsigned char* At(qsizetype i) const { return p_ + i; }

  // Skips data sub-blocks up to and including the zero-length terminator.
  bool SkipSubBlocks() {
    while (Has(1)) {
      const unsigned char len = Byte();
      if (len == 0) return true;
      if (!Has(len)) return false;
      Skip(len);
    }
    return false;
  }

 private:
  const unsigned char* p_;
  qsizetype n_;
  qsizetype pos_ = 0;
};

QByteArray ColourTable(const unsigned char* p, qsizetype bytes) {
  QByteArray table(768, '\0');
  std::memcpy(table.data(), p, static_cast<size_t>(bytes));
  return table;
}

}  // namespace

std::optional<GifImageData> ParseGifFirstImage(const QByteArray& gif) {
  Cursor c(gif);
  if (!c.Has(13)) return std::nullopt;
  if (std::memcmp(c.At(0), "GIF87a", 6) != 0 && std::memcmp(c.At(0), "GIF89a", 6) != 0) return std::nullopt;
  c.Skip(10);
  const unsigned char screen_flags = c.Byte();
  c.Skip(2);
  QByteArray global;
  if (screen_flags & 0x80) {
    const qsizetype bytes = 3 * (qsizetype{1} << ((screen_flags & 7) + 1));
    if (!c.Has(bytes)) return std::nullopt;
    global = ColourTable(c.At(c.Pos()), bytes);
    c.Skip(bytes);
  }
  while (c.Has(1)) {
    const unsigned char block = c.Byte();
    if (block == 0x21) {
      if (!c.Has(1)) return std::nullopt;
      c.Skip(1);  // extension label
      if (!c.SkipSubBlocks()) return std::nullopt;
    } else if (block == 0x2C) {
      if (!c.Has(9)) return std::nullopt;
      GifImageData out;
      out.left = c.Word();
      out.top = c.Word();
      out.width = c.Word();
      out.height = c.Word();
      const unsigned char flags = c.Byte();
      out.interlaced = (flags & 0x40) != 0;
      if (flags & 0x80) {
        const qsizetype bytes = 3 * (qsizetype{1} << ((flags & 7) + 1));
        if (!c.Has(bytes)) return std::nullopt;
        out.colourTable = ColourTable(c.At(c.Pos()), bytes);
        c.Skip(bytes);
      } else {
        out.colourTable = global;
      }
      if (out.colourTable.isEmpty() || !c.Has(1)) return std::nullopt;
      const qsizetype start = c.Pos();
      c.Skip(1);  // LZW minimum code size
      if (!c.SkipSubBlocks()) return std::nullopt;
      out.imageData = QByteArray(reinterpret_cast<const char*>(c.At(start)), c.Pos() - start);
      return out;
    } else {
      return std::nullopt;  // trailer before any image, or an unknown block
    }
  }
  return std::nullopt;
}

}  // namespace exports
