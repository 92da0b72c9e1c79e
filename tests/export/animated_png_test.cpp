#include "export/animated_png.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "core/layer_bitmap.h"
#include "export/png_chunks.h"
#include "external_tools.h"
#include "storage/image_io.h"

namespace {

using exports::AnimationTiming;
using exports::PngChunk;

core::LayerBitmap Solid(int w, int h, uint32_t colour) {
  core::LayerBitmap b;
  b.Allocate(w, h);
  b.Fill(colour);
  return b;
}

QByteArray EncodePng(const core::LayerBitmap& b) {
  QByteArray out;
  EXPECT_TRUE(storage::EncodeImage(b, "image/png", out));
  return out;
}

// A PNG written by hand whose compressed data is split over several IDAT chunks of
// `piece` bytes, as some encoders do.
QByteArray SplitIdatPng(const core::LayerBitmap& b, int piece) {
  QByteArray raw;
  for (int y = 0; y < b.height; ++y) {
    raw.append('\0');
    for (int x = 0; x < b.width; ++x) {
      const uint32_t c = b.At(x, y);
      const char rgba[4] = {char(c >> 16), char(c >> 8), char(c), char(c >> 24)};
      raw.append(rgba, 4);
    }
  }
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  QByteArray z(static_cast<qsizetype>(size), '\0');
  compress(reinterpret_cast<Bytef*>(z.data()), &size, reinterpret_cast<const Bytef*>(raw.constData()),
           static_cast<uLong>(raw.size()));
  z.resize(static_cast<qsizetype>(size));
  QByteArray png(exports::kPngSignature, 8), ihdr;
  exports::AppendBigEndian32(ihdr, static_cast<uint32_t>(b.width));
  exports::AppendBigEndian32(ihdr, static_cast<uint32_t>(b.height));
  ihdr.append("\x08\x06\x00\x00\x00", 5);
  exports::AppendPngChunk(png, "IHDR", ihdr);
  for (qsizetype i = 0; i < z.size(); i += piece) exports::AppendPngChunk(png, "IDAT", z.mid(i, piece));
  exports::AppendPngChunk(png, "IEND", {});
  return png;
}

TEST(AnimatedPng, ChunkSequenceAndBytes) {
  const std::vector<QByteArray> frames = {EncodePng(Solid(3, 2, 0xFF102030u)),
                                          EncodePng(Solid(3, 2, 0x80405060u))};
  const std::vector<int> order = {0, 1, 0};
  const QByteArray apng = exports::AssembleAnimatedPng(frames, order, 3, 2, AnimationTiming{25, 0});
  ASSERT_FALSE(apng.isEmpty());

  // Fixed prefix: signature, IHDR, acTL with 3 frames played endlessly.
  const unsigned char prefix[] = {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H', 'D',
                                  'R',  0,   0,   0,   3,  0,  0,  0,  2, 8, 6, 0,  0,   0};
  ASSERT_EQ(apng.left(sizeof prefix), QByteArray(reinterpret_cast<const char*>(prefix), sizeof prefix));
  const unsigned char actl[] = {0, 0, 0, 8, 'a', 'c', 'T', 'L', 0, 0, 0, 3, 0, 0, 0, 0};
  EXPECT_EQ(apng.mid(33, 16), QByteArray(reinterpret_cast<const char*>(actl), 16));
  EXPECT_EQ(apng.right(12), QByteArray("\0\0\0\0IEND\xAE\x42\x60\x82", 12));

  auto chunks = exports::ParsePngChunks(apng);  // also checks every CRC
  ASSERT_TRUE(chunks.has_value());
  std::vector<QByteArray> types;
  for (const PngChunk& c : *chunks) types.push_back(c.type);
  EXPECT_EQ(types, (std::vector<QByteArray>{"IHDR", "acTL", "fcTL", "IDAT", "fcTL", "fdAT", "fcTL", "fdAT",
                                            "IEND"}));

  // Sequence numbers run 0 .. 4 without gaps; fcTL carries size, delay 25/1000, dispose 1, blend 0.
  std::vector<uint32_t> sequence;
  for (const PngChunk& c : *chunks) {
    if (c.type == "fcTL") {
      ASSERT_EQ(c.data.size(), 26);
      EXPECT_EQ(exports::ReadBigEndian32(c.data.constData() + 4), 3u);
      EXPECT_EQ(exports::ReadBigEndian32(c.data.constData() + 8), 2u);
      EXPECT_EQ(c.data.mid(12, 14), QByteArray("\0\0\0\0\0\0\0\0\0\x19\x03\xE8\x01\x00", 14));
    }
    if (c.type == "fcTL" || c.type == "fdAT")
      sequence.push_back(exports::ReadBigEndian32(c.data.constData()));
  }
  EXPECT_EQ(sequence, (std::vector<uint32_t>{0, 1, 2, 3, 4}));
  // The third frame repeats the first: its fdAT carries the first frame's IDAT data.
  EXPECT_EQ((*chunks)[7].data.mid(4), (*chunks)[3].data);
}

TEST(AnimatedPng, CarriesAllIdatChunksOfAFrame) {
  core::LayerBitmap noisy;
  noisy.Allocate(16, 16);
  for (int i = 0; i < 256; ++i)
    noisy.pixels[static_cast<size_t>(i)] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
  const QByteArray split = SplitIdatPng(noisy, 100);
  auto source = exports::ExtractPngImageData(split);
  ASSERT_TRUE(source.has_value());
  ASSERT_GT(source->compressed.size(), 300);  // really several chunks

  const QByteArray apng = exports::AssembleAnimatedPng({split, split}, {0, 1}, 16, 16, AnimationTiming{});
  auto chunks = exports::ParsePngChunks(apng);
  ASSERT_TRUE(chunks.has_value());
  EXPECT_EQ((*chunks)[3].type, "IDAT");
  EXPECT_EQ((*chunks)[3].data, source->compressed);
  EXPECT_EQ((*chunks)[5].data.mid(4), source->compressed);
}

TEST(AnimatedPng, RefusesFramesThatDoNotFit) {
  const QByteArray good = EncodePng(Solid(2, 2, 0xFF000000u));
  QByteArray bad_crc = good;
  bad_crc[bad_crc.size() - 20] = char(bad_crc[bad_crc.size() - 20] ^ 1);
  struct Case {
    const char* what;
    std::vector<QByteArray> frames;
    std::vector<int> order;
    int w;
  };
  const Case cases[] = {
      {"other size", {good}, {0}, 3},
      {"damaged chunk", {bad_crc}, {0}, 2},
      {"not a png", {QByteArray("GIF89a")}, {0}, 2},
      {"index outside frames", {good}, {0, 1}, 2},
      {"no frames", {}, {}, 2},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(exports::AssembleAnimatedPng(c.frames, c.order, c.w, 2, AnimationTiming{}).isEmpty())
        << c.what;
}

// The independent decoders agree: pngcheck accepts the file, ffmpeg sees every frame
// with the right pixels in the right order, alpha included.
TEST(AnimatedPng, IndependentDecodersReadFramesAndPixels) {
  REQUIRE_TOOL("ffmpeg");
  REQUIRE_TOOL("pngcheck");
  const uint32_t colours[3] = {0xFFFF0000u, 0x8000FF00u, 0xFF0000FFu};
  std::vector<QByteArray> frames;
  for (uint32_t c : colours) frames.push_back(EncodePng(Solid(4, 4, c)));
  frames[2] = SplitIdatPng(Solid(4, 4, colours[2]), 5);
  const std::vector<int> order = {0, 1, 2, 1};
  QTemporaryDir dir;
  const QString path = dir.filePath("anim.png");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(exports::AssembleAnimatedPng(frames, order, 4, 4, AnimationTiming{40, 2}));
  f.close();

  auto check = testing_tools::RunTool("pngcheck", {"-v", path});
  EXPECT_EQ(check.exit_code, 0) << check.out.constData();

  auto decoded = testing_tools::DecodeFramesWithFfmpeg(path);
  ASSERT_EQ(decoded.exit_code, 0) << decoded.err.constData();
  ASSERT_EQ(decoded.out.size(), 4 * 4 * 4 * 4);
  for (int k = 0; k < 4; ++k) {
    const uint32_t c = colours[order[static_cast<size_t>(k)]];
    const char expected[4] = {char(c >> 16), char(c >> 8), char(c), char(c >> 24)};
    for (int p = 0; p < 16; ++p)
      ASSERT_EQ(decoded.out.mid((k * 16 + p) * 4, 4), QByteArray(expected, 4)) << "frame " << k;
  }
}

}  // namespace
