#pragma once
// The floating control window of test mode: a frameless window on top of the others, of
// the frame's output size, showing the frame test mode shows. Where the display draws
// per-pixel alpha the frame is shown over whatever lies below; otherwise the window is
// filled with the design's background colour first.
//
// Dragging it with the left button moves it; with Ctrl held the vertical movement is
// reported instead (the test position follows it); releasing the right button over it
// asks to close it, as Esc does.
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QWidget>

namespace app {

class TestControlWindow : public QWidget {
  Q_OBJECT

 public:
  // translucent: draw with per-pixel alpha (a compositing manager runs).
  TestControlWindow(bool translucent, QWidget* parent = nullptr);

  // The frame (premultiplied, output size) and the background colour.
  void SetPicture(const QImage& frame, const QColor& background);
  const QImage& Picture() const { return m_picture; }
  // Places the window's centre at a global position.
  void CentreAt(const QPoint& global);

 signals:
  // A Ctrl+drag moved by dy pixels (down positive) since the last report.
  void testDragged(int dy);
  void closeRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool m_translucent;
  QImage m_picture;
  QColor m_background = Qt::white;
  enum class Drag { kNone, kMove, kTest } m_drag = Drag::kNone;
  QPoint m_last;        // global position at the last move
  QPoint m_grabOffset;  // the pointer's place in the window while moving it
};

}  // namespace app
