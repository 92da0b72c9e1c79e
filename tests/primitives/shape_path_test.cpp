#include "render/primitives/shape_path.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace render {
namespace {

auto Fields(const ShapeNode& n) {
  return std::make_tuple(n.StartsFigure, n.InX, n.InY, n.X, n.Y, n.OutX, n.OutY);
}
auto Fields(const ShapeSegment& s) {
  return std::make_tuple(s.x0, s.y0, s.c1x, s.c1y, s.c2x, s.c2y, s.x1, s.y1);
}

TEST(ShapePath, TextFormRoundTrips) {
  ShapePath path;
  const QString text = QStringLiteral("/10,20,10,20,40,20:60,80,90,80,90,80/-5,0,7,-8,1,2");
  ShapeFromText(path, text);
  ASSERT_EQ(path.NodeCount, 3);
  EXPECT_EQ(path.Current, 2);
  EXPECT_EQ(Fields(path.Nodes[0]), std::make_tuple(1, 10.f, 20.f, 10.f, 20.f, 40.f, 20.f));
  EXPECT_EQ(Fields(path.Nodes[1]), std::make_tuple(0, 60.f, 80.f, 90.f, 80.f, 90.f, 80.f));
  EXPECT_EQ(Fields(path.Nodes[2]), std::make_tuple(1, -5.f, 0.f, 7.f, -8.f, 1.f, 2.f));
  EXPECT_EQ(ShapeToText(path), text);

  // Values are written truncated toward zero.
  path.Nodes[2].X = -3.7f;
  path.Nodes[2].OutY = 2.9f;
  EXPECT_TRUE(ShapeToText(path).endsWith(QStringLiteral("/-5,0,-3,-8,1,2")));
}

TEST(ShapePath, TextFormEdgeCases) {
  ShapePath path;
  EXPECT_EQ(ShapeToText(path), QString());
  ShapeFromText(path, QStringLiteral("/1,1,1,1,1,1"));
  ShapeFromText(path, QString());
  EXPECT_EQ(path.NodeCount, 0);
  EXPECT_EQ(path.Current, -1);

  // Reading stops at the first character that is no marker.
  ShapeFromText(path, QStringLiteral("/1,2,3,4,5,6x:7,7,7,7,7,7"));
  EXPECT_EQ(path.NodeCount, 1);
  // A truncated node reads its missing numbers as 0; huge numbers saturate.
  ShapeFromText(path, QStringLiteral("/1,2"));
  ASSERT_EQ(path.NodeCount, 1);
  EXPECT_EQ(Fields(path.Nodes[0]), std::make_tuple(1, 1.f, 2.f, 0.f, 0.f, 0.f, 0.f));
  ShapeFromText(path, QStringLiteral("/99999999999999999999,-99999999999999999999,0,0,0,0"));
  EXPECT_EQ(path.Nodes[0].InX, 2147483647.f);
  EXPECT_EQ(path.Nodes[0].InY, -2147483648.f);

  // More nodes than AddNode allows are cut at its limit.
  ShapeFromText(path, QStringLiteral(":1,1,1,1,1,1").repeated(150));
  EXPECT_EQ(path.NodeCount, kShapeNodeLimit);
  EXPECT_EQ(path.Current, kShapeNodeLimit - 1);
}

TEST(ShapePath, AddNodeInsertsAfterCurrentAndStopsAtTheLimit) {
  ShapePath path;
  EXPECT_TRUE(AddNode(path, 1, 1, false));  // the first node starts a figure anyway
  AddNode(path, 2, 2, false);
  AddNode(path, 3, 3, false);
  path.Current = 0;
  AddNode(path, 9, 8, false);  // goes between node 0 and node 1
  ASSERT_EQ(path.NodeCount, 4);
  EXPECT_EQ(path.Current, 1);
  EXPECT_EQ(Fields(path.Nodes[0]), std::make_tuple(1, 1.f, 1.f, 1.f, 1.f, 1.f, 1.f));
  EXPECT_EQ(Fields(path.Nodes[1]), std::make_tuple(0, 9.f, 8.f, 9.f, 8.f, 9.f, 8.f));
  EXPECT_EQ(path.Nodes[2].X, 2.f);
  EXPECT_EQ(path.Nodes[3].X, 3.f);

  AddNode(path, 5, 5, true);  // a new figure goes after the last node
  EXPECT_EQ(path.Current, 4);
  EXPECT_EQ(Fields(path.Nodes[4]), std::make_tuple(1, 5.f, 5.f, 5.f, 5.f, 5.f, 5.f));

  while (path.NodeCount < kShapeNodeLimit) AddNode(path, 0, 0, false);
  EXPECT_FALSE(AddNode(path, 7, 7, false));
  EXPECT_FALSE(AddNode(path, 7, 7, true));
  EXPECT_EQ(path.NodeCount, kShapeNodeLimit);
}

TEST(ShapePath, SetHandleModes) {
  struct Case {
    int mode;
    float inX, inY, outX, outY;
  };
  // Anchor (10, 20), old controls on the anchor, handle at (14, 17).
  const std::vector<Case> cases = {
      {0, 14, 17, 6, 23}, {1, 6, 23, 14, 17}, {2, 14, 17, 10, 20}, {3, 10, 20, 14, 17}, {7, 10, 20, 10, 20}};
  for (const Case& c : cases) {
    ShapePath path;
    AddNode(path, 10, 20, true);
    SetHandle(path, 14, 17, c.mode);
    const ShapeNode& n = path.Nodes[0];
    EXPECT_EQ(std::make_tuple(n.InX, n.InY, n.OutX, n.OutY), std::make_tuple(c.inX, c.inY, c.outX, c.outY))
        << "mode " << c.mode;
  }
  ShapePath empty;
  SetHandle(empty, 1, 1, 0);  // no current node: nothing happens
  EXPECT_EQ(empty.NodeCount, 0);
}

TEST(ShapePath, OutlineSegmentsPerFigure) {
  ShapePath path;
  // Figure 1: nodes 0, 1, 2. Figure 2: nodes 3, 4. Node 0's flag is cleared on purpose:
  // the first node starts a figure whatever its flag.
  ShapeFromText(
      path,
      QStringLiteral(":0,1,2,3,4,5:6,7,8,9,10,11:12,13,14,15,16,17/18,19,20,21,22,23:24,25,26,27,28,29"));
  path.Closed = false;
  std::vector<ShapeFigure> open = BuildOutline(path);
  ASSERT_EQ(open.size(), 2u);
  EXPECT_EQ(std::make_pair(open[0].startX, open[0].startY), std::make_pair(2.f, 3.f));
  ASSERT_EQ(open[0].segments.size(), 2u);
  EXPECT_EQ(Fields(open[0].segments[0]), std::make_tuple(2.f, 3.f, 4.f, 5.f, 6.f, 7.f, 8.f, 9.f));
  EXPECT_EQ(Fields(open[0].segments[1]), std::make_tuple(8.f, 9.f, 10.f, 11.f, 12.f, 13.f, 14.f, 15.f));
  ASSERT_EQ(open[1].segments.size(), 1u);
  EXPECT_EQ(Fields(open[1].segments[0]), std::make_tuple(20.f, 21.f, 22.f, 23.f, 24.f, 25.f, 26.f, 27.f));

  path.Closed = true;
  std::vector<ShapeFigure> closed = BuildOutline(path);
  ASSERT_EQ(closed[0].segments.size(), 3u);
  EXPECT_EQ(Fields(closed[0].segments[2]), std::make_tuple(14.f, 15.f, 16.f, 17.f, 0.f, 1.f, 2.f, 3.f));
  ASSERT_EQ(closed[1].segments.size(), 2u);
  EXPECT_EQ(Fields(closed[1].segments[1]), std::make_tuple(26.f, 27.f, 28.f, 29.f, 18.f, 19.f, 20.f, 21.f));

  ShapePath empty;
  empty.Closed = true;
  EXPECT_TRUE(BuildOutline(empty).empty());
}

}  // namespace
}  // namespace render
