#pragma once
// Keeps a tool window's saved position reachable: at least 120 pixels of its rectangle
// stay inside the virtual screen (all monitors) in each direction; the size is kept.
//
// The editor window uses the same rule for its own rectangle. The types and the function
// have the same shape as the editor's, so either can become an alias of the other.
class QWidget;
class QPoint;

namespace tool_windows {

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

// The rectangle of all screens together.
ScreenRect VirtualScreen();

// Moves the window so that its top-left corner is at `topLeft`, or as near to it as the
// rule above allows.
void PlaceOnScreen(QWidget& window, const QPoint& topLeft);

}  // namespace tool_windows
