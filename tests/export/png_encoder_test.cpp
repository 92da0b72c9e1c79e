#include "export/png_encoder.h"

#include <gtest/gtest.h>

#include <zlib.h>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "export/png_chunks.h"
#include "external_tools.h"
#include "storage/image_io.h"

namespace {

// A tall image with smooth areas, noise and every alpha, so that every filter type wins
// somewhere and the rows span several independently deflated bands.
std::vector<uint32_t> TestImage(int w, int h) {
  std::vector<uint32_t> px(static_cast<size_t>(w) * static_cast<size_t>(h));
  uint32_t seed = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const uint32_t smooth = uint32_t(x * 3) << 16 | uint32_t(y & 0xFF) << 8 | uint32_t((x + y) & 0xFF);
      const uint32_t alpha = (y / 7 % 3 == 0) ? 0xFF : uint32_t((x * 5 + y) & 0xFF);
      px[size_t(y) * size_t(w) + size_t(x)] = alpha << 24 | ((y / 50) % 2 ? (seed >> 8) & 0xFFFFFF : smooth);
    }
  return px;
}

TEST(PngEncoder, DecodesToTheSamePixelsWhateverTheThreadCount) {
  const int w = 70, h = 3000;
  const std::vector<uint32_t> px = TestImage(w, h);
  const exports::PixelView view{px.data(), w, h, w};
  const QByteArray one = exports::EncodePng(view, 1);
  EXPECT_EQ(exports::EncodePng(view, 7), one);  // the bands do not depend on the threads
  storage::DecodedImage decoded;
  ASSERT_TRUE(storage::DecodeImageData(one, decoded));
  ASSERT_EQ(decoded.bitmap.width, w);
  ASSERT_EQ(decoded.bitmap.height, h);
  for (size_t i = 0; i < px.size(); ++i) {
    const uint32_t expected = (px[i] >> 24) == 0 ? 0u : px[i];
    const uint32_t actual = (decoded.bitmap.pixels[i] >> 24) == 0 ? 0u : decoded.bitmap.pixels[i];
    ASSERT_EQ(actual, expected) << "pixel " << i;
  }
  // Header of 8-bit RGBA, as the animated PNG writer requires.
  const auto data = exports::ExtractPngImageData(one);
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(data->bitDepth, 8);
  EXPECT_EQ(data->colourType, 6);
}

// A strip of a small control: rows of zeros, and rows of zeros with a few pixels.
std::vector<uint32_t> SparseImage(int w, int h) {
  std::vector<uint32_t> px(static_cast<size_t>(w) * static_cast<size_t>(h), 0u);
  for (int y = 0; y < h; ++y)
    if (y % 40 >= 30)
      for (int x = w / 3; x < w / 3 + 9; ++x)
        px[size_t(y) * size_t(w) + size_t(x)] = 0xFF000000u | uint32_t(x * 7 + y);
  return px;
}

// A strip of a small object on a large frame: whole bands of transparent rows, the last
// band among them, and a few rows with the object.
std::vector<uint32_t> ObjectStrip(int w, int h) {
  std::vector<uint32_t> px(static_cast<size_t>(w) * static_cast<size_t>(h), 0u);
  for (int y = 0; y < h; ++y)
    if (y % 700 >= 300 && y % 700 < 330)
      for (int x = w / 2; x < w / 2 + 30; ++x)
        px[size_t(y) * size_t(w) + size_t(x)] = uint32_t(x + y) << 24 | uint32_t(x * 7 + y);
  return px;
}

// The encoder's bytes are part of what every export promises: the same file for the same
// pixels from one version to the next, whatever changes inside. These are the size and
// CRC-32 of images encoded by an earlier version.
TEST(PngEncoder, TheBytesStayTheSame) {
  using Image = std::vector<uint32_t> (*)(int, int);
  struct Case {
    int w, h;
    Image image;
    qsizetype size;
    uLong crc;
  };
  for (const Case& c :
       {Case{70, 3000, TestImage, 394257, 0xe3d012fcu}, Case{1000, 200, TestImage, 361172, 0xb000a237u},
        Case{3, 5, TestImage, 85, 0xf3670b94u}, Case{300, 2000, SparseImage, 6648, 0x0838e35cu},
        Case{17, 90, SparseImage, 140, 0xb8809b10u}, Case{512, 2400, ObjectStrip, 5996, 0x04a2eb26u}}) {
    const std::vector<uint32_t> px = c.image(c.w, c.h);
    const QByteArray png = exports::EncodePng({px.data(), c.w, c.h, c.w}, 3);
    EXPECT_EQ(png.size(), c.size) << c.w << "x" << c.h;
    EXPECT_EQ(crc32(0, reinterpret_cast<const Bytef*>(png.constData()), static_cast<uInt>(png.size())), c.crc)
        << c.w << "x" << c.h;
  }
}

TEST(PngEncoder, IndependentDecodersAcceptIt) {
  REQUIRE_TOOL("pngcheck");
  REQUIRE_TOOL("ffmpeg");
  const int w = 33, h = 9000;
  const std::vector<uint32_t> px = TestImage(w, h);
  QTemporaryDir dir;
  QFile f(dir.filePath("tall.png"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(exports::EncodePng({px.data(), w, h, w}));
  f.close();
  const auto check = testing_tools::RunTool("pngcheck", {f.fileName()});
  EXPECT_EQ(check.exit_code, 0) << check.out.constData();
  const auto decoded = testing_tools::DecodeFramesWithFfmpeg(f.fileName());
  ASSERT_EQ(decoded.exit_code, 0) << decoded.err.constData();
  ASSERT_EQ(decoded.out.size(), qsizetype(w) * h * 4);
  const auto* b = reinterpret_cast<const unsigned char*>(decoded.out.constData());
  for (size_t i = 0; i < px.size(); i += 97) {
    const uint32_t got =
        uint32_t(b[4 * i + 3]) << 24 | uint32_t(b[4 * i]) << 16 | uint32_t(b[4 * i + 1]) << 8 | b[4 * i + 2];
    ASSERT_EQ(got, px[i]) << "pixel " << i;
  }
}

}  // namespace
