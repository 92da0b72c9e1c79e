// Where windows go: fitted to a screen's available area, and a tool window the first time
// beside its owner. Rectangles are client rectangles; the frame is added around them.
#include "app/tool_windows/window_placement.h"

#include <gtest/gtest.h>

namespace tool_windows {
namespace {

const QMargins kFrame(2, 24, 2, 2);  // a title bar and thin borders
const QRect kLaptop(0, 0, 1600, 1100);
const QRect kScaled(0, 0, 800, 550);         // the same screen at scale 2
const QRect kBelowPanel(0, 32, 1600, 1068);  // a desktop panel along the top

TEST(FitToScreens, SavedRectanglesComeBackWholeOnTheScreenTheyOverlapMost) {
  const QRect left(-1920, 0, 1920, 1080);
  struct Case {
    const char* name;
    QRect saved;
    QList<QRect> screens;
    QRect placed;
  } cases[] = {
      {"fits: unchanged", {100, 80, 1000, 745}, {kLaptop}, {100, 80, 1000, 745}},
      // Saved at scale 1, started at scale 2: shrunk to the screen, title bar reachable.
      {"larger than the screen", {0, 0, 1000, 745}, {kScaled}, {2, 24, 796, 524}},
      {"above a panel", {200, 10, 600, 400}, {kBelowPanel}, {200, 56, 600, 400}},
      {"off to the right", {1500, 300, 400, 300}, {kLaptop}, {1198, 300, 400, 300}},
      {"on a screen that is gone", {3000, 2000, 400, 300}, {kLaptop}, {1198, 798, 400, 300}},
      {"on the left screen", {-1000, 100, 400, 300}, {left, kLaptop}, {-1000, 100, 400, 300}},
      {"across both: the one it overlaps most", {-100, 100, 400, 300}, {left, kLaptop}, {2, 100, 400, 300}},
      {"no screens: unchanged", {5, 6, 7, 8}, {}, {5, 6, 7, 8}},
  };
  for (const Case& c : cases) EXPECT_EQ(FitToScreens(c.saved, kFrame, c.screens), c.placed) << c.name;
}

TEST(BesideOwner, AToolWindowFirstOpensBesideTheWindowThatOwnsIt) {
  const QSize tool(300, 200);
  struct Case {
    const char* name;
    QRect owner;  // its frame
    QRect placed;
  } cases[] = {
      {"right of it", {100, 50, 1000, 700}, {1102, 74, 300, 200}},
      {"left when the right has no room", {500, 50, 1100, 700}, {198, 74, 300, 200}},
      // Full width: over its right part, below its menu bar, inside the screen.
      {"over it when neither has", {0, 0, 1600, 1100}, {1273, 72, 300, 200}},
  };
  for (const Case& c : cases) EXPECT_EQ(BesideOwner(tool, c.owner, kFrame, {kLaptop}), c.placed) << c.name;
}

}  // namespace
}  // namespace tool_windows
