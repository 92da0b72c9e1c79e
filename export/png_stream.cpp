#include "export/png_stream.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "export/png_chunks.h"
#include "export/png_filter.h"

namespace exports {

namespace {

// Rows per band: big enough that a band's deflate window (32 KiB) is rarely the limit.
constexpr int64_t kBandBytes = int64_t{256} * 1024;
constexpr uint64_t kMaxIdatBytes = uint64_t{1} << 30;
// zlib's level 5: on filtered strips its files are about 1.5 % larger than those of the
// default level 6, which takes twice as long.
constexpr int kDeflateLevel = 5;

// One row as R, G, B, A bytes: 0xAARRGGBB is B, G, R, A in memory, so blue and red trade
// places.
void RowBytes(const uint32_t* src, int32_t width, uint8_t* out) {
  for (int32_t x = 0; x < width; ++x) {
    const uint32_t c = src[x];
    if constexpr (std::endian::native == std::endian::little) {
      const uint32_t rgba = (c & 0xFF00FF00u) | (c >> 16 & 0xFFu) | (c & 0xFFu) << 16;
      std::memcpy(out + static_cast<size_t>(x) * 4, &rgba, 4);
    } else {
      uint8_t* o = out + static_cast<size_t>(x) * 4;
      o[0] = static_cast<uint8_t>(c >> 16);
      o[1] = static_cast<uint8_t>(c >> 8);
      o[2] = static_cast<uint8_t>(c);
      o[3] = static_cast<uint8_t>(c >> 24);
    }
  }
}

void BigEndian32(uint32_t v, char out[4]) {
  out[0] = static_cast<char>(v >> 24);
  out[1] = static_cast<char>(v >> 16);
  out[2] = static_cast<char>(v >> 8);
  out[3] = static_cast<char>(v);
}

uint64_t Crc(uint64_t crc, const char* data, size_t n) {
  while (n > 0) {
    const uInt piece = n > (1u << 30) ? (1u << 30) : static_cast<uInt>(n);
    crc = crc32(static_cast<uLong>(crc), reinterpret_cast<const Bytef*>(data), piece);
    data += piece;
    n -= piece;
  }
  return crc;
}

}  // namespace

bool MemoryOutput::Append(const char* data, size_t n) {
  bytes.append(data, static_cast<qsizetype>(n));
  return true;
}

bool MemoryOutput::Overwrite(int64_t offset, const char* data, size_t n) {
  if (offset < 0 || offset + static_cast<int64_t>(n) > bytes.size()) return false;
  std::memcpy(bytes.data() + offset, data, n);
  return true;
}

PngStream::PngStream(int32_t width, int32_t height, ByteOutput& out) : m_out(out) {
  if (width <= 0 || height <= 0) return;
  const int64_t rowBytes = int64_t{width} * 4 + 1;
  // Each band's raw data must fit zlib's 32-bit lengths.
  if (rowBytes > (int64_t{1} << 30)) return;
  m_width = width;
  m_height = height;
  m_bandRows = static_cast<int32_t>(std::max<int64_t>(1, kBandBytes / rowBytes));
  m_bands = static_cast<int32_t>((int64_t{height} + m_bandRows - 1) / m_bandRows);
  const QByteArray head =
      PngSignatureAndRgbaHeader(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
  m_failed = !m_out.Append(head.constData(), static_cast<size_t>(head.size()));
  m_adler = adler32(0L, Z_NULL, 0);
  // deflate, 32 KiB window, a level below the default
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_failed) m_failed = !AppendStream("\x78\x5E", 2);
}

bool PngStream::DeflateBand(const std::vector<uint8_t>& raw, bool last, Deflated& d) {
  d.rawLength = raw.size();
  d.adler = static_cast<uint32_t>(adler32(adler32(0L, Z_NULL, 0), raw.data(), static_cast<uInt>(raw.size())));
  z_stream z{};
  bool ok = deflateInit2(&z, kDeflateLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
  if (ok) {
    d.bytes.resize(deflateBound(&z, static_cast<uLong>(raw.size())) + 16);
    z.next_in = const_cast<uint8_t*>(raw.data());
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = d.bytes.data();
    z.avail_out = static_cast<uInt>(d.bytes.size());
    // A full flush ends the band on a byte boundary without the final-block mark, so the
    // next band's blocks can follow it directly.
    const int result = deflate(&z, last ? Z_FINISH : Z_FULL_FLUSH);
    ok = last ? result == Z_STREAM_END : (result == Z_OK && z.avail_in == 0);
    d.bytes.resize(d.bytes.size() - z.avail_out);
    deflateEnd(&z);
  }
  // A band may wait for those before it: it keeps only its own bytes meanwhile.
  d.bytes.shrink_to_fit();
  return ok;
}

int32_t PngStream::EndRow(int32_t band) const {
  return static_cast<int32_t>(std::min<int64_t>(int64_t{band + 1} * m_bandRows, m_height));
}

bool PngStream::Encode(int32_t band, const RowSource& rows) {
  if (!Valid() || band < 0 || band >= m_bands) return false;
  const int32_t first = FirstRow(band), count = EndRow(band) - first;
  const bool last = band + 1 == m_bands;
  const size_t n = static_cast<size_t>(m_width) * 4;
  std::vector<uint8_t> prev(n, 0), cur(n);
  std::vector<uint8_t> raw(static_cast<size_t>(count) * (n + 1));
  // A transparent row under another gives zeros with every filter, and the lowest type, 0,
  // wins the tie: such rows (most of a strip of a small control) are written as zeros.
  auto transparent = [this](const uint32_t* row) {
    return std::all_of(row, row + m_width, [](uint32_t p) { return p == 0; });
  };
  bool prevTransparent = true;
  bool allZero = true;
  if (first > 0) {
    const uint32_t* above = rows(first - 1);
    prevTransparent = transparent(above);
    RowBytes(above, m_width, prev.data());
  }
  for (int32_t r = 0; r < count; ++r) {
    const uint32_t* row = rows(first + r);
    uint8_t* out = raw.data() + static_cast<size_t>(r) * (n + 1);
    const bool rowTransparent = transparent(row);
    if (rowTransparent && prevTransparent) {
      std::fill_n(out, n + 1, uint8_t{0});
      std::fill(prev.begin(), prev.end(), uint8_t{0});
      continue;
    }
    RowBytes(row, m_width, cur.data());
    FilterRow(cur.data(), prev.data(), n, out);
    std::swap(prev, cur);
    prevTransparent = rowTransparent;
    allZero = false;
  }
  Deflated d;
  bool ok = true;
  if (allZero) {
    const std::pair<uint64_t, bool> key{raw.size(), last};
    std::lock_guard<std::mutex> zeroLock(m_zeroMutex);
    auto it = m_zeroBands.find(key);
    if (it == m_zeroBands.end()) {
      Deflated zero;
      ok = DeflateBand(raw, last, zero);
      if (ok) it = m_zeroBands.emplace(key, std::move(zero)).first;
    }
    if (ok) d = it->second;
  } else {
    ok = DeflateBand(raw, last, d);
  }
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!ok) m_failed = true;
  if (m_failed) return false;
  m_waiting.emplace(band, std::move(d));
  // Out in order: this band and any that waited for it.
  for (auto it = m_waiting.find(m_next); it != m_waiting.end(); it = m_waiting.find(m_next)) {
    const Deflated& w = it->second;
    if (!AppendStream(reinterpret_cast<const char*>(w.bytes.data()), w.bytes.size())) {
      m_failed = true;
      return false;
    }
    m_adler = adler32_combine(static_cast<uLong>(m_adler), w.adler, static_cast<z_off_t>(w.rawLength));
    m_waiting.erase(it);
    ++m_next;
  }
  return true;
}

bool PngStream::AppendStream(const char* data, size_t n) {
  while (n > 0) {
    if (!m_chunkOpen) {
      m_chunkAt = m_out.Size();
      if (!m_out.Append("\0\0\0\0IDAT", 8)) return false;
      m_chunkOpen = true;
      m_chunkBytes = 0;
      m_chunkCrc = Crc(crc32(0L, Z_NULL, 0), "IDAT", 4);
    }
    const size_t take = static_cast<size_t>(std::min<uint64_t>(n, kMaxIdatBytes - m_chunkBytes));
    if (!m_out.Append(data, take)) return false;
    m_chunkCrc = Crc(m_chunkCrc, data, take);
    m_chunkBytes += take;
    data += take;
    n -= take;
    if (m_chunkBytes == kMaxIdatBytes && !CloseChunk()) return false;
  }
  return true;
}

bool PngStream::CloseChunk() {
  char length[4], crc[4];
  BigEndian32(static_cast<uint32_t>(m_chunkBytes), length);
  BigEndian32(static_cast<uint32_t>(m_chunkCrc), crc);
  m_chunkOpen = false;
  return m_out.Overwrite(m_chunkAt, length, 4) && m_out.Append(crc, 4);
}

bool PngStream::Finish() {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!Valid() || m_failed || m_next != m_bands) return false;
  char adler[4];
  BigEndian32(static_cast<uint32_t>(m_adler), adler);
  if (!AppendStream(adler, 4) || (m_chunkOpen && !CloseChunk())) {
    m_failed = true;
    return false;
  }
  QByteArray end;
  AppendPngChunk(end, "IEND", QByteArray());
  m_failed = !m_out.Append(end.constData(), static_cast<size_t>(end.size()));
  return !m_failed;
}

}  // namespace exports
