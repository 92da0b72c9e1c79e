#include "app/keep_on_screen.h"

namespace app {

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

}  // namespace app
