#pragma once
// Where top-level windows go: fitted to the screens' available areas (without the panels
// and docks of the desktop), and a tool window the first time beside the window that owns
// it. Rectangles are client rectangles (without the frame the window manager adds), the
// kind a window is saved and restored as, so a position never creeps by the frame's size;
// `frame` is what the frame adds on each side.
//
// The rules are plain functions over rectangles, so they are tested without showing
// anything; PlaceWindow applies them to a widget.
#include <QList>
#include <QMargins>
#include <QRect>
#include <optional>

class QWidget;

namespace tool_windows {

// The client rectangle `wanted` moved (and, where it is larger, shrunk) so that the window
// with its frame lies inside the available area of one screen: the screen it overlaps
// most, or the nearest when it overlaps none. Unchanged without screens.
QRect FitToScreens(QRect wanted, QMargins frame, const QList<QRect>& screens);

// A tool window's first place, of client size `size`: right of its owner's frame, else
// left of it, else over the owner's right part; top edges level; then fitted.
QRect BesideOwner(QSize size, QRect ownerFrame, QMargins frame, const QList<QRect>& screens);

// The available areas of the screens now.
QList<QRect> AvailableScreens();

// The frame the window manager gives `window` (its own once shown, else its owner's or
// an estimate of a title bar).
QMargins FrameMargins(const QWidget& window, const QWidget* owner);

// Places `window` (its client rectangle): at `saved` when given, else beside `owner`;
// fitted to the screens either way. The size is the window's own (or its size hint before
// it was ever shown).
void PlaceWindow(QWidget& window, const QWidget* owner, std::optional<QPoint> saved);

// A tool window's place across its shows and across sessions: the first show places it
// (at the saved position, or beside its owner); later shows keep where the user left it.
class RememberedPlace {
 public:
  // The position read from the settings (none: never saved).
  void Restore(std::optional<QPoint> saved) {
    m_saved = saved;
    m_placed = false;
  }
  // Call before showing the window.
  void BeforeShow(QWidget& window, const QWidget* owner);
  // What to save: the client position once the window was placed, else what was restored.
  std::optional<QPoint> Position(const QWidget& window) const;
  // The position kept for a window made anew at each show (the curve editor's dialog).
  std::optional<QPoint> Kept() const { return m_saved; }

 private:
  std::optional<QPoint> m_saved;
  bool m_placed = false;
};

}  // namespace tool_windows
