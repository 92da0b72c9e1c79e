// The window's rules that need no window: recent files, layer-list gestures and zoom
// steps.
#include <gtest/gtest.h>

#include "app/layer_list_gesture.h"
#include "app/recent_list.h"
#include "app/strip_view_math.h"

namespace app {
namespace {

TEST(RecentList, TenSlotsEightShownExactTextUnique) {
  RecentList r;
  r.Load({QStringLiteral("/a/one.pvrl"), QString(), QStringLiteral("/c/three.pvrl")});
  EXPECT_EQ(r.MenuText(0), QStringLiteral("&1: one.pvrl"));
  EXPECT_EQ(r.MenuText(1), QString());  // an empty slot: hidden
  r.Add(QStringLiteral("/c/three.pvrl"));
  EXPECT_EQ(r.Stored(), QStringList({QStringLiteral("/c/three.pvrl"), QStringLiteral("/a/one.pvrl"),
                                     QString(), QString(), QString(), QString(), QString(), QString()}));
  r.Add(QStringLiteral("/C/THREE.pvrl"));  // another text: another entry
  EXPECT_EQ(r.At(0), QStringLiteral("/C/THREE.pvrl"));
  EXPECT_EQ(r.At(1), QStringLiteral("/c/three.pvrl"));
  for (int i = 0; i < 12; ++i) r.Add(QStringLiteral("/f/%1.pvrl").arg(i));
  EXPECT_EQ(r.At(0), QStringLiteral("/f/11.pvrl"));
  EXPECT_EQ(r.At(9), QStringLiteral("/f/2.pvrl"));  // ten slots kept
  EXPECT_EQ(r.Stored().size(), 8);
  EXPECT_EQ(r.MenuText(7), QStringLiteral("&8: 4.pvrl"));
  // A slot beyond the eighth comes back when a shown one is re-added and moves up.
  r.Add(QStringLiteral("/f/5.pvrl"));
  EXPECT_EQ(r.At(9), QStringLiteral("/f/2.pvrl"));
}

TEST(LayerListGesture, ZonesAndMoves) {
  using G = LayerListGesture;
  // Three layers: entry 0 at y 0..23, layers 1..3 at 24..95.
  struct Case {
    int pressX, pressY, releaseY;
    G expected;
  } cases[] = {
      {10, 36, 40, {G::kToggleVisible, 1, 0}},
      {19, 60, 50, {G::kToggleVisible, 2, 0}},
      {20, 60, 60, {G::kToggleSolo, 2, 0}},
      {34, 84, 84, {G::kToggleSolo, 3, 0}},
      {35, 84, 84, {G::kSelect, 3, 0}},
      {5, 10, 10, {G::kSelect, 0, 0}},    // the document entry has no marks
      {100, 36, 72, {G::kMove, 1, 2}},    // released on the gap below layer 2
      {100, 36, 90, {G::kMove, 1, 3}},    // nearest gap is below the last row
      {100, 36, 500, {G::kMove, 1, 3}},   // far below the rows
      {100, 84, 30, {G::kMove, 3, 1}},    // up to the first layer
      {100, 84, 2, {G::kMove, 3, 1}},     // never above the document entry
      {100, 60, 70, {G::kSelect, 2, 0}},  // same row
      {100, 36, 50, {G::kNone, 0, 0}},    // on its own gap: no move
      {100, 10, 60, {G::kNone, 0, 0}},    // the document entry cannot move
      {10, 200, 200, {G::kNone, 0, 0}},   // below the rows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pressX << "," << c.pressY << " -> " << c.releaseY);
    EXPECT_EQ(ClassifyLayerListGesture(c.pressX, c.pressY, c.releaseY, 3), c.expected);
  }
}

TEST(StripViewMath, ZoomSteps) {
  std::vector<int> in, out;
  for (int z = 8, i = 0; i < 5; ++i) in.push_back(z = ZoomIn(z));
  for (int z = 8, i = 0; i < 4; ++i) out.push_back(z = ZoomOut(z));
  EXPECT_EQ(in, std::vector<int>({16, 32, 64, 128, 128}));
  EXPECT_EQ(out, std::vector<int>({4, 2, 1, 1}));
  EXPECT_EQ(WheelZoom(1, -120), 2);  // one notch toward the user from 1 gives -1
  EXPECT_EQ(WheelZoom(8, 120), 10);
  EXPECT_EQ(WheelZoom(98, 240), 100);
  EXPECT_EQ(WheelZoom(8, 59), 8);
  EXPECT_EQ(StripOrigin(400, 300, 32, 80, 16), (ViewPoint{136, -10}));
  EXPECT_EQ(RulerTicks(10, 64, 2, 4), std::vector<int>({10, 42, 74}));
}

}  // namespace
}  // namespace app
