#pragma once
// The Layout panel's drag handle beside "Offset" (its tooltip: "Drag:Move /
// Ctrl+Drag:Animate"). Dragging it moves the layer's offset by the mouse movement in
// percent of the frame as the strip view shows it, live; Ctrl held at the press moves
// only the last values and turns their animation on, so the user draws the layer's path
// of motion. A drag is one undo step.
#include <QPoint>
#include <QWidget>

#include "app/offset_drag.h"

namespace app {

class PanelContext;

class DragHandle : public QWidget {
  Q_OBJECT

 public:
  DragHandle(PanelContext& context, QWidget* parent);

  QSize sizeHint() const override { return {22, 18}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Apply(const LayerOffsets& offsets);

  PanelContext& m_context;
  bool m_dragging = false;
  bool m_toOnly = false;
  QPoint m_pressedAt;
  LayerOffsets m_start;
};

}  // namespace app
