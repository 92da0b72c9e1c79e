#pragma once
// The frame view: the current frame large, at Fit, 1:1, 2:1, 4:1 or 8:1, with a frame
// scrubber (slider, frame number, step buttons; the slider takes Left, Right, Home and
// End), optionally the previous and next frames faint over it (onion skin), and the
// layout handles of the selected layer drawn over the frame (never into it).
//
// The handles (layer_handles.h) show the From values; with Ctrl held the To values. A
// drag of one is one undo step through the value edit, and the value is shown beside the
// pointer while dragging. A drag edits at the pace frames come back: while the frame of
// its last edit is not shown yet, the newest position waits (the label follows it), so a
// long pass (Render mode) is not stopped by every movement and shows its frames. With the canvas focused and
// a layer selected, the arrow keys nudge the layer's offset by one unit (Shift: ten), each press one undo
// step; without a selected layer Left and Right step the frames. Home and End go to the first and last frame.
//
// Like the strip view it paints only the last published frame, so painting never waits
// for a render pass. It listens to the document's changes to redraw its handles.
#include <QColor>
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "app/layer_handles.h"
#include "core/change_events.h"
#include "core/edit_scope.h"
#include "render/effects/published_frame.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;
class QSpinBox;
class QToolButton;

namespace core {
class Document;
}

namespace app {

using PublishedFramePtr = std::shared_ptr<const render::PublishedFrame>;

// Frame `frame` of a published strip (premultiplied, output size), sharing its pixels;
// null when the frame is not in it. The image must not outlive the published frame.
QImage PublishedFrameImage(const render::PublishedFrame& published, int frame);

// The zoom choices, in the order the view offers them.
enum class FrameZoom { kFit, k1, k2, k4, k8 };

class FrameCanvas : public QWidget {
  Q_OBJECT

 public:
  FrameCanvas(core::Document& doc, QWidget* parent);
  ~FrameCanvas() override;

  void SetFrame(PublishedFramePtr frame, int current);
  // The published frames the canvas draws from.
  const PublishedFramePtr& Frame() const { return m_frame; }
  void SetZoom(FrameZoom zoom);
  FrameZoom Zoom() const { return m_zoom; }
  void SetOnionSkin(bool on);
  std::function<QColor()> background;

  // Where the frame lies in the canvas now.
  ViewPlacement Placement() const;
  // The pose the handles show (the selected layer's; Ctrl: its To values); null without
  // a selected layer or a frame size.
  std::optional<LayoutPose> ShownPose() const;
  // The label of the drag under way (empty when none).
  QString DragLabel() const;

 signals:
  // Left/Right without a selected layer, Home, End.
  void frameStep(int step);
  void frameJump(bool toLast);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  // Moves the frame by `by` view pixels, as far as it is larger than the view.
  void Pan(QPointF by);
  void PaintHandles(QPainter& p, const LayoutPose& pose, const ViewPlacement& view);
  void Apply(const std::vector<HandleEdit>& edits);
  // The drag's values edited now, or kept until the last edit's frame is shown.
  void Pace(std::vector<HandleEdit> edits);
  void OnChange(const core::Change& change);

  core::Document& m_doc;
  PublishedFramePtr m_frame;
  int m_current = 0;
  FrameZoom m_zoom = FrameZoom::kFit;
  bool m_onion = false;
  bool m_ctrl = false;  // the To pose is shown
  std::optional<HandleDrag> m_drag;
  std::optional<core::EditScope> m_dragScope;
  std::optional<std::vector<HandleEdit>> m_waiting;  // the drag's newest values, not yet edited
  uint64_t m_editedAt = 0;                           // the edit generation of its last edit
  QPoint m_pointer;
  QPointF m_pan;     // the frame moved from its centred place, view pixels
  QPoint m_panFrom;  // a middle-button drag's last position
  bool m_panning = false;
  core::Subscription m_changes;
};

class FrameView : public QWidget {
  Q_OBJECT

 public:
  FrameView(core::Document& doc, QWidget* parent);

  // The published strip and the frame of it to show (without emitting frameChosen).
  void SetFrame(PublishedFramePtr frame, int current);
  int CurrentFrame() const { return m_current; }
  int FrameCount() const { return m_frames; }
  void SetZoom(FrameZoom zoom);
  FrameZoom Zoom() const { return m_canvas->Zoom(); }

  FrameCanvas* Canvas() { return m_canvas; }
  QSlider* Scrubber() { return m_slider; }
  QSpinBox* FrameNumber() { return m_number; }

 signals:
  // The user chose frame `frame` (0-based) with the scrubber or the keys.
  void frameChosen(int frame);

 private:
  void Choose(int frame);
  void ShowCurrent();

  FrameCanvas* m_canvas;
  QComboBox* m_zoomChoice;
  QCheckBox* m_onion;
  QSlider* m_slider;
  QSpinBox* m_number;
  QLabel* m_count;
  PublishedFramePtr m_frame;
  int m_current = 0;
  int m_frames = 1;
};

}  // namespace app
