#include "core/curve_editor.h"

#include <gtest/gtest.h>

namespace core {
namespace {

// A 108 x 108 client: graph 4..104 on both axes, so one percent is one pixel.
const CurveGraph kGraph = CurveGraph::FromClient(108, 108);

TEST(CurveEditorTest, Mapping) {
  EXPECT_EQ(kGraph.X(0), 4);
  EXPECT_EQ(kGraph.X(100), 104);
  EXPECT_EQ(kGraph.Y(0), 104) << "level 0 at the bottom";
  EXPECT_EQ(kGraph.Y(100), 4);
  const CurveGraph odd = CurveGraph::FromClient(58, 58);  // 50 px for 100 %
  EXPECT_EQ(odd.X(33), 4 + 50 * 33 / 100);
  EXPECT_EQ(odd.Y(33), 54 + (-50 * 33) / 100) << "truncating toward zero";
}

TEST(CurveEditorTest, PressPicksOrCreates) {
  AnimCurve c;
  EXPECT_EQ(PressCurvePoint(c, kGraph, 4 + 2, 104 - 1), 0) << "city-block distance 3";
  EXPECT_EQ(PressCurvePoint(c, kGraph, 104, 4), 5);
  EXPECT_EQ(c, AnimCurve()) << "picking changes nothing";

  // On the diagonal at 40 %: a new point in slot 1.
  EXPECT_EQ(PressCurvePoint(c, kGraph, 44, 64 + 3), 1);
  EXPECT_EQ(c.T[1], 40);
  EXPECT_EQ(c.L[1], 37);

  // Away from the line: nothing.
  AnimCurve before = c;
  EXPECT_EQ(PressCurvePoint(c, kGraph, 80, 90), -1);
  EXPECT_EQ(c, before);

  // A new point left of an existing one takes its place in the order.
  EXPECT_EQ(PressCurvePoint(c, kGraph, 14, 104 - 9), 1);
  EXPECT_EQ(c.T[1], 10);
  EXPECT_EQ(c.T[2], 40);

  // With all four middle slots used, no point is created.
  PressCurvePoint(c, kGraph, 74, 104 - 72);
  PressCurvePoint(c, kGraph, 94, 104 - 93);
  ASSERT_EQ(c.T[4], 90);
  before = c;
  EXPECT_EQ(PressCurvePoint(c, kGraph, 99, 104 - 96), -1);
  EXPECT_EQ(c, before);
}

TEST(CurveEditorTest, DragClampsRemovesAndOrders) {
  struct Case {
    const char* what;
    int picked, x, y;
    int pickedAfter, t1, l1, t2, l2;
  };
  // Start: slot 1 at (30, 30), slot 2 at (60, 60).
  const Case cases[] = {
      {"inside", 1, 4 + 20, 104 - 25, 1, 20, 25, 60, 60},
      {"5 % beyond the edge clamps", 1, 4 - 5, 104 + 5, 1, 0, 0, 60, 60},
      {"6 % beyond the edge removes", 1, 4 - 6, 104 - 50, 2, 60, 60, -1, -1},
      {"above the top removes", 2, 44, 4 - 6, 2, 30, 30, -1, -1},
      {"past the neighbour swaps", 1, 4 + 80, 104 - 10, 2, 60, 60, 80, 10},
  };
  for (const Case& k : cases) {
    AnimCurve c;
    c.T[1] = 30, c.L[1] = 30, c.T[2] = 60, c.L[2] = 60;
    EXPECT_EQ(DragCurvePoint(c, kGraph, k.picked, k.x, k.y), k.pickedAfter) << k.what;
    EXPECT_EQ(c.T[1], k.t1) << k.what;
    EXPECT_EQ(c.L[1], k.l1) << k.what;
    EXPECT_EQ(c.T[2], k.t2) << k.what;
    EXPECT_EQ(c.L[2], k.l2) << k.what;
  }
}

TEST(CurveEditorTest, EndPointsMoveOnlyVertically) {
  AnimCurve c;
  EXPECT_EQ(DragCurvePoint(c, kGraph, 0, 60, 104 - 40), 0);
  EXPECT_EQ(c.T[0], 0);
  EXPECT_EQ(c.L[0], 40);
  DragCurvePoint(c, kGraph, 5, 0, 104 + 30);
  EXPECT_EQ(c.T[5], 100);
  EXPECT_EQ(c.L[5], 0) << "clamped, never removed";
}

TEST(CurveEditorTest, OrderingKeepsAscendingTimesWithInactiveLast) {
  AnimCurve c;
  c.T[1] = 20, c.T[2] = 40, c.T[3] = 60;  // slot 4 inactive
  c.L[1] = 1, c.L[2] = 2, c.L[3] = 3;
  c.T[3] = 5;  // slot 3 jumps left past both neighbours in one move
  EXPECT_EQ(OrderCurvePoints(c, 3), 1);
  EXPECT_EQ((std::vector<int>(c.T + 1, c.T + 5)), (std::vector<int>{5, 20, 40, -1}));
  EXPECT_EQ((std::vector<int>(c.L + 1, c.L + 5)), (std::vector<int>{3, 1, 2, -1}));

  AnimCurve gap;  // an inactive slot between used ones moves to the end
  gap.T[2] = 50, gap.L[2] = 7;
  EXPECT_EQ(OrderCurvePoints(gap, 2), 1);
  EXPECT_EQ(gap.T[1], 50);
  EXPECT_EQ(gap.T[2], -1);
}

TEST(CurveEditorTest, GridLevels) {
  EXPECT_TRUE(CurveGridLevels(0).empty());
  EXPECT_TRUE(CurveGridLevels(2).empty());
  EXPECT_EQ(CurveGridLevels(3), (std::vector<int>{50}));
  EXPECT_EQ(CurveGridLevels(5), (std::vector<int>{25, 50, 75}));
  EXPECT_EQ(CurveGridLevels(4), (std::vector<int>{33, 66, 99}));
  EXPECT_EQ(CurveGridLevels(101).size(), 99u);
  EXPECT_TRUE(CurveGridLevels(200).empty()) << "a step of 0 percent draws nothing";
}

}  // namespace
}  // namespace core
