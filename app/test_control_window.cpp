#include "app/test_control_window.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace app {

TestControlWindow::TestControlWindow(bool translucent, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_translucent(translucent) {
  setObjectName(QStringLiteral("TestControlWindow"));
  setWindowTitle(QStringLiteral("Pivarel Test"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  if (translucent) setAttribute(Qt::WA_TranslucentBackground);
  resize(1, 1);
}

void TestControlWindow::SetPicture(const QImage& frame, const QColor& background) {
  m_picture = frame;
  m_background = background;
  const QSize size(std::max(1, frame.width()), std::max(1, frame.height()));
  if (this->size() != size) {
    const QPoint centre = geometry().center();
    resize(size);
    if (isVisible()) CentreAt(centre);
  }
  update();
}

void TestControlWindow::CentreAt(const QPoint& global) {
  move(global - QPoint(width() / 2, height() / 2));
}

void TestControlWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (m_translucent) {
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  } else {
    p.fillRect(rect(), m_background);
  }
  if (!m_picture.isNull()) p.drawImage(0, 0, m_picture);
}

void TestControlWindow::mousePressEvent(QMouseEvent* event) {
  const QPoint global = event->globalPosition().toPoint();
  if (event->button() == Qt::LeftButton) {
    m_drag = (event->modifiers() & Qt::ControlModifier) ? Drag::kTest : Drag::kMove;
    m_last = global;
    m_grabOffset = global - pos();
  }
  event->accept();
}

void TestControlWindow::mouseMoveEvent(QMouseEvent* event) {
  const QPoint global = event->globalPosition().toPoint();
  if (m_drag == Drag::kMove) {
    move(global - m_grabOffset);
  } else if (m_drag == Drag::kTest) {
    const int dy = global.y() - m_last.y();
    if (dy != 0) emit testDragged(dy);
  }
  m_last = global;
}

void TestControlWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) m_drag = Drag::kNone;
  if (event->button() == Qt::RightButton && rect().contains(event->position().toPoint()))
    emit closeRequested();
  event->accept();
}

void TestControlWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    emit closeRequested();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace app
