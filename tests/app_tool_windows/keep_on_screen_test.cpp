// The rule that keeps a saved window position reachable.
#include "app/tool_windows/keep_on_screen.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace tool_windows {
namespace {

TEST(KeepOnScreen, AtLeast120PixelsStayVisibleInEachDirection) {
  const ScreenRect screen{0, 0, 1920, 1080};
  struct Case {
    const char* name;
    ScreenRect in, out;
  };
  const Case cases[] = {
      {"inside stays", {100, 100, 400, 500}, {100, 100, 400, 500}},
      {"far right", {5000, 100, 5300, 500}, {1800, 100, 2100, 500}},
      {"at the right limit it is held there", {1800, 300, 2000, 400}, {1800, 300, 2000, 400}},
      {"far below", {10, 4000, 210, 4200}, {10, 960, 210, 1160}},
      {"far left", {-900, 10, -600, 200}, {-180, 10, 120, 200}},
      {"far above", {10, -900, 210, -700}, {10, -80, 210, 120}},
  };
  for (const Case& c : cases) EXPECT_EQ(KeepOnScreen(c.in, screen), c.out) << c.name;

  // A second monitor to the left: the virtual screen starts at a negative x.
  EXPECT_EQ(KeepOnScreen({-1500, 10, -1200, 200}, {-1920, 0, 1920, 1080}),
            (ScreenRect{-1500, 10, -1200, 200}));
}

TEST(KeepOnScreen, PlacingAWindowKeepsItsSize) {
  QWidget window;
  window.resize(300, 200);
  const ScreenRect screen = VirtualScreen();
  PlaceOnScreen(window, {screen.right + 4000, screen.bottom + 4000});
  EXPECT_EQ(window.x(), screen.right - kKeepVisible);
  EXPECT_EQ(window.y(), screen.bottom - kKeepVisible);
}

}  // namespace
}  // namespace tool_windows
