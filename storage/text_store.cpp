#include "storage/text_store.h"

#include <QStringDecoder>
#include <array>
#include <cstring>
#include <limits>

#include "core/parse_number.h"
#include "core/prompt.h"
#include "core/text_value.h"
#include "storage/regular_file.h"
#include "storage/utf8_sequence.h"

namespace storage {

namespace {

constexpr qint64 kReadBlockBytes = 65536;

// Windows-1252 code points of the bytes 0x80..0x9F; the five undefined bytes map to
// the control character of the same value, as the platform's own conversion does.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Whether bytes hold at least one well-formed UTF-8 sequence of two or more bytes.
bool HasUtf8Sequence(const QByteArray& bytes) {
  for (qsizetype i = 0; i < bytes.size(); ++i)
    if (static_cast<unsigned char>(bytes[i]) >= 0x80 && Utf8SequenceAt(bytes, i) > 1) return true;
  return false;
}

QString DecodeEightBit(const QByteArray& bytes, bool repairUtf8) {
  bool ascii = true;
  for (char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      break;
    }
  }
  if (ascii) return QString::fromLatin1(bytes);
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  QString s = utf8.decode(bytes);
  // Where asked, a line with UTF-8 sequences in it is UTF-8 with a damaged byte: only that
  // byte is replaced (by U+FFFD), rather than the whole line read as Windows-1252.
  if (!utf8.hasError() || (repairUtf8 && HasUtf8Sequence(bytes))) return s;
  s.resize(bytes.size());
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    s[i] = QChar(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b));
  }
  return s;
}

// The value of a key line: the characters after the first "=", up to the first
// character below U+0020, at most capacity - 1 of them, without the control characters
// above it (DEL, U+0080..U+009F) that no design value holds.
QString ValueOf(const QString& line, int capacity) {
  const qsizetype eq = line.indexOf(u'=');
  if (eq < 0) return QString();
  const qsizetype limit = capacity > 0 ? capacity - 1 : 0;
  qsizetype end = eq + 1;
  while (end < line.size() && end - (eq + 1) < limit && line[end].unicode() >= 0x20) ++end;
  return core::CleanTextValue(line.mid(eq + 1, end - (eq + 1)));
}

QString Capped(const QString& s, int capacity) {
  const qsizetype limit = capacity > 0 ? capacity - 1 : 0;
  return s.size() > limit ? s.left(limit) : s;
}

// Base-10 conversion of a wide string to a 32-bit long: leading white space, an
// optional sign, digits; 0 without digits; out-of-range values saturate.
int32_t ToLong(QStringView s) {
  qsizetype i = 0;
  auto space = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
  while (i < s.size() && space(s[i].unicode())) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
    negative = s[i] == u'-';
    ++i;
  }
  int64_t v = 0;
  constexpr int64_t kLimit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
  while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
    v = v * 10 + (s[i].unicode() - u'0');
    if (v > kLimit) v = kLimit;
    ++i;
  }
  if (negative) return static_cast<int32_t>(-v);
  return static_cast<int32_t>(v >= kLimit ? kLimit - 1 : v);
}

}  // namespace

int HexDigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return 0;
}

// ---------------------------------------------------------------------------
// Writer

TextStoreWriter::TextStoreWriter(core::Prompt* prompt) : m_prompt(prompt) {}

TextStoreWriter::~TextStoreWriter() {
  Close();
}

bool TextStoreWriter::Open(const QString& path, Mode mode) {
  Close();
  m_failed = false;
  auto file = std::make_unique<QFile>(path);
  const QIODevice::OpenMode flags = mode == Mode::Truncate ? QIODevice::WriteOnly | QIODevice::Truncate
                                                           : QIODevice::WriteOnly | QIODevice::Append;
  if (path.isEmpty() || !file->open(flags)) {
    const QString text = QStringLiteral("File Open Error");
    if (m_prompt) {
      m_prompt->Message(text);
    } else {
      core::StderrPrompt().Message(text);
    }
    return false;
  }
  m_file = std::move(file);
  m_device = m_file.get();
  return true;
}

void TextStoreWriter::OpenDevice(QIODevice* device) {
  Close();
  m_failed = false;
  m_device = device;
}

void TextStoreWriter::Close() {
  if (m_file) {
    if (!m_file->flush()) m_failed = true;
    m_file->close();
    m_file.reset();
  }
  m_device = nullptr;
}

void TextStoreWriter::WriteRaw(const char* data, qint64 size) {
  if (!m_device) return;
  if (m_device->write(data, size) != size) m_failed = true;
}

void TextStoreWriter::WriteUnits(const QString& text) {
  if (!m_device) return;
  QByteArray bytes(text.size() * 2, Qt::Uninitialized);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t u = text[i].unicode();
    bytes[2 * i] = static_cast<char>(u & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(u >> 8);
  }
  WriteRaw(bytes.constData(), bytes.size());
}

void TextStoreWriter::WriteHeader() {
  static constexpr char kHeader[6] = {'\xFF', '\xFE', '\x0D', '\x00', '\x0A', '\x00'};
  WriteRaw(kHeader, 6);
}

void TextStoreWriter::WriteSection(const QString& name) {
  WriteUnits(QStringLiteral("[") + name + QStringLiteral("]\n"));
}

void TextStoreWriter::WriteText(const QString& key, const QString& value) {
  WriteUnits(key + u'=' + core::CleanTextValue(value) + u'\n');
}

void TextStoreWriter::WriteInt(const QString& key, int32_t value) {
  WriteUnits(key + u'=' + QString::number(value) + u'\n');
}

void TextStoreWriter::WriteFloat(const QString& key, float value) {
  WriteUnits(key + u'=' + FormatFloat(value) + u'\n');
}

void TextStoreWriter::WriteBlob(const QString& name, const QByteArray& bytes) {
  if (!m_device) return;
  static constexpr char kDigits[] = "0123456789abcdef";
  QString hex;
  for (qsizetype at = 0, k = 0; at < bytes.size(); at += kBlobChunkBytes, ++k) {
    const qsizetype n = std::min<qsizetype>(kBlobChunkBytes, bytes.size() - at);
    hex.resize(n * 2);
    for (qsizetype i = 0; i < n; ++i) {
      const auto b = static_cast<unsigned char>(bytes[at + i]);
      hex[2 * i] = QLatin1Char(kDigits[b >> 4]);
      hex[2 * i + 1] = QLatin1Char(kDigits[b & 15]);
    }
    WriteUnits(name + QString::number(k) + u'=' + hex + u'\n');
  }
}

void TextStoreWriter::WriteBlob(const QString& name, const QString& source_path) {
  QByteArray bytes;
  if (ReadRegularFile(source_path, kMaxBlobBytes, bytes) == FileStatus::Ok) WriteBlob(name, bytes);
}

// ---------------------------------------------------------------------------
// Reader

bool TextStoreReader::Open(const QString& path) {
  Close();
  if (OpenRegularFile(path, m_file) != FileStatus::Ok) return false;
  m_device = &m_file;
  m_fileSize = m_file.size();
  FindTextStart();
  return true;
}

bool TextStoreReader::OpenBytes(const QByteArray& bytes) {
  Close();
  m_bytes.setData(bytes);
  if (!m_bytes.open(QIODevice::ReadOnly)) return false;
  m_device = &m_bytes;
  m_fileSize = m_bytes.size();
  FindTextStart();
  return true;
}

void TextStoreReader::Close() {
  if (m_device) m_device->close();
  m_device = nullptr;
  m_bytes.setData(QByteArray());
  m_buf.clear();
  m_bufStart = m_pos = 0;
  m_textStart = 0;
  m_sectionPos = -1;
  m_utf16 = false;
  m_fileSize = 0;
  m_index.clear();
  m_indexSection = -1;
  m_sections.clear();
  m_sectionsBuilt = false;
}

void TextStoreReader::FindTextStart() {
  auto read_at = [this](qint64 offset, char* out, qint64 n) {
    return offset >= 0 && offset + n <= m_fileSize && m_device->seek(offset) && m_device->read(out, n) == n;
  };
  auto le32 = [](const char* p) {
    return uint32_t(uint8_t(p[0])) | uint32_t(uint8_t(p[1])) << 8 | uint32_t(uint8_t(p[2])) << 16 |
           uint32_t(uint8_t(p[3])) << 24;
  };
  auto be32 = [](const char* p) {
    return uint32_t(uint8_t(p[3])) | uint32_t(uint8_t(p[2])) << 8 | uint32_t(uint8_t(p[1])) << 16 |
           uint32_t(uint8_t(p[0])) << 24;
  };
  m_textStart = 0;
  m_utf16 = false;
  char head[2];
  if (!read_at(0, head, 2)) return;  // shorter than two bytes: plain 8-bit text
  const uint16_t magic = uint16_t(uint8_t(head[0]) | uint8_t(head[1]) << 8);
  char word[8];
  switch (magic) {
    case 0xFEFF:
      m_textStart = 2;
      m_utf16 = true;
      break;
    case 0x5650:  // "PV"
    case 0x4D42:  // "BM"
      m_utf16 = magic == 0x5650;
      // An offset the file does not reach leaves the text empty.
      m_textStart = read_at(2, word, 4) ? qint64(le32(word)) : m_fileSize;
      break;
    case 0x5089: {  // PNG: the text follows the keyword of the first tEXt chunk
      m_textStart = m_fileSize;
      qint64 chunk = 8;
      while (read_at(chunk, word, 8)) {
        if (memcmp(word + 4, "tEXt", 4) == 0) {
          m_textStart = chunk + 16;
          break;
        }
        chunk += qint64(be32(word)) + 12;
      }
      break;
    }
    default:
      break;
  }
  if (m_textStart > m_fileSize) m_textStart = m_fileSize;
}

void TextStoreReader::Seek(qint64 offset) {
  m_pos = offset;
}

bool TextStoreReader::FillBuffer() {
  if (m_pos >= m_fileSize || !m_device->seek(m_pos)) return false;
  m_buf = m_device->read(std::min(kReadBlockBytes, m_fileSize - m_pos));
  m_bufStart = m_pos;
  return !m_buf.isEmpty();
}

TextStoreReader::LineKind TextStoreReader::ReadLine() {
  m_line.clear();
  if (!m_device) return LineKind::End;
  const int unit = m_utf16 ? 2 : 1;
  bool got_lf = false;
  qsizetype count = 0;  // characters (UTF-16) or bytes (8-bit) of this piece
  m_piece.resize(kLinePieceChars * 2);
  char* out = m_piece.data();
  while (count < kLinePieceChars && m_pos + unit <= m_fileSize) {
    qint64 at = m_pos - m_bufStart;
    if (at < 0 || at + unit > m_buf.size()) {
      if (!FillBuffer() || m_buf.size() < unit) break;
      at = 0;
    }
    // Copy the run up to the next LF, the end of the buffer or the piece limit.
    const char* src = m_buf.constData() + at;
    const qsizetype avail = std::min<qsizetype>((m_buf.size() - at) / unit, kLinePieceChars - count);
    qsizetype i = 0;
    if (unit == 2) {
      for (; i < avail; ++i) {
        if (src[2 * i] == '\n' && src[2 * i + 1] == 0) {
          got_lf = true;
          break;
        }
      }
    } else {
      const void* lf = memchr(src, '\n', size_t(avail));
      i = lf ? static_cast<const char*>(lf) - src : avail;
      got_lf = lf != nullptr;
    }
    memcpy(out + count * unit, src, size_t(i * unit));
    count += i;
    m_pos += (i + (got_lf ? 1 : 0)) * unit;
    if (got_lf) break;
  }
  if (!got_lf && count == 0) return LineKind::End;
  if (m_utf16) {
    m_line.resize(count);
    char16_t* dst = reinterpret_cast<char16_t*>(m_line.data());
    for (qsizetype i = 0; i < count; ++i)
      dst[i] = char16_t(uint8_t(out[2 * i]) | uint8_t(out[2 * i + 1]) << 8);
  } else {
    m_line = DecodeEightBit(QByteArray::fromRawData(out, count), m_repairUtf8);
  }
  return !m_line.isEmpty() && m_line[0] == u'[' ? LineKind::Section : LineKind::Key;
}

bool TextStoreReader::FindSection(const QString& name) {
  if (!m_device) return false;
  const QString wanted = u'[' + name + u']';
  if (wanted.size() > kMaxSectionChars) return false;
  if (!name.contains(u']')) {
    // A line begins with "[name]" exactly when its text up to the first "]" is that.
    if (!m_sectionsBuilt) {
      Seek(m_textStart);
      for (LineKind kind; (kind = ReadLine()) != LineKind::End;) {
        if (kind != LineKind::Section) continue;
        const qsizetype close = m_line.indexOf(u']');
        if (close < 0) continue;
        const QString head = m_line.left(close + 1);
        if (!m_sections.contains(head)) m_sections.insert(head, m_pos);
      }
      m_sectionsBuilt = true;
    }
    const auto it = m_sections.constFind(wanted);
    if (it == m_sections.constEnd()) return false;
    m_sectionPos = *it;
    m_pos = *it;
    return true;
  }
  Seek(m_textStart);
  for (;;) {
    const LineKind kind = ReadLine();
    if (kind == LineKind::End) return false;
    if (kind == LineKind::Section && m_line.startsWith(wanted)) {
      m_sectionPos = m_pos;
      return true;
    }
  }
}

bool TextStoreReader::FindKeyLine(const QString& key) {
  if (!m_device || m_sectionPos < 0) return false;
  if (key.size() + 1 > kMaxKeyChars) return false;
  if (m_indexSection != m_sectionPos) {
    // A line begins with "key=" exactly when its text before the first "=" is key.
    m_index.clear();
    Seek(m_sectionPos);
    while (ReadLine() == LineKind::Key) {
      const qsizetype eq = m_line.indexOf(u'=');
      if (eq < 0) continue;
      const QString line_key = m_line.left(eq);
      if (!m_index.contains(line_key)) m_index.insert(line_key, KeyLine{m_line, m_pos});
    }
    m_indexSection = m_sectionPos;
    m_indexEnd = m_pos;
  }
  const auto it = m_index.constFind(key);
  if (it == m_index.constEnd()) {
    m_pos = m_indexEnd;
    return false;
  }
  m_line = it->line;
  m_pos = it->after;
  return true;
}

int32_t TextStoreReader::ReadInt(const QString& key, int32_t def) {
  if (!FindKeyLine(key)) return def;
  return ToLong(QStringView(m_line).mid(m_line.indexOf(u'=') + 1));
}

float TextStoreReader::ReadFloat(const QString& key, float def) {
  if (!FindKeyLine(key)) return def;
  return static_cast<float>(core::ParseNumber(QStringView(m_line).mid(m_line.indexOf(u'=') + 1)));
}

QString TextStoreReader::ReadText(const QString& key, const QString& def, int capacity) {
  if (!FindKeyLine(key)) return Capped(def, capacity);
  return ValueOf(m_line, capacity);
}

QString TextStoreReader::ReadNextValue(const QString& def, int capacity) {
  if (ReadLine() == LineKind::Key && m_line.contains(u'=')) return ValueOf(m_line, capacity);
  return Capped(def, capacity);
}

// ---------------------------------------------------------------------------
// Blobs

namespace {

// Appends length / 2 bytes decoded from pairs of hexadecimal digits; returns the count.
qsizetype AppendHex(QByteArray& out, const QString& hex) {
  const qsizetype n = hex.size() / 2;
  for (qsizetype i = 0; i < n; ++i) {
    out.append(char(HexDigitValue(hex[2 * i].unicode()) << 4 | HexDigitValue(hex[2 * i + 1].unicode())));
  }
  return n;
}

}  // namespace

std::optional<QByteArray> ReadBlobBytes(const QString& path, const QString& section, const QString& name) {
  // A chunk line holds 512 digits; the capacity leaves room for longer damaged lines.
  constexpr int kChunkCapacity = 1480;
  TextStoreReader reader;
  if (!reader.Open(path) || !reader.FindSection(section)) return std::nullopt;
  QString value = reader.ReadText(name + u'0', QString(), kChunkCapacity);
  if (value.isEmpty()) return std::nullopt;
  QByteArray bytes;
  for (int k = 1;; ++k) {
    if (AppendHex(bytes, value) < kBlobChunkBytes) break;
    if (reader.ReadLine() != TextStoreReader::LineKind::Key) break;
    const QString wanted = name + QString::number(k) + u'=';
    if (!reader.m_line.startsWith(wanted)) break;
    value = ValueOf(reader.m_line, kChunkCapacity);
  }
  return bytes;
}

bool WriteBlobFile(const QString& dest_path, const QByteArray& bytes) {
  QFile dest;
  if (CreateRegularFile(dest_path, dest) != FileStatus::Ok) return false;
  const bool ok = dest.write(bytes) == bytes.size();
  dest.close();
  return ok && dest.error() == QFileDevice::NoError;
}

bool ReadBlob(const QString& path, const QString& section, const QString& name, const QString& dest_path) {
  const std::optional<QByteArray> bytes = ReadBlobBytes(path, section, name);
  return bytes && WriteBlobFile(dest_path, *bytes);
}

}  // namespace storage
