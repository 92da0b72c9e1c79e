#pragma once
// The curve selector of an animated row: a small field showing the curve's index 0..4.
// Pressing a mouse button on it opens the menu "Linear", "Curve 1" ... "Curve 4"; the
// item chosen is reported.
#include <QLabel>

class QMenu;

namespace app {

class CurveSelector : public QLabel {
  Q_OBJECT

 public:
  explicit CurveSelector(QWidget* parent);

  // Shows an index (without reporting it).
  void SetCurve(int curve);
  // The menu, once it was opened.
  QMenu* Menu() const { return m_menu; }
  // Opens the menu at a global position.
  void OpenMenu(const QPoint& global);

 signals:
  void chosen(int curve);

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  int m_curve = 0;
  QMenu* m_menu = nullptr;
};

}  // namespace app
