// An output written while its frames render gives the bytes of encoding the finished
// strip (or each frame) at once, whatever the order and the threads the frames come in,
// and a failed one leaves nothing behind.
#include "export/streamed_output.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <random>
#include <thread>
#include <vector>

#include "export/animated_gif.h"
#include "export/animated_png.h"
#include "export/still_encoder.h"
#include "support/file_bytes.h"

namespace exports {
namespace {

// Rendered frames of w x h: noise, flat areas and every alpha, different in each frame.
std::vector<std::vector<uint32_t>> Frames(int32_t count, int32_t w, int32_t h) {
  std::mt19937 rng(7);
  std::vector<std::vector<uint32_t>> frames(static_cast<size_t>(count));
  for (int32_t f = 0; f < count; ++f) {
    auto& px = frames[static_cast<size_t>(f)];
    px.resize(static_cast<size_t>(w) * h);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        px[static_cast<size_t>(y) * w + x] = (y + f) % 5 == 0 ? 0u
                                             : x < w / 2 ? 0xFF000000u | static_cast<uint32_t>(f * 977 + y)
                                                         : static_cast<uint32_t>(rng());
  }
  return frames;
}

// The output fed with every rendered frame, in a shuffled order, from four threads; two
// of them help it with what it put aside once they are out of frames, as the render's
// workers do, the other two just stop.
bool Stream(StreamedOutput& out, const std::vector<std::vector<uint32_t>>& frames, int32_t w, int32_t h) {
  std::vector<int32_t> order(frames.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i);
  std::shuffle(order.begin(), order.end(), std::mt19937(11));
  out.Begin(static_cast<int32_t>(frames.size()), w, h);
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (size_t i; (i = next.fetch_add(1)) < order.size();) {
        const int32_t f = order[i];
        try {
          const render::FrameTarget target = out.Target(f);
          for (int32_t y = 0; y < h; ++y)
            std::copy_n(frames[static_cast<size_t>(f)].data() + static_cast<size_t>(y) * w, w,
                        target.pixels + static_cast<int64_t>(y) * target.stride);
          out.Finished(f);
        } catch (...) {
          failed = true;
          out.Abandon();
        }
      }
      if (t % 2 == 0) out.Help();
    });
  for (std::thread& t : threads) t.join();
  return !failed && out.Finish() && out.Commit();
}

// The sheet of the output's frames laid out at once.
core::LayerBitmap Sheet(const OutputRequest& request, const std::vector<std::vector<uint32_t>>& frames) {
  const StripLayout& l = request.layout;
  core::LayerBitmap sheet;
  EXPECT_TRUE(sheet.Allocate(l.Width(), l.Height()));
  for (int32_t j = 0; j < l.frames; ++j)
    for (int32_t y = 0; y < l.frameHeight; ++y)
      std::copy_n(
          frames[static_cast<size_t>(request.firstFrame + j)].data() + static_cast<size_t>(y) * l.frameWidth,
          l.frameWidth, sheet.Row(l.FrameY(j) + y) + l.FrameX(j));
  return sheet;
}

TEST(StreamedOutput, StripsHaveTheBytesOfTheWholeStrip) {
  struct Case {
    const char* name;
    ImageFileType type;
    StripLayout layout;
    int32_t firstFrame, rendered;
  };
  // Frames 1000 pixels wide give bands of 65 rows, so that bands straddle frames of 48 rows.
  const Case cases[] = {
      {"vertical", ImageFileType::kPng, StripLayout::Vertical(1000, 48, 9), 0, 9},
      {"vertical, a range of the frames", ImageFileType::kPng, StripLayout::Vertical(1000, 48, 5), 3, 9},
      {"grid with empty places", ImageFileType::kPng, StripLayout::Grid(300, 37, 10, 4), 0, 10},
      {"horizontal", ImageFileType::kPng, StripLayout::Horizontal(64, 31, 7), 0, 7},
      {"one tiny frame", ImageFileType::kPng, StripLayout::Vertical(3, 2, 1), 0, 1},
      {"TGA", ImageFileType::kTga, StripLayout::Grid(40, 12, 5, 2), 1, 7},
  };
  for (const Case& c : cases) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("strip.out"));
    OutputRequest request;
    request.type = c.type;
    request.layout = c.layout;
    request.firstFrame = c.firstFrame;
    request.files = {file};
    const auto frames = Frames(c.rendered, c.layout.frameWidth, c.layout.frameHeight);
    StreamedOutput out(request);
    ASSERT_TRUE(out.Open()) << c.name;
    ASSERT_TRUE(Stream(out, frames, c.layout.frameWidth, c.layout.frameHeight)) << c.name;
    const core::LayerBitmap sheet = Sheet(request, frames);
    EXPECT_EQ(test_support::ReadAll(file), EncodeStill(PixelView::Of(sheet), c.type)) << c.name;
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("strip.out")}) << c.name;
  }
}

// A strip of a few frames finishes them all inside the tail, where each worker puts the
// bands it completes aside: a band put aside while the last frame's worker drains the
// others must still be deflated. Small strips, many times, so that frames finish at once.
TEST(StreamedOutput, EveryBandOfAShortStripIsWrittenWhenItsFramesFinishTogether) {
  const StripLayout layout = StripLayout::Vertical(32, 32, 3);
  const auto frames = Frames(layout.frames, layout.frameWidth, layout.frameHeight);
  OutputRequest request;
  request.type = ImageFileType::kPng;
  request.layout = layout;
  const QByteArray expected = EncodeStill(PixelView::Of(Sheet(request, frames)), request.type);
  QTemporaryDir dir;
  for (int run = 0; run < 400; ++run) {
    request.files = {dir.filePath(QStringLiteral("strip%1.png").arg(run))};
    StreamedOutput out(request);
    ASSERT_TRUE(out.Open());
    ASSERT_TRUE(Stream(out, frames, layout.frameWidth, layout.frameHeight)) << "run " << run;
    ASSERT_EQ(test_support::ReadAll(request.files[0]), expected) << "run " << run;
  }
}

TEST(StreamedOutput, FramesAndAnimationsHaveTheBytesOfEachFrameEncoded) {
  const int32_t w = 50, h = 20, n = 6;
  const auto frames = Frames(n, w, h);
  auto encoded = [&](ImageFileType type) {
    std::vector<QByteArray> out;
    for (int32_t j = 0; j < n - 1; ++j)
      out.push_back(EncodeStill(PixelView{frames[static_cast<size_t>(j + 1)].data(), w, h, w}, type, 1));
    return out;
  };
  QTemporaryDir dir;
  OutputRequest request;
  request.mode = ExportMode::kFrames;
  request.layout = StripLayout::Vertical(w, h, n - 1);
  request.firstFrame = 1;
  for (int32_t j = 0; j < n - 1; ++j) request.files.append(dir.filePath(QStringLiteral("f%1.png").arg(j)));
  {
    StreamedOutput out(request);
    ASSERT_TRUE(out.Open());
    ASSERT_TRUE(Stream(out, frames, w, h));
  }
  const std::vector<QByteArray> png = encoded(ImageFileType::kPng);
  for (int32_t j = 0; j < n - 1; ++j)
    EXPECT_EQ(test_support::ReadAll(request.files[j]), png[static_cast<size_t>(j)]) << j;

  for (ImageFileType type : {ImageFileType::kPng, ImageFileType::kGif}) {
    OutputRequest anim = request;
    anim.mode = ExportMode::kAnimation;
    anim.type = type;
    anim.files = {dir.filePath(QStringLiteral("anim"))};
    anim.order = {0, 1, 2, 3, 4, 3, 2, 1};
    anim.timing.durationMs = 40;
    StreamedOutput out(anim);
    ASSERT_TRUE(out.Open());
    ASSERT_TRUE(Stream(out, frames, w, h));
    const std::vector<QByteArray> e = encoded(type);
    EXPECT_EQ(test_support::ReadAll(anim.files[0]),
              type == ImageFileType::kGif ? AssembleAnimatedGif(e, anim.order, w, h, anim.timing)
                                          : AssembleAnimatedPng(e, anim.order, w, h, anim.timing));
  }
}

// Frames of another size than the output's are refused before anything is written; an
// earlier file stays as it was and no temporary file is left.
TEST(StreamedOutput, AFailedOutputLeavesNothingBehind) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("strip.png"));
  ASSERT_TRUE(test_support::WriteAll(file, "earlier"));
  OutputRequest request;
  request.layout = StripLayout::Vertical(10, 10, 3);
  request.files = {file};
  {
    StreamedOutput out(request);
    ASSERT_TRUE(out.Open());
    EXPECT_ANY_THROW(out.Begin(3, 10, 11));
    EXPECT_EQ(out.Failed(), StreamedOutput::Failure::kMismatch);
    EXPECT_FALSE(out.Finish());
    EXPECT_FALSE(out.Commit());
  }
  EXPECT_EQ(test_support::ReadAll(file), QByteArray("earlier"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("strip.png")});
  // A folder that does not exist: the output does not open, and says why.
  request.files = {dir.filePath(QStringLiteral("missing/strip.png"))};
  StreamedOutput out(request);
  EXPECT_FALSE(out.Open());
  EXPECT_EQ(out.Failed(), StreamedOutput::Failure::kWrite);
  EXPECT_TRUE(out.Error().contains(QStringLiteral("missing/strip.png"))) << out.Error().toStdString();
}

}  // namespace
}  // namespace exports
