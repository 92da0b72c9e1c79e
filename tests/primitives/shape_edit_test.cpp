// The shape editor's operations on a path, checked through the path's text form.
#include "render/primitives/shape_edit.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace render {
namespace {

TEST(ShapeEdit, SequencesOfEditsGiveTheirText) {
  struct Case {
    const char* name;
    std::function<void(ShapePath&)> edits;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"two clicks make an open figure",
       [](ShapePath& p) {
         AddNode(p, 10, 20, false);
         AddNode(p, 90, 80, false);
       },
       "/10,20,10,20,10,20:90,80,90,80,90,80"},
      {"a drag from the new node pulls mirrored handles",
       [](ShapePath& p) {
         AddNode(p, 100, 100, false);
         SetHandle(p, 120, 100, 1);
       },
       "/80,100,100,100,120,100"},
      {"moving an anchor carries its handles",
       [](ShapePath& p) {
         AddNode(p, 100, 100, false);
         SetHandle(p, 120, 90, 1);
         MoveAnchor(p, 0, 200, 210);
       },
       "/180,220,200,210,220,200"},
      {"a second figure starts after the last node",
       [](ShapePath& p) {
         AddNode(p, 1, 1, false);
         AddNode(p, 2, 2, false);
         p.Current = 0;
         AddNode(p, 5, 5, true);
       },
       "/1,1,1,1,1,1:2,2,2,2,2,2/5,5,5,5,5,5"},
      {"deleting a figure's first node hands the start to the next",
       [](ShapePath& p) {
         AddNode(p, 1, 1, false);
         AddNode(p, 2, 2, false);
         AddNode(p, 5, 5, true);
         AddNode(p, 6, 6, false);
         p.Current = 2;
         DeleteCurrentNode(p);
       },
       "/1,1,1,1,1,1:2,2,2,2,2,2/6,6,6,6,6,6"},
      {"deleting the only node empties the path",
       [](ShapePath& p) {
         AddNode(p, 1, 1, false);
         DeleteCurrentNode(p);
         DeleteCurrentNode(p);
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShapePath p;
    c.edits(p);
    EXPECT_EQ(ShapeToText(p), QString::fromLatin1(c.text));
    ShapePath back;
    ShapeFromText(back, ShapeToText(p));
    EXPECT_EQ(ShapeToText(back), ShapeToText(p));
  }
}

TEST(ShapeEdit, DeletingMovesTheSelectionBack) {
  ShapePath p;
  AddNode(p, 1, 1, false);
  AddNode(p, 2, 2, false);
  AddNode(p, 3, 3, false);
  EXPECT_TRUE(DeleteCurrentNode(p));
  EXPECT_EQ(p.Current, 1);
  p.Current = 0;
  EXPECT_TRUE(DeleteCurrentNode(p));
  EXPECT_EQ(p.Current, 0);
  EXPECT_EQ(p.Nodes[0].StartsFigure, 1);
  p.Current = -1;
  EXPECT_FALSE(DeleteCurrentNode(p));
}

TEST(ShapeEdit, HitTestPrefersTheCurrentHandlesThenTheTopAnchor) {
  ShapePath p;
  AddNode(p, 100, 100, false);
  AddNode(p, 102, 100, false);  // on top of the first
  SetHandle(p, 130, 100, 1);    // out-control of node 1 at 130, in-control mirrored at 74
  EXPECT_EQ(HitTestShape(p, 131, 101, 4), (ShapeHit{1, ShapePart::kOut}));
  EXPECT_EQ(HitTestShape(p, 75, 100, 4), (ShapeHit{1, ShapePart::kIn}));
  EXPECT_EQ(HitTestShape(p, 101, 100, 4), (ShapeHit{1, ShapePart::kAnchor})) << "the later node lies on top";
  EXPECT_EQ(HitTestShape(p, 98, 100, 4), (ShapeHit{0, ShapePart::kAnchor}));
  EXPECT_FALSE(HitTestShape(p, 200, 200, 4));
  // Controls that sit on their anchor are not offered: the anchor is picked instead.
  p.Current = 0;
  EXPECT_EQ(HitTestShape(p, 99, 100, 2), (ShapeHit{0, ShapePart::kAnchor}));
}

TEST(ShapeEdit, SnapToGrid) {
  EXPECT_EQ(SnapToGrid(23.9f, 16, true), 16.0f);
  EXPECT_EQ(SnapToGrid(24.0f, 16, true), 32.0f);
  EXPECT_EQ(SnapToGrid(-7.0f, 16, true), -0.0f);
  EXPECT_EQ(SnapToGrid(23.9f, 16, false), 23.9f);
  EXPECT_EQ(SnapToGrid(23.9f, 0, true), 23.9f);
}

}  // namespace
}  // namespace render
