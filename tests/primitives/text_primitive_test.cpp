#include "render/primitives/text_primitive.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <thread>
#include <vector>

namespace {

core::Layer TextLayer(const QString& text, const QString& font = "DejaVu Sans") {
  core::Layer layer;
  layer.Primitive = core::kPrimText;
  layer.PrimText = text;
  layer.PrimFont = font;
  layer.ColR = 0x12;
  layer.ColG = 0x34;
  layer.ColB = 0x56;
  return layer;
}

core::LayerBitmap Render(const core::Layer& layer, int w, int h, bool antialias, int frame = 0,
                         int frameCount = 0) {
  core::LayerBitmap bitmap;
  bitmap.Allocate(w, h);
  render::PrimCanvas canvas{&bitmap, nullptr, bitmap.pixels.data(), w, h};
  render::DrawTextPrimitive(canvas, layer, frame, frameCount, antialias);
  return bitmap;
}

struct Ink {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  int64_t total = 0;  // sum of alpha
  int Height() const { return bottom - top + 1; }
  double CentreX() const { return (left + right + 1) / 2.0; }
  double CentreY() const { return (top + bottom + 1) / 2.0; }
};

Ink InkOf(const core::LayerBitmap& b) {
  Ink ink;
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      const uint32_t a = b.At(x, y) >> 24;
      if (a < 128) continue;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
    }
  for (uint32_t p : b.pixels) ink.total += p >> 24;
  return ink;
}

TEST(TextPrimitive, SizeIsAPercentOfTheShorterSide) {
  EXPECT_EQ(render::TextEmSize(50, 100, 60), 30.0f);
  EXPECT_EQ(render::TextEmSize(33, 10, 10), 3.3f);
  EXPECT_EQ(render::TextCharHeight(50, 100, 60), 30);
  EXPECT_EQ(render::TextCharHeight(33, 10, 10), 3);
  EXPECT_EQ(render::TextCharHeight(1, 10, 10), 1);

  const core::Layer layer = TextLayer("H");
  bool outline = false;
  QFont f = render::TextFont(layer, 100, 60, true, &outline);
  EXPECT_TRUE(outline);
  EXPECT_DOUBLE_EQ(f.pointSizeF(), 30.0);
  f = render::TextFont(layer, 100, 60, false, &outline);
  EXPECT_FALSE(outline);
  EXPECT_EQ(f.pixelSize(), 30);
  EXPECT_TRUE(f.styleStrategy() & QFont::NoAntialias);
  // A family that is not installed goes the plain way, at a whole pixel size.
  f = render::TextFont(TextLayer("H", "No Such Family Pvr"), 101, 101, true, &outline);
  EXPECT_FALSE(outline);
  EXPECT_EQ(f.pixelSize(), 50);
  // The default face is served by its metric-compatible stand-in and drawn as an outline
  // font, at the fractional size.
  f = render::TextFont(TextLayer("H", "Arial"), 101, 101, true, &outline);
  EXPECT_TRUE(outline);
  EXPECT_DOUBLE_EQ(f.pointSizeF(), 50.5);
}

TEST(TextPrimitive, DrawsAtThirtyPixelsOnHundredBySixty) {
  // The glyph "H" of the primitive matches one drawn with a 30-pixel font directly.
  QImage reference(100, 60, QImage::Format_ARGB32);
  reference.fill(Qt::black);
  {
    QPainter p(&reference);
    QFont font("DejaVu Sans");
    font.setPixelSize(30);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 100, 60), Qt::AlignCenter, "H");
  }
  int top = 60, bottom = -1;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 100; ++x)
      if ((reference.pixel(x, y) & 0xFF) >= 128) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  for (bool antialias : {true, false}) {
    const Ink ink = InkOf(Render(TextLayer("H"), 100, 60, antialias));
    EXPECT_NEAR(ink.Height(), bottom - top + 1, 1) << antialias;
    EXPECT_NEAR(ink.Height(), 22, 2) << antialias;  // cap height of the face at 30 px
  }
}

TEST(TextPrimitive, AlignmentMovesTheInkAndTextIsCentredVertically) {
  for (bool antialias : {true, false}) {
    SCOPED_TRACE(antialias);
    core::Layer layer = TextLayer("HH");
    layer.PrimTextAlign = 1;
    const Ink left = InkOf(Render(layer, 120, 60, antialias));
    layer.PrimTextAlign = 2;
    const Ink right = InkOf(Render(layer, 120, 60, antialias));
    layer.PrimTextAlign = 0;
    const Ink centre = InkOf(Render(layer, 120, 60, antialias));
    EXPECT_LE(left.left, 5);
    EXPECT_GE(right.right, 114);
    EXPECT_NEAR(centre.CentreX(), 60, 2);
    EXPECT_NEAR(centre.CentreY(), 30, 3);
    EXPECT_NEAR(left.CentreY(), centre.CentreY(), 0.5);
  }
}

TEST(TextPrimitive, CoverageBecomesAlphaWithTheLayerColourEverywhere) {
  for (bool antialias : {true, false}) {
    SCOPED_TRACE(antialias);
    const core::LayerBitmap b = Render(TextLayer("O"), 60, 60, antialias);
    bool full = false, partial = false;
    for (uint32_t p : b.pixels) {
      ASSERT_EQ(p & 0xFFFFFFu, 0x123456u);
      const uint32_t a = p >> 24;
      full = full || a == 255;
      partial = partial || (a > 0 && a < 255);
    }
    EXPECT_EQ(b.At(0, 0) >> 24, 0u);
    EXPECT_TRUE(full);
    EXPECT_EQ(partial, antialias);
  }
}

TEST(TextPrimitive, BoldAndItalicChangeTheGlyphs) {
  core::Layer layer = TextLayer("l");
  const core::LayerBitmap regular = Render(layer, 80, 80, true);
  layer.PrimBold = 1;
  EXPECT_GT(InkOf(Render(layer, 80, 80, true)).total, InkOf(regular).total * 5 / 4);
  layer.PrimBold = 0;
  layer.PrimItalic = 1;
  const Ink italic = InkOf(Render(layer, 80, 80, true));
  EXPECT_GT(italic.right - italic.left, InkOf(regular).right - InkOf(regular).left + 3);
}

TEST(TextPrimitive, TextFollowsTheFrame) {
  const core::Layer layer = TextLayer("(1:99)");
  const Ink first = InkOf(Render(layer, 100, 50, true, 0, 99));
  const Ink last = InkOf(Render(layer, 100, 50, true, 98, 99));
  EXPECT_GT(last.right - last.left, (first.right - first.left) * 3 / 2);  // "99" against "1"
}

TEST(TextPrimitive, ThreadsRenderTheSameAsOneThread) {
  const core::Layer layer = TextLayer("Gain (0:100:10)");
  constexpr int kFrames = 11;
  std::vector<std::vector<uint32_t>> expected;
  for (int f = 0; f < kFrames; ++f) expected.push_back(Render(layer, 96, 40, f % 2 == 0, f, kFrames).pixels);

  constexpr int kThreads = 6;
  std::vector<int> mismatches(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < 3; ++round)
        for (int f = 0; f < kFrames; ++f) {
          const int frame = (f + t) % kFrames;
          if (Render(layer, 96, 40, frame % 2 == 0, frame, kFrames).pixels != expected[frame])
            ++mismatches[t];
        }
    });
  for (auto& th : threads) th.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

TEST(TextPrimitive, EmptyCanvasAndEmptyTextAreHarmless) {
  core::LayerBitmap empty;
  render::PrimCanvas canvas{&empty, nullptr, nullptr, 0, 0};
  render::DrawTextPrimitive(canvas, TextLayer("x"), 0, 0, true);
  EXPECT_TRUE(empty.Empty());
  for (uint32_t p : Render(TextLayer(""), 8, 8, true).pixels) EXPECT_EQ(p, 0x00123456u);
}

}  // namespace
