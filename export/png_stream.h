#pragma once
// The PNG encoder band by band: an image whose rows arrive in pieces (frames rendered on
// several threads) is deflated in bands of rows as soon as each band's rows are there,
// on whichever thread has them, and written out in order, so that neither the image nor
// its file need be held whole. The bytes are those of EncodePng (png_encoder.h), which
// is this encoder fed from memory: 8-bit RGBA with the adaptive filter per row, bands of
// about 256 KiB of filtered rows deflated on their own (each ends on a byte boundary with
// a full flush), joined into one zlib stream with the Adler-32 checksums combined, in
// IDAT chunks of up to 1 GiB.
#include <QByteArray>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace exports {

// Where an encoder's bytes go: appended in order, and earlier bytes overwritten in place
// (a chunk's length, once it is known).
class ByteOutput {
 public:
  virtual ~ByteOutput() = default;
  virtual bool Append(const char* data, size_t n) = 0;
  virtual bool Overwrite(int64_t offset, const char* data, size_t n) = 0;
  virtual int64_t Size() const = 0;
};

// Bytes kept in memory.
class MemoryOutput : public ByteOutput {
 public:
  bool Append(const char* data, size_t n) override;
  bool Overwrite(int64_t offset, const char* data, size_t n) override;
  int64_t Size() const override { return bytes.size(); }
  QByteArray bytes;
};

class PngStream {
 public:
  // Row y of the image: `width` pixels 0xAARRGGBB (straight alpha).
  using RowSource = std::function<const uint32_t*(int32_t y)>;

  // Writes the signature and the header of a width x height image. Not Valid() (and
  // nothing written) for an empty image or rows too long for zlib's lengths.
  PngStream(int32_t width, int32_t height, ByteOutput& out);
  bool Valid() const { return m_bands > 0; }

  int32_t Bands() const { return m_bands; }
  int32_t FirstRow(int32_t band) const { return band * m_bandRows; }
  // One past the band's last row.
  int32_t EndRow(int32_t band) const;

  // Filters and deflates band `band` from rows FirstRow(band) - 1 (the row above, when
  // there is one) to EndRow(band) - 1, read through `rows`. Bands may be encoded in any
  // order and on several threads at once; each is written out once those before it are.
  // False when zlib or the output failed (the file is then of no use).
  bool Encode(int32_t band, const RowSource& rows);

  // Once every band is encoded: the checksum and the last chunks. False on failure.
  bool Finish();

 private:
  struct Deflated;
  // Deflates a band's filtered rows on their own; the last band ends the stream.
  static bool DeflateBand(const std::vector<uint8_t>& raw, bool last, Deflated& d);
  bool AppendStream(const char* data, size_t n);  // called with m_mutex held
  bool CloseChunk();

  ByteOutput& m_out;
  int32_t m_width = 0, m_height = 0, m_bandRows = 0, m_bands = 0;
  std::mutex m_mutex;
  bool m_failed = false;
  int32_t m_next = 0;  // the next band to write out
  struct Deflated {
    std::vector<uint8_t> bytes;
    uint32_t adler = 0;
    uint64_t rawLength = 0;
  };
  std::map<int32_t, Deflated> m_waiting;  // bands deflated before those ahead of them
  // A band whose rows are all zeros (transparent rows under transparent rows: most bands
  // of a strip of a small control) deflates to the same bytes as every other such band
  // of its length: it is deflated once and its bytes are kept, by raw length, with a
  // separate entry for the last band, which ends the stream.
  std::mutex m_zeroMutex;
  std::map<std::pair<uint64_t, bool>, Deflated> m_zeroBands;
  uint64_t m_adler = 1;
  // The IDAT chunk being written: where its length field is, its size so far, its CRC.
  bool m_chunkOpen = false;
  int64_t m_chunkAt = 0;
  uint64_t m_chunkBytes = 0;
  uint64_t m_chunkCrc = 0;
};

}  // namespace exports
