#pragma once
// Keeps a saved window (or colour picker) rectangle reachable: at least 120 pixels of it
// stay inside the virtual screen (all monitors) in each direction. The size is kept.
namespace app {

// Edges as left, top, right = left + width, bottom = top + height.
struct ScreenRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const ScreenRect&) const = default;
};

inline constexpr int kKeepVisible = 120;

ScreenRect KeepOnScreen(ScreenRect rect, const ScreenRect& screen);

}  // namespace app
