#include "app/tool_windows/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

namespace tool_windows {

namespace {

// A title bar and thin borders: what most window managers add.
const QMargins kEstimatedFrame(4, 30, 4, 4);

int64_t Overlap(const QRect& a, const QRect& b) {
  const QRect i = a.intersected(b);
  return i.isEmpty() ? 0 : int64_t{i.width()} * i.height();
}

int64_t Distance(const QRect& a, const QRect& b) {
  const QPoint d = a.center() - b.center();
  return int64_t{d.x()} * d.x() + int64_t{d.y()} * d.y();
}

}  // namespace

QRect FitToScreens(QRect wanted, QMargins frame, const QList<QRect>& screens) {
  if (screens.isEmpty()) return wanted;
  const QRect outer = wanted.marginsAdded(frame);
  const QRect* best = &screens.front();
  for (const QRect& s : screens) {
    const int64_t a = Overlap(outer, s), b = Overlap(outer, *best);
    if (a > b || (a == b && a == 0 && Distance(outer, s) < Distance(outer, *best))) best = &s;
  }
  const QRect area = best->marginsRemoved(frame);
  QRect r = wanted;
  r.setWidth(std::clamp(r.width(), 1, std::max(1, area.width())));
  r.setHeight(std::clamp(r.height(), 1, std::max(1, area.height())));
  r.moveLeft(std::clamp(r.left(), area.left(), std::max(area.left(), area.right() + 1 - r.width())));
  r.moveTop(std::clamp(r.top(), area.top(), std::max(area.top(), area.bottom() + 1 - r.height())));
  return r;
}

QRect BesideOwner(QSize size, QRect ownerFrame, QMargins frame, const QList<QRect>& screens) {
  const int top = ownerFrame.top() + frame.top();
  const QRect right(QPoint(ownerFrame.right() + 1 + frame.left(), top), size);
  const QRect left(QPoint(ownerFrame.left() - frame.right() - size.width(), top), size);
  const QRect* screen = nullptr;
  for (const QRect& s : screens)
    if (screen == nullptr || Overlap(ownerFrame, s) > Overlap(ownerFrame, *screen)) screen = &s;
  if (screen == nullptr) return right;
  for (const QRect& r : {right, left})
    if (screen->contains(r.marginsAdded(frame))) return r;
  // No room beside it: over the owner's right part, clear of its menu bar.
  const QRect over(QPoint(ownerFrame.right() - frame.right() - size.width() - 24, top + 48), size);
  return FitToScreens(over, frame, {*screen});
}

QList<QRect> AvailableScreens() {
  QList<QRect> out;
  for (const QScreen* s : QGuiApplication::screens()) out.append(s->availableGeometry());
  return out;
}

QMargins FrameMargins(const QWidget& window, const QWidget* owner) {
  for (const QWidget* w : {&window, owner}) {
    if (w == nullptr || !w->isVisible()) continue;
    const QRect f = w->frameGeometry(), g = w->geometry();
    const QMargins m(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    // Shown without a frame: there is no window manager to add one.
    return m;
  }
  return kEstimatedFrame;
}

void PlaceWindow(QWidget& window, const QWidget* owner, std::optional<QPoint> saved) {
  const QSize size = window.testAttribute(Qt::WA_Resized) || window.isVisible()
                         ? window.size()
                         : window.sizeHint().expandedTo(window.minimumSizeHint());
  const QMargins frame = FrameMargins(window, owner);
  const QList<QRect> screens = AvailableScreens();
  QRect placed;
  if (saved) {
    placed = FitToScreens(QRect(*saved, size), frame, screens);
  } else if (owner != nullptr) {
    placed = BesideOwner(size, owner->frameGeometry(), frame, screens);
  } else {
    placed = FitToScreens(QRect(QPoint(0, 0), size), frame, screens);
  }
  window.setGeometry(placed);
}

void RememberedPlace::BeforeShow(QWidget& window, const QWidget* owner) {
  if (m_placed) return;
  m_placed = true;
  PlaceWindow(window, owner, m_saved);
}

std::optional<QPoint> RememberedPlace::Position(const QWidget& window) const {
  if (m_placed) return window.geometry().topLeft();
  return m_saved;
}

}  // namespace tool_windows
