#pragma once
// The strip view: the "Preview" and "Render" modes, zoom ("-", "+", "1/1", Ctrl + wheel),
// scrolling (wheel and scroll bars), the background colour, the rulers with a tick at
// every frame edge and the frame numbers, and a busy indicator while the renderer
// works. It paints only the last published frame (never the renderer's live strips), so
// painting never waits for a render pass.
#include <QColor>
#include <QWidget>
#include <functional>

#include <memory>

#include "render/effects/published_frame.h"

class QButtonGroup;
class QProgressBar;
class QRadioButton;
class QScrollBar;
class QToolButton;

namespace app {

class LanguageTable;

// The frame of a finished background pass (the renderer publishes it).
using PreviewFramePtr = std::shared_ptr<const render::PublishedFrame>;

class StripCanvas : public QWidget {
  Q_OBJECT

 public:
  explicit StripCanvas(QWidget* parent);

  void SetFrame(PreviewFramePtr frame) {
    m_frame = std::move(frame);
    update();
  }
  const PreviewFramePtr& Frame() const { return m_frame; }
  void SetZoom(int zoom) {
    m_zoom = zoom;
    update();
  }
  void SetScroll(int x, int y) {
    m_scrollX = x;
    m_scrollY = y;
    update();
  }
  std::function<QColor()> background;
  std::function<void(int delta)> onCtrlWheel;
  std::function<void(int delta)> onWheel;

  // Where the strip's top-left corner is drawn (view pixels).
  QPoint StripOrigin() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  PreviewFramePtr m_frame;
  int m_zoom = 8;
  int m_scrollX = 0;
  int m_scrollY = 0;
};

class StripView : public QWidget {
  Q_OBJECT

 public:
  StripView(const LanguageTable& language, QWidget* parent);

  // The frame of the last finished pass (null: nothing yet).
  void SetFrame(PreviewFramePtr frame);
  // The background colour provider (the design's BkColor).
  void SetBackground(std::function<QColor()> background);
  void SetBusy(bool busy);
  bool Busy() const { return m_busy; }

  int Zoom() const { return m_zoom; }
  void SetZoom(int zoom);
  int Mode() const { return m_mode; }
  // Shows the mode (without telling onModeChanged).
  void SetMode(int mode);
  QPoint ScrollOffsets() const;

  StripCanvas* Canvas() { return m_canvas; }
  QScrollBar* VerticalBar() { return m_vbar; }
  QScrollBar* HorizontalBar() { return m_hbar; }

  // The user chose view mode 0 (Preview) or 1 (Render).
  std::function<void(int mode)> onModeChanged;

 private:
  void UpdateRanges(bool recentre);
  void ScrollBy(int lines);

  StripCanvas* m_canvas;
  QScrollBar* m_hbar;
  QScrollBar* m_vbar;
  QButtonGroup* m_modes;
  QProgressBar* m_busyBar;
  int m_zoom = 8;
  int m_mode = 0;
  bool m_busy = false;
  int m_stripWidth = -1;
  int m_stripHeight = -1;
};

}  // namespace app
