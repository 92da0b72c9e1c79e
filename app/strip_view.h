#pragma once
// The strip view: the "Preview", "Render" and "Test" modes, zoom ("-", "+", "1/1",
// Ctrl + wheel), scrolling (wheel and scroll bars), the background colour, the rulers with
// a tick at every frame edge and the frame numbers, a busy indicator while the renderer
// works, and playback of the frames. It paints only the last published frame (never the
// renderer's live strips), so painting never waits for a render pass.
//
// Test mode shows one frame, centred, chosen by the slider (position p shows test
// position 10000 - p, the label "%d/%d" names the frame), over the background picture
// when the design uses one; Shift + left drag moves that picture. A left press hides the
// cursor and holds the mouse; the first movement opens the floating control window,
// which follows the cursor until the release (see test_control_window.h).
//
// Playback shows the frames one after the other, centred, at the design's frame
// duration, forth (and back when the design says so), until it is stopped.
//
// Beside the strip (or instead of it: the view choice next to the modes) the view hosts
// the frame view (frame_view.h), which shows the current frame. Playback moves the
// current frame, test mode's slider follows it and it follows the slider.
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>

#include "app/test_control_window.h"
#include "core/layer_bitmap.h"
#include "render/effects/published_frame.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QSplitter;
class QProgressBar;
class QRadioButton;
class QScrollBar;
class QSlider;
class QTimer;
class QToolButton;

namespace app {

class FrameView;
class LanguageTable;

// What the view area shows.
enum class ViewChoice { kStrip, kFrame, kBoth };

// The frame of a finished background pass (the renderer publishes it).
using PreviewFramePtr = std::shared_ptr<const render::PublishedFrame>;

// The background picture of test mode, as the design has it.
struct TestBackground {
  const core::LayerBitmap* picture = nullptr;  // straight alpha; null or empty: none
  int offsetX = 0;
  int offsetY = 0;
  bool shown = false;  // "Use Bitmap in 'Test Mode'" is set and a picture is loaded
};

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
  // One frame alone, centred (test mode and playback); -1: the whole strip.
  void SetSingleFrame(int frame, bool withBackground);
  int SingleFrame() const { return m_single; }
  std::function<QColor()> background;
  std::function<TestBackground()> testBackground;

 signals:
  void ctrlWheel(int delta);
  void wheel(int delta);

 public:
  // Where the strip's top-left corner is drawn (view pixels).
  QPoint StripOrigin() const;
  // Where the single frame's top-left corner is drawn.
  QPoint SingleFrameOrigin() const;
  // Frame i of the published strip at output size (premultiplied); null when none.
  QImage FrameImage(int frame) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void PaintSingleFrame(QPainter& p);

  PreviewFramePtr m_frame;
  int m_zoom = 8;
  int m_scrollX = 0;
  int m_scrollY = 0;
  int m_single = -1;
  bool m_withBackground = false;
};

class StripView : public QWidget {
  Q_OBJECT

 public:
  StripView(const LanguageTable& language, QWidget* parent);
  ~StripView() override;

  // Room for the mode buttons; the rest of the bars may clip (the panels beside take the
  // width they need first).
  QSize minimumSizeHint() const override;

 protected:
  void showEvent(QShowEvent* event) override;

 public:
  // The frame of the last finished pass (null: nothing yet).
  void SetFrame(PreviewFramePtr frame);
  // The background colour provider (the design's BkColor).
  void SetBackground(std::function<QColor()> background);
  void SetBusy(bool busy);
  bool Busy() const { return m_busy; }

  int Zoom() const { return m_zoom; }
  void SetZoom(int zoom);
  // Shows the mode (without emitting modeChanged).
  void SetMode(int mode);
  QPoint ScrollOffsets() const;

  // --- test mode -----------------------------------------------------------------
  // Shows a test position 0..10000 (without emitting testPosChanged).
  void SetTestPos(int testPos);
  int TestPos() const;
  // The label's text, "%d/%d".
  QString TestLabel() const;
  QSlider* TestSlider() { return m_slider; }
  // The floating control window while it exists.
  TestControlWindow* ControlWindow() const { return m_control; }
  void CloseControlWindow();

  // --- playback ------------------------------------------------------------------
  void SetPlaying(bool playing);
  bool Playing() const { return m_playing; }
  // One step of playback, as the timer makes it.
  void PlayTick();
  QToolButton* PlayButton() { return m_play; }

  // --- the frame view and the current frame -------------------------------------------
  // Places the frame view beside the strip; the view shows the current frame from then on.
  void AttachFrameView(FrameView* frameView);
  FrameView* Frames() const { return m_frameView; }
  void SetViewChoice(ViewChoice choice);
  ViewChoice Choice() const { return m_choice; }
  // The current frame (0-based) of the frames shown; test mode's frame in test mode.
  int CurrentFrame() const { return m_current; }
  void SetCurrentFrame(int frame);
  // The strip's share of the width beside the frame view (the splitter's first size).
  QSplitter* ViewSplitter() { return m_views; }

  StripCanvas* Canvas() { return m_canvas; }
  QScrollBar* VerticalBar() { return m_vbar; }
  QScrollBar* HorizontalBar() { return m_hbar; }

  // The frames test mode chooses from (the render frame count).
  std::function<int()> testFrames;
  // Playback: the frame duration in milliseconds and whether to play back and forth.
  std::function<int()> playDuration;
  std::function<bool()> playBiDir;
  // Whether the floating window may draw with per-pixel alpha (default: ask the display).
  std::function<bool()> translucentWindows;

 signals:
  // The user chose view mode 0 (Preview), 1 (Render) or 2 (Test).
  void modeChanged(int mode);
  // The current frame changed (scrubber, playback, test slider).
  void currentFrameChanged(int frame);
  // The frames the views show changed (for a design rendered frame by frame).
  void shownFramesChanged(int first, int count);
  // The test position changed (slider or Ctrl+drag).
  void testPosChanged(int testPos);
  // A Shift + left drag of the background picture: started, moved to offsets, ended.
  void backgroundDragStarted();
  void backgroundDragged(int offsetX, int offsetY);
  void backgroundDragEnded();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void UpdateRanges(bool recentre);
  void ScrollBy(int lines);
  void ApplyMode();
  void ShowTestFrame();
  void RefreshControlWindow();
  void SetTestPosFromUser(int testPos);
  bool CanvasMouse(QEvent* event);
  int ShownFrames() const;
  std::pair<int, int> WantedFrames() const;
  void ShowCurrentInFrameView();

  StripCanvas* m_canvas;
  QWidget* m_stripPart;
  QSplitter* m_views;
  QComboBox* m_choiceBox;
  FrameView* m_frameView = nullptr;
  ViewChoice m_choice = ViewChoice::kBoth;
  int m_current = 0;
  int m_currentOf = 0;  // the frame count m_current counts in
  int m_lastReported = -1;
  std::pair<int, int> m_wanted{-1, -1};
  PreviewFramePtr m_peek;  // the frame view's frame, rendered ahead of the strip's pass
  QScrollBar* m_hbar;
  QScrollBar* m_vbar;
  QSlider* m_slider;
  QLabel* m_testLabel;
  QButtonGroup* m_modes;
  QToolButton* m_play;
  QTimer* m_playTimer;
  QProgressBar* m_busyBar;
  QPointer<TestControlWindow> m_control;
  int m_zoom = 8;
  int m_mode = 0;
  bool m_busy = false;
  int m_stripWidth = -1;
  int m_stripHeight = -1;
  bool m_playing = false;
  int m_playStep = 0;
  // Mouse gestures of test mode.
  enum class Gesture { kNone, kBackground, kTest } m_gesture = Gesture::kNone;
  QPoint m_pressedAt;  // global
  int m_startOffsetX = 0;
  int m_startOffsetY = 0;
};

}  // namespace app
