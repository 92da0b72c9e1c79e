#pragma once
// The shape editor's canvas: the 512-unit editing area with the output square 128..384
// outlined, the grid, the shape filled or stroked in the layer colour, the anchors and
// the selected node's handles. It maps between pixels and editor units (zoom and pan)
// and reports the pointer in units; the editor applies the editing rules.
#include <QColor>
#include <QPointF>
#include <QWidget>

#include "render/primitives/shape_path.h"

namespace tool_windows {

// What the canvas shows, owned by the editor.
struct ShapeScene {
  const render::ShapePath* path = nullptr;
  int gridSize = 16;
  bool gridVisible = true;
  QColor colour = Qt::red;
  bool fill = true;
  float strokeWidth = 0;  // in editor units, when not filled
};

class ShapeCanvas : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kUnits = 512;
  static constexpr int kHitPixels = 6;

  explicit ShapeCanvas(const ShapeScene& scene, QWidget* parent = nullptr);

  // pixel = origin + unit * scale.
  QPointF UnitsToPixels(const QPointF& units) const { return m_origin + units * m_scale; }
  QPointF PixelsToUnits(const QPointF& pixels) const { return (pixels - m_origin) / m_scale; }
  double Scale() const { return m_scale; }
  // The hit radius in units (a few pixels at any zoom).
  float HitRadius() const { return static_cast<float>(kHitPixels / m_scale); }

  // Zoom (kept within 1/8..32 pixels per unit) around a pixel that stays in place.
  void ZoomAt(const QPointF& pixel, double factor);
  void ZoomIn() { ZoomAt(QRectF(rect()).center(), 1.25); }
  void ZoomOut() { ZoomAt(QRectF(rect()).center(), 0.8); }
  void Pan(const QPointF& pixels);
  // The whole editing area in view, centred; it follows the window's size until the
  // view is zoomed or panned.
  void Fit();
  void SetView(double scale, const QPointF& origin);

  QSize sizeHint() const override { return {420, 420}; }

 signals:
  void pressed(const QPointF& units, Qt::KeyboardModifiers modifiers);
  void moved(const QPointF& units);
  void released();
  void deletePressed();

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void wheelEvent(QWheelEvent*) override;
  void keyPressEvent(QKeyEvent*) override;

 private:
  const ShapeScene& m_scene;
  double m_scale = 0.75;
  QPointF m_origin{16, 16};
  bool m_fitted = true;
  bool m_editing = false;
  bool m_panning = false;
  QPointF m_panFrom;
};

}  // namespace tool_windows
