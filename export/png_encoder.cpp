#include "export/png_encoder.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "core/parallel_for.h"
#include "export/png_chunks.h"
#include "export/png_filter.h"
#include "render/effects/render_settings.h"

namespace exports {

namespace {

// Rows per band: big enough that a band's deflate window (32 KiB) is rarely the limit.
constexpr int64_t kBandBytes = int64_t{256} * 1024;
constexpr qsizetype kMaxIdatBytes = qsizetype{1} << 30;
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

struct Band {
  int32_t first_row = 0;
  int32_t rows = 0;
  std::vector<uint8_t> deflated;
  uLong adler = 0;
  uLong raw_length = 0;
  bool ok = false;
};

void EncodeBand(const PixelView& image, Band& band, bool last) {
  const size_t n = static_cast<size_t>(image.width) * 4;
  std::vector<uint8_t> prev(n, 0), cur(n);
  std::vector<uint8_t> raw(static_cast<size_t>(band.rows) * (n + 1));
  if (band.first_row > 0) RowBytes(image.Row(band.first_row - 1), image.width, prev.data());
  for (int32_t r = 0; r < band.rows; ++r) {
    RowBytes(image.Row(band.first_row + r), image.width, cur.data());
    FilterRow(cur.data(), prev.data(), n, raw.data() + static_cast<size_t>(r) * (n + 1));
    std::swap(prev, cur);
  }
  band.raw_length = static_cast<uLong>(raw.size());
  band.adler = adler32(adler32(0L, Z_NULL, 0), raw.data(), static_cast<uInt>(raw.size()));

  z_stream z{};
  if (deflateInit2(&z, kDeflateLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
  band.deflated.resize(deflateBound(&z, static_cast<uLong>(raw.size())) + 16);
  z.next_in = raw.data();
  z.avail_in = static_cast<uInt>(raw.size());
  z.next_out = band.deflated.data();
  z.avail_out = static_cast<uInt>(band.deflated.size());
  // A full flush ends the band on a byte boundary without the final-block mark, so the
  // next band's blocks can follow it directly.
  const int result = deflate(&z, last ? Z_FINISH : Z_FULL_FLUSH);
  band.ok = last ? result == Z_STREAM_END : (result == Z_OK && z.avail_in == 0);
  band.deflated.resize(band.deflated.size() - z.avail_out);
  deflateEnd(&z);
}

}  // namespace

QByteArray EncodePng(const PixelView& image, int32_t threads) {
  if (image.Empty()) return {};
  const int64_t row_bytes = int64_t{image.width} * 4 + 1;
  // Each band's raw data must fit zlib's 32-bit lengths.
  if (row_bytes > (int64_t{1} << 30)) return {};
  const int32_t band_rows = static_cast<int32_t>(std::max<int64_t>(1, kBandBytes / row_bytes));
  std::vector<Band> bands;
  for (int32_t y = 0; y < image.height; y += band_rows) {
    Band b;
    b.first_row = y;
    b.rows = std::min(band_rows, image.height - y);
    bands.push_back(std::move(b));
  }
  if (threads <= 0) threads = render::ResolveThreadCount(render::DefaultRenderSettings());
  core::ParallelFor(bands.size(), threads,
                    [&](size_t i, int32_t) { EncodeBand(image, bands[i], i + 1 == bands.size()); });

  QByteArray stream;
  stream.append("\x78\x5E", 2);  // deflate, 32 KiB window, a level below the default
  uLong adler = adler32(0L, Z_NULL, 0);
  for (const Band& b : bands) {
    if (!b.ok) return {};
    stream.append(reinterpret_cast<const char*>(b.deflated.data()),
                  static_cast<qsizetype>(b.deflated.size()));
    adler = adler32_combine(adler, b.adler, static_cast<z_off_t>(b.raw_length));
  }
  AppendBigEndian32(stream, static_cast<uint32_t>(adler));

  QByteArray png(kPngSignature, 8);
  QByteArray ihdr;
  AppendBigEndian32(ihdr, static_cast<uint32_t>(image.width));
  AppendBigEndian32(ihdr, static_cast<uint32_t>(image.height));
  ihdr.append("\x08\x06\x00\x00\x00", 5);
  AppendPngChunk(png, "IHDR", ihdr);
  for (qsizetype pos = 0; pos < stream.size(); pos += kMaxIdatBytes)
    AppendPngChunk(png, "IDAT", stream.mid(pos, kMaxIdatBytes));
  AppendPngChunk(png, "IEND", QByteArray());
  return png;
}

}  // namespace exports
