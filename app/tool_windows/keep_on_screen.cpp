#include "app/tool_windows/keep_on_screen.h"

#include <QGuiApplication>
#include <QPoint>
#include <QScreen>
#include <QWidget>

namespace tool_windows {

ScreenRect KeepOnScreen(ScreenRect r, const ScreenRect& s) {
  auto shiftX = [&r](int dx) {
    r.left += dx;
    r.right += dx;
  };
  auto shiftY = [&r](int dy) {
    r.top += dy;
    r.bottom += dy;
  };
  if (r.left >= s.right - kKeepVisible) shiftX(s.right - kKeepVisible - r.left);
  if (r.top >= s.bottom - kKeepVisible) shiftY(s.bottom - kKeepVisible - r.top);
  if (r.right <= s.left + kKeepVisible) shiftX(s.left + kKeepVisible - r.right);
  if (r.bottom <= s.top + kKeepVisible) shiftY(s.top + kKeepVisible - r.bottom);
  return r;
}

ScreenRect VirtualScreen() {
  const QScreen* primary = QGuiApplication::primaryScreen();
  if (!primary) return {0, 0, 0, 0};
  const QRect g = primary->virtualGeometry();
  return {g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
}

void PlaceOnScreen(QWidget& window, const QPoint& topLeft) {
  const QSize size = window.isVisible() ? window.frameGeometry().size()
                     : window.testAttribute(Qt::WA_Resized)
                         ? window.size()
                         : window.sizeHint().expandedTo(window.minimumSizeHint());
  const ScreenRect kept = KeepOnScreen(
      {topLeft.x(), topLeft.y(), topLeft.x() + size.width(), topLeft.y() + size.height()}, VirtualScreen());
  window.move(kept.left, kept.top);
}

}  // namespace tool_windows
