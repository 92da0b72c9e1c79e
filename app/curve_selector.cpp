#include "app/curve_selector.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>

#include "core/limits.h"

namespace app {

CurveSelector::CurveSelector(QWidget* parent) : QLabel(parent) {
  setFrameShape(QFrame::StyledPanel);
  setFrameShadow(QFrame::Sunken);
  setAlignment(Qt::AlignCenter);
  setFixedWidth(22);
  setToolTip(QStringLiteral("Curve: right click to choose"));
  SetCurve(0);
}

void CurveSelector::SetCurve(int curve) {
  m_curve = curve;
  setText(QString::number(curve));
}

void CurveSelector::OpenMenu(const QPoint& global) {
  if (m_menu == nullptr) {
    m_menu = new QMenu(this);
    for (int c = 0; c < core::kCurveCount; ++c) {
      QAction* a = m_menu->addAction(c == 0 ? QStringLiteral("Linear") : QStringLiteral("Curve %1").arg(c));
      a->setCheckable(true);
      a->setData(c);
      connect(a, &QAction::triggered, this, [this, c] { emit chosen(c); });
    }
  }
  for (QAction* a : m_menu->actions()) a->setChecked(a->data().toInt() == m_curve);
  m_menu->popup(global);
}

void CurveSelector::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton || event->button() == Qt::LeftButton) {
    OpenMenu(event->globalPosition().toPoint());
    event->accept();
    return;
  }
  QLabel::mousePressEvent(event);
}

}  // namespace app
