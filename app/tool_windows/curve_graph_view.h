#pragma once
// The square graph of the curve editor: time 0..100 across, level 0..100 up, inset by 4
// pixels; the points with their handles, the curve they give, and a grid line per step
// level. Press picks or creates a point and drag moves it, by the curve editor rules
// (core/curve_editor.h), on the curve the dialog edits.
#include <QWidget>

#include "core/anim.h"
#include "core/curve_editor.h"

namespace tool_windows {

class CurveGraphView : public QWidget {
  Q_OBJECT

 public:
  // `curve` is the dialog's working copy; it outlives the view.
  CurveGraphView(core::AnimCurve& curve, QWidget* parent = nullptr);
  core::CurveGraph Graph() const { return core::CurveGraph::FromClient(width(), height()); }

  QSize sizeHint() const override { return {248, 248}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int w) const override { return w; }

 signals:
  // The points changed (a point was created or moved).
  void pointsChanged();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  core::AnimCurve& m_curve;
  int m_picked = -1;
};

}  // namespace tool_windows
