#pragma once
// Sectioned key-value text, read and written directly in a file.
//
// On disk the text is UTF-16 little-endian, one LF (0x000A) after every line:
//   [Section]
//   Key=value
// Ints are written as signed decimals, floats with six decimals and "." as the
// decimal point whatever the user's locale (FormatFloat, which picks a text that reads
// back as the same float). Binary files ride along as numbered
// key lines of lower-case hexadecimal ("blobs", 256 bytes per line).
//
// The reader also finds text that starts after a binary prefix: documents carry
// preview pictures in front of their text ("PV"), and older files came as bitmaps
// ("BM") or PNGs (tEXt chunk) with 8-bit text. 8-bit text is decoded line by line
// as UTF-8 when the line is valid UTF-8, otherwise as Windows-1252 (or, for readers
// told to repair UTF-8, as UTF-8 when the line holds UTF-8 sequences among bytes that
// are not, each such byte becoming U+FFFD).
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

#include "storage/float_text.h"

class QIODevice;

namespace core {
class Prompt;
}

namespace storage {

// Limits of the format.
inline constexpr int kMaxSectionChars = 64;  // "[name]" must fit
inline constexpr int kMaxKeyChars = 64;      // "key=" must fit
inline constexpr int kLinePieceChars = 32768;
inline constexpr int kBlobChunkBytes = 256;
// Largest file embedded as a blob (as hexadecimal UTF-16 the text holds four times as much).
inline constexpr qint64 kMaxBlobBytes = qint64{64} * 1024 * 1024;

// Hexadecimal digit value; anything that is not a hexadecimal digit counts as 0,
// so a damaged pair still yields exactly one byte and the blob keeps its length.
int HexDigitValue(char16_t c);

class TextStoreWriter {
 public:
  enum class Mode { Truncate, Append };  // "w+b" and "a+b"

  // Failures to open are reported through prompt as "File Open Error";
  // a null prompt prints to standard error.
  explicit TextStoreWriter(core::Prompt* prompt = nullptr);
  ~TextStoreWriter();
  TextStoreWriter(const TextStoreWriter&) = delete;
  TextStoreWriter& operator=(const TextStoreWriter&) = delete;

  bool Open(const QString& path, Mode mode);
  // Writes to a device owned by the caller (memory buffer, save file); it must be
  // open for writing. Close() leaves the device open.
  void OpenDevice(QIODevice* device);
  bool IsOpen() const { return m_device != nullptr; }

  void WriteHeader();
  void WriteSection(const QString& name);
  // The value cleaned of control characters (core/text_value.h), so that it stays one
  // value on one line whatever it holds.
  void WriteText(const QString& key, const QString& value);
  void WriteInt(const QString& key, int32_t value);
  void WriteFloat(const QString& key, float value);
  // Embeds bytes as lines "<name>0", "<name>1", ... of 256 bytes each; nothing when empty.
  void WriteBlob(const QString& name, const QByteArray& bytes);
  // Embeds the regular file at source_path. Writes nothing when it cannot be read, is
  // empty, is not a regular file or is larger than kMaxBlobBytes.
  void WriteBlob(const QString& name, const QString& source_path);
  void Close();

 private:
  void WriteUnits(const QString& text);
  void WriteRaw(const char* data, qint64 size);

  core::Prompt* m_prompt;
  std::unique_ptr<QFile> m_file;
  QIODevice* m_device = nullptr;
  bool m_failed = false;
};

class TextStoreReader {
 public:
  TextStoreReader() = default;
  ~TextStoreReader() = default;
  TextStoreReader(const TextStoreReader&) = delete;
  TextStoreReader& operator=(const TextStoreReader&) = delete;

  // Opens the file (a regular file only) and finds where its text starts. Returns IsOpen().
  bool Open(const QString& path);
  // Reads the bytes of a whole file held in memory, as Open reads the file.
  bool OpenBytes(const QByteArray& bytes);
  bool IsOpen() const { return m_device != nullptr; }
  void Close();
  // Language files are written in UTF-8 by hand: a line with a damaged byte keeps its
  // UTF-8 and loses only that byte. Designs keep the plain rule, so that an old design's
  // Windows-1252 line is never read as UTF-8.
  void SetRepairUtf8(bool on) { m_repairUtf8 = on; }

  // Positions the reader after the first line that begins with "[name]".
  // When not found, the previous section stays current.
  bool FindSection(const QString& name);
  int32_t ReadInt(const QString& key, int32_t def);
  float ReadFloat(const QString& key, float def);
  // The value up to its first control character, cut to capacity - 1 characters, without
  // DEL and the controls U+0080..U+009F.
  QString ReadText(const QString& key, const QString& def, int capacity);
  // The value of the line after the current reading position.
  QString ReadNextValue(const QString& def, int capacity);

  // Where the text starts and whether it is UTF-16 (exposed for tests and tools).
  qint64 TextStart() const { return m_textStart; }
  bool IsUtf16() const { return m_utf16; }

 private:
  enum class LineKind { End, Section, Key };
  LineKind ReadLine();
  void Seek(qint64 offset);
  bool FillBuffer();
  bool FindKeyLine(const QString& key);
  void FindTextStart();

  qint64 m_textStart = 0;
  qint64 m_sectionPos = -1;  // -1: no section found yet
  bool m_utf16 = false;
  bool m_repairUtf8 = false;
  QString m_line;  // the last line read (one piece of at most kLinePieceChars)
  QFile m_file;
  QBuffer m_bytes;
  QIODevice* m_device = nullptr;  // m_file or m_bytes while open
  qint64 m_fileSize = 0;

  // Read buffer over [m_bufStart, m_bufStart + m_buf.size()); m_pos is the file
  // offset of the next byte to consume.
  QByteArray m_buf;
  qint64 m_bufStart = 0;
  qint64 m_pos = 0;
  QByteArray m_piece;  // raw bytes of the line being read

  // Key lines of the current section by key (the text before their first "="), first
  // occurrence only, so that each lookup does not scan the section again.
  struct KeyLine {
    QString line;
    qint64 after;  // file offset after the line
  };
  QHash<QString, KeyLine> m_index;
  // Section lines by their text up to the first "]", first occurrence: offset after them.
  QHash<QString, qint64> m_sections;
  bool m_sectionsBuilt = false;
  qint64 m_indexSection = -1;  // m_sectionPos the index was built for
  qint64 m_indexEnd = 0;       // offset after the line that ended the section

  friend std::optional<QByteArray> ReadBlobBytes(const QString&, const QString&, const QString&);
};

// The bytes of blob `name` of `section` in the file at `path`; nothing when it is absent.
std::optional<QByteArray> ReadBlobBytes(const QString& path, const QString& section, const QString& name);

// Creates or truncates dest_path with the bytes. An existing entry that is not a regular
// file (a FIFO, a device, a symbolic link) is refused (false) and left alone.
bool WriteBlobFile(const QString& dest_path, const QByteArray& bytes);

// Decodes blob `name` of `section` in the file at `path` into dest_path (WriteBlobFile).
// Returns false, without creating dest_path, when the blob is absent.
bool ReadBlob(const QString& path, const QString& section, const QString& name, const QString& dest_path);

}  // namespace storage
