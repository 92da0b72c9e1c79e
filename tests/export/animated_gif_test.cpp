#include "export/animated_gif.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "export/gif_encoder.h"
#include "export/gif_structure.h"
#include "external_tools.h"
#include "gif_test_decoder.h"

namespace {

using exports::AnimationTiming;

QByteArray SolidGif(int w, int h, uint32_t colour) {
  std::vector<uint32_t> px(static_cast<size_t>(w * h), colour);
  return exports::EncodeGif(exports::PixelView{px.data(), w, h, w});
}

// A GIF89a laid out differently from ours: a 4-entry global table, a graphic control
// extension and a comment before the image, and a 2-entry local table on the image.
QByteArray OtherLayoutGif() {
  QByteArray out;
  int err = 0;
  auto write = [](GifFileType* g, const GifByteType* d, int n) {
    static_cast<QByteArray*>(g->UserData)->append(reinterpret_cast<const char*>(d), n);
    return n;
  };
  GifFileType* g = EGifOpen(&out, write, &err);
  GifColorType global[4] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}};
  GifColorType local[2] = {{200, 0, 0}, {0, 0, 200}};
  ColorMapObject* gmap = GifMakeMapObject(4, global);
  ColorMapObject* lmap = GifMakeMapObject(2, local);
  EGifSetGifVersion(g, true);
  EGifPutScreenDesc(g, 2, 2, 8, 0, gmap);
  const GifByteType gce[4] = {0, 5, 0, 0};
  EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, 4, gce);
  EGifPutComment(g, "made elsewhere");
  EGifPutImageDesc(g, 0, 0, 2, 2, false, lmap);
  GifPixelType row0[2] = {0, 1}, row1[2] = {1, 0};
  EGifPutLine(g, row0, 2);
  EGifPutLine(g, row1, 2);
  EGifCloseFile(g, &err);
  GifFreeMapObject(gmap);
  GifFreeMapObject(lmap);
  return out;
}

TEST(AnimatedGif, ContainerBytes) {
  const QByteArray red = SolidGif(3, 2, 0xFFFF0000u), blue = SolidGif(3, 2, 0xFF0000FFu);
  const std::vector<int> order = {0, 1, 0};
  const QByteArray gif = exports::AssembleAnimatedGif({red, blue}, order, 3, 2, AnimationTiming{25, 0});
  ASSERT_FALSE(gif.isEmpty());
  EXPECT_EQ(gif.left(13), QByteArray("GIF89a\x03\x00\x02\x00\x70\x00\x00", 13));
  EXPECT_EQ(gif.mid(13, 19), QByteArray("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19));
  qsizetype pos = 32;
  for (int j : order) {
    const auto source = exports::ParseGifFirstImage(j == 0 ? red : blue);
    ASSERT_TRUE(source.has_value());
    // Delay 25 ms is 2 hundredths (integer division).
    EXPECT_EQ(gif.mid(pos, 8), QByteArray("\x21\xF9\x04\x00\x02\x00\x00\x00", 8));
    EXPECT_EQ(gif.mid(pos + 8, 10), QByteArray("\x2C\0\0\0\0\x03\x00\x02\x00\x87", 10));
    EXPECT_EQ(gif.mid(pos + 18, 768), source->colourTable);
    EXPECT_EQ(gif.mid(pos + 786, source->imageData.size()), source->imageData);
    pos += 786 + source->imageData.size();
  }
  EXPECT_EQ(pos, gif.size() - 1);
  EXPECT_EQ(gif.back(), '\x3B');
}

TEST(AnimatedGif, FindsImageDataByParsingNotByOffset) {
  const QByteArray other = OtherLayoutGif();
  const QByteArray gif = exports::AssembleAnimatedGif({other}, {0, 0}, 2, 2, AnimationTiming{100, 3});
  const auto decoded = testing_tools::DecodeGif(gif);
  ASSERT_TRUE(decoded.ok);
  ASSERT_EQ(decoded.frames.size(), 2u);
  const std::vector<uint32_t> expected = {0xC80000, 0x0000C8, 0x0000C8, 0xC80000};
  EXPECT_EQ(decoded.frames[0], expected);
  EXPECT_EQ(decoded.frames[1], expected);
}

TEST(AnimatedGif, RefusesFramesThatDoNotFit) {
  const QByteArray good = SolidGif(2, 2, 0xFF000000u);
  const QByteArray cut = good.left(good.size() - 4);
  EXPECT_TRUE(exports::AssembleAnimatedGif({good}, {0}, 3, 2, AnimationTiming{}).isEmpty());
  EXPECT_TRUE(exports::AssembleAnimatedGif({cut}, {0}, 2, 2, AnimationTiming{}).isEmpty());
  EXPECT_TRUE(exports::AssembleAnimatedGif({good}, {1}, 2, 2, AnimationTiming{}).isEmpty());
  EXPECT_TRUE(exports::AssembleAnimatedGif({QByteArray("GIF89a")}, {0}, 2, 2, AnimationTiming{}).isEmpty());
}

TEST(AnimatedGif, IndependentDecodersReadFramesDelayAndLoop) {
  REQUIRE_TOOL("gifsicle");
  const uint32_t colours[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
  std::vector<QByteArray> frames;
  for (uint32_t c : colours) frames.push_back(SolidGif(4, 4, c));
  const std::vector<int> order = {0, 1, 2, 1};
  QTemporaryDir dir;
  struct Case {
    AnimationTiming timing;
    const char* delay;
    const char* loop;
  };
  const Case cases[] = {{{250, 0}, "delay 0.25s", "loop forever"}, {{40, 3}, "delay 0.04s", "loop count 3"}};
  for (const Case& c : cases) {
    const QString path = dir.filePath("anim.gif");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(exports::AssembleAnimatedGif(frames, order, 4, 4, c.timing));
    f.close();
    auto info = testing_tools::RunTool("gifsicle", {"--info", path});
    ASSERT_EQ(info.exit_code, 0) << info.err.constData();
    const QString text = QString::fromUtf8(info.out);
    EXPECT_TRUE(text.contains("4 images")) << text.toStdString();
    EXPECT_EQ(text.count(c.delay), 4) << text.toStdString();
    EXPECT_TRUE(text.contains(c.loop)) << text.toStdString();
  }
  if (!testing_tools::HaveTool("ffmpeg")) return;
  auto decoded = testing_tools::DecodeFramesWithFfmpeg(dir.filePath("anim.gif"));
  ASSERT_EQ(decoded.exit_code, 0) << decoded.err.constData();
  ASSERT_EQ(decoded.out.size(), 4 * 16 * 4);
  for (int k = 0; k < 4; ++k) {
    const uint32_t c = colours[order[static_cast<size_t>(k)]];
    const char expected[4] = {char(c >> 16), char(c >> 8), char(c), char(0xFF)};
    EXPECT_EQ(decoded.out.mid(k * 64, 4), QByteArray(expected, 4));
  }
}

}  // namespace
