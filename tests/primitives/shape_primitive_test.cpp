#include "render/primitives/shape_primitive.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <utility>
#include <vector>

#include "render/primitives/shape_path.h"
#include "render/primitives/svg_import.h"

namespace render {
namespace {

// Text form of a polygon whose controls lie on its anchors.
QString Polygon(const std::vector<std::pair<int, int>>& points) {
  QString s;
  for (size_t i = 0; i < points.size(); ++i) {
    const auto [x, y] = points[i];
    s += QStringLiteral("%1%2,%3,%2,%3,%2,%3")
             .arg(i == 0 ? QStringLiteral("/") : QStringLiteral(":"))
             .arg(x)
             .arg(y);
  }
  return s;
}

// The editor square 192..320 lands on raster pixels 16..48 of a 64 x 64 raster.
const QString kSquare = Polygon({{192, 192}, {320, 192}, {320, 320}, {192, 320}});

struct Fixture {
  core::Layer layer;
  core::LayerBitmap raster;

  explicit Fixture(const QString& shape, int w = 64, int h = 64) {
    layer.Primitive = core::kPrimShape;
    layer.PrimShape = shape;
    layer.ColR = 10, layer.ColG = 20, layer.ColB = 30;
    raster.Allocate(w, h);
  }
  void Draw() {
    PrimCanvas canvas{&raster, nullptr, raster.pixels.data(), raster.width, raster.height};
    DrawShape(canvas, layer, nullptr);
  }
  int Alpha(int x, int y) const { return static_cast<int>(raster.At(x, y) >> 24); }
  int MaxAlpha() const {
    uint32_t m = 0;
    for (uint32_t p : raster.pixels) m = std::max(m, p >> 24);
    return static_cast<int>(m);
  }
};

TEST(ShapePrimitive, FilledSquareCoverageBecomesAlphaOfTheColour) {
  Fixture f(kSquare);
  f.Draw();
  EXPECT_EQ(f.raster.At(32, 32), 0xFF0A141Eu);
  EXPECT_EQ(f.Alpha(16, 16), 255);
  EXPECT_EQ(f.Alpha(47, 47), 255);
  EXPECT_EQ(f.Alpha(15, 32), 0);
  EXPECT_EQ(f.Alpha(48, 32), 0);
  EXPECT_EQ(f.Alpha(32, 15), 0);
  // The colour is written everywhere, also where nothing is covered.
  EXPECT_EQ(f.raster.At(2, 60), 0x000A141Eu);
}

TEST(ShapePrimitive, OutlineIsStrokedAndLeftOpen) {
  Fixture f(kSquare);
  f.layer.PrimFill = 0;
  f.layer.PrimWidth = 10;  // 3.2 pixels on 64
  f.Draw();
  EXPECT_EQ(f.Alpha(47, 32), 255);  // right edge, x = 48 +- 1.6
  EXPECT_EQ(f.Alpha(48, 32), 255);
  EXPECT_GT(f.Alpha(46, 32), 100);
  EXPECT_LT(f.Alpha(46, 32), 200);
  EXPECT_EQ(f.Alpha(44, 32), 0);
  EXPECT_EQ(f.Alpha(32, 32), 0);  // not filled
  // Without PrimFill the figure is open: the closing left edge is not drawn.
  EXPECT_EQ(f.Alpha(16, 32), 0);
  EXPECT_EQ(f.Alpha(15, 32), 0);
}

TEST(ShapePrimitive, DiffuseRampsAlphaFromTheEdgeInward) {
  Fixture f(kSquare);
  f.layer.PrimDiffuse = 50;  // e = 64 * 50 / 200 = 16 pixels of ramp strokes
  f.Draw();
  std::vector<int> row;
  for (int x = 16; x <= 32; ++x) row.push_back(f.Alpha(x, 32));
  for (size_t i = 1; i < row.size(); ++i) EXPECT_GE(row[i], row[i - 1]) << "x = " << 16 + i;
  EXPECT_LT(row[0], 40);  // next to the edge: the narrowest pens
  EXPECT_GT(row[4], row[0] + 60);
  EXPECT_EQ(row[9], 255);         // beyond e / 2 = 8 pixels no stroke reaches
  EXPECT_EQ(f.Alpha(15, 32), 0);  // the clip keeps the strokes inside
}

TEST(ShapePrimitive, GradientBrightensTowardTheTopLeft) {
  Fixture f(kSquare);
  f.layer.ColR = f.layer.ColG = f.layer.ColB = 100;
  f.layer.PrimSpecular = 100;
  f.Draw();
  // (16, 16): AX / cx = AY / cy = 15.5 / 32, so d = 0.96875 * 128 = 124.
  EXPECT_EQ(f.raster.At(16, 16), 0xFFE0E0E0u);
  // (47, 47): d = -124, every channel clamps at 0.
  EXPECT_EQ(f.raster.At(47, 47), 0xFF000000u);
  // (47, 16): the two halves cancel.
  EXPECT_EQ(f.raster.At(47, 16), 0xFF646464u);
}

TEST(ShapePrimitive, TextureOffsetsTheColour) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QImage white(1, 1, QImage::Format_ARGB32);
  white.fill(0xFFFFFFFFu);
  const QString file = dir.filePath(QStringLiteral("white.png"));
  ASSERT_TRUE(white.save(file));
  Fixture f(kSquare);
  f.layer.ColR = f.layer.ColG = f.layer.ColB = 0;
  f.layer.TextureIndex = -1;
  f.layer.EmbeddedTexture = std::make_shared<core::TextureEntry>();
  f.layer.EmbeddedTexture->Path = file;
  f.layer.PrimTexture = 50;  // (255 - 128) * 50 / 100 = 63
  f.Draw();
  EXPECT_EQ(f.raster.At(32, 32), 0xFF3F3F3Fu);
}

TEST(ShapePrimitive, DegenerateAndLensFigures) {
  // One node with its controls on the anchor draws nothing, filled or not.
  for (int fill : {0, 1}) {
    Fixture f(QStringLiteral("/256,256,256,256,256,256"));
    f.layer.PrimFill = fill;
    f.Draw();
    EXPECT_EQ(f.MaxAlpha(), 0) << "fill " << fill;
  }
  // Two nodes whose controls differ make a closed lens when filled.
  Fixture lens(QStringLiteral("/192,320,192,256,192,192:320,192,320,256,320,320"));
  lens.Draw();
  EXPECT_EQ(lens.Alpha(32, 32), 255);
  EXPECT_EQ(lens.Alpha(2, 32), 0);
  // The same two nodes with controls on their anchors enclose nothing.
  Fixture line(Polygon({{192, 256}, {320, 256}}));
  line.Draw();
  EXPECT_LT(line.MaxAlpha(), 255);
}

TEST(ShapePrimitive, FullFrameSvgFillsTheWholeRaster) {
  ShapePath path;
  ASSERT_TRUE(
      ImportSvg(path,
                "<svg width=\"256\" height=\"256\"><path d=\"M 0,0 L 256,0 L 256,256 L 0,256 Z\"/></svg>")
          .ok);
  Fixture f(ShapeToText(path), 40, 24);
  f.Draw();
  for (uint32_t p : f.raster.pixels) ASSERT_EQ(p >> 24, 255u);
}

TEST(ShapePrimitive, HostileValuesStayBounded) {
  const QString huge = QStringLiteral("/2147483647,-2147483648,2147483647,2147483647,-2147483648,0") +
                       QStringLiteral(":-2147483648,5,0,0,2147483647,2147483647:1,1,300,300,9,9");
  for (int fill : {0, 1}) {
    Fixture f(huge, 32, 32);
    f.layer.PrimFill = fill;
    f.layer.PrimWidth = 2000000000;
    f.layer.PrimDiffuse = 2000000000;
    f.layer.PrimSpecular = -2000000000;
    f.layer.ColR = 999;
    f.Draw();
  }
  Fixture empty(kSquare, 0, 0);
  empty.Draw();  // an empty raster draws nothing
  Fixture garbage(QStringLiteral("/,,,,,/x:"), 16, 16);
  garbage.Draw();
  EXPECT_EQ(garbage.MaxAlpha(), 0);
}

}  // namespace
}  // namespace render
