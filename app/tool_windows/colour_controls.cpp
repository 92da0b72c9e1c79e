#include "app/tool_windows/colour_controls.h"

#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace tool_windows {

namespace {

QRgb ToQRgb(const core::Rgb& c) {
  return qRgb(c.r, c.g, c.b);
}

// Black or white, whichever reads better on the colour.
QColor Contrasting(const core::Rgb& c) {
  return (c.r * 299 + c.g * 587 + c.b * 114) / 1000 >= 128 ? Qt::black : Qt::white;
}

}  // namespace

// --- HueSaturationMap ---------------------------------------------------------------

HueSaturationMap::HueSaturationMap(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Color-Map"));
  setCursor(Qt::CrossCursor);
  setMinimumSize(121, 91);
}

void HueSaturationMap::SetHueSaturation(int h, int s) {
  if (h == m_h && s == m_s) return;
  m_h = h;
  m_s = s;
  update();
}

void HueSaturationMap::resizeEvent(QResizeEvent*) {
  const int w = width(), h = height();
  m_image = QImage(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
  for (int y = 0; y < m_image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(m_image.scanLine(y));
    for (int x = 0; x < m_image.width(); ++x) {
      const auto hs = core::MapPick(x, y, w, h);
      row[x] = hs ? ToQRgb(core::HlsToRgb({hs->h, 120, hs->s})) : qRgb(0, 0, 0);
    }
  }
}

void HueSaturationMap::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, m_image);
  const int x = m_h * width() / 240;
  const int y = (240 - m_s) * height() / 240;
  p.setPen(QPen(Qt::black, 1));
  p.drawEllipse(QPoint(x, y), 5, 5);
  p.setPen(QPen(Qt::white, 1));
  p.drawEllipse(QPoint(x, y), 4, 4);
}

void HueSaturationMap::Pick(const QPoint& at) {
  if (const auto hs = core::MapPick(at.x(), at.y(), width(), height())) emit picked(hs->h, hs->s);
}

void HueSaturationMap::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || m_dragging) return;
  m_dragging = true;
  emit pressed();
  Pick(e->position().toPoint());
}

void HueSaturationMap::mouseMoveEvent(QMouseEvent* e) {
  if (m_dragging) Pick(e->position().toPoint());
}

void HueSaturationMap::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !m_dragging) return;
  m_dragging = false;
  emit released();
}

// --- LightnessBar -------------------------------------------------------------------

LightnessBar::LightnessBar(QWidget* parent) : QWidget(parent), m_rows(1, 240, QImage::Format_RGB32) {
  setObjectName(QStringLiteral("Color-Bar"));
  setMinimumSize(16, 91);
  SetColour({0, 120, 0});
}

void LightnessBar::SetColour(const core::Hls& c) {
  const bool redraw = !m_rowsDrawn || c.h != m_colour.h || c.s != m_colour.s;
  m_rowsDrawn = true;
  m_colour = c;
  if (redraw)
    for (int y = 0; y < 240; ++y) m_rows.setPixel(0, y, ToQRgb(core::HlsToRgb({c.h, 240 - y, c.s})));
  update();
}

void LightnessBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int barWidth = width() - 6;
  p.drawImage(QRect(0, 0, barWidth, height()), m_rows);
  const int y = (240 - m_colour.l) * height() / 240;
  p.setPen(Qt::NoPen);
  p.setBrush(palette().windowText());
  const QPoint arrow[3] = {{barWidth, y}, {width(), y - 4}, {width(), y + 4}};
  p.drawPolygon(arrow, 3);
}

void LightnessBar::Pick(const QPoint& at) {
  if (const auto l = core::BarPick(at.y(), height())) emit picked(*l);
}

void LightnessBar::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || m_dragging) return;
  m_dragging = true;
  emit pressed();
  Pick(e->position().toPoint());
}

void LightnessBar::mouseMoveEvent(QMouseEvent* e) {
  if (m_dragging) Pick(e->position().toPoint());
}

void LightnessBar::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !m_dragging) return;
  m_dragging = false;
  emit released();
}

// --- ColourSwatch -------------------------------------------------------------------

ColourSwatch::ColourSwatch(QWidget* parent) : QWidget(parent) {
  setMinimumSize(56, 22);
  SetColour({});
}

void ColourSwatch::SetColour(const core::Rgb& c) {
  m_colour = c;
  m_text = core::SwatchHex(c);
  update();
}

void ColourSwatch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(ToQRgb(m_colour)));
  p.setPen(palette().dark().color());
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  p.setPen(Contrasting(m_colour));
  p.drawText(rect(), Qt::AlignCenter, m_text);
}

// --- Eyedropper ---------------------------------------------------------------------

Eyedropper::Eyedropper(QWidget* parent) : QWidget(parent) {
  setMinimumSize(24, 24);
  m_timer.setInterval(kTickMs);
  connect(&m_timer, &QTimer::timeout, this, [this] { emit tick(QCursor::pos()); });
}

void Eyedropper::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink = isEnabled() ? palette().windowText().color() : palette().mid().color();
  p.setPen(QPen(palette().mid().color(), 1));
  p.setBrush(Sampling() ? palette().highlight() : palette().button());
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  // A dropper: a tilted stem with a bulb at its upper end.
  const QPointF c = QRectF(rect()).center();
  const qreal r = std::min(width(), height()) / 2.0 - 4;
  p.setPen(QPen(ink, 2.0, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(c + QPointF(-r, r), c + QPointF(r * 0.35, -r * 0.35));
  p.setBrush(ink);
  p.drawEllipse(c + QPointF(r * 0.55, -r * 0.55), r * 0.35, r * 0.35);
}

void Eyedropper::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || Sampling()) return;
  grabMouse(Qt::CrossCursor);
  m_timer.start();
  emit pressed();
  update();
}

void Eyedropper::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !Sampling()) return;
  Stop();
  emit released();
}

void Eyedropper::changeEvent(QEvent* e) {
  // Disabled or hidden in the middle of sampling: end it without a report.
  if (e->type() == QEvent::EnabledChange && !isEnabled()) Stop();
  QWidget::changeEvent(e);
}

void Eyedropper::Stop() {
  if (!Sampling()) return;
  m_timer.stop();
  releaseMouse();
  update();
}

// --- PaletteCell --------------------------------------------------------------------

PaletteCell::PaletteCell(int index, QWidget* parent) : QWidget(parent), m_index(index) {
  setMinimumSize(14, 14);
}

void PaletteCell::SetRegister(int32_t value) {
  m_register = value;
  update();
}

void PaletteCell::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const uint32_t rgb = core::SwapRegister(static_cast<uint32_t>(m_register));
  p.fillRect(rect(), QColor(static_cast<QRgb>(rgb | 0xFF000000u)));
  p.setPen(palette().dark().color());
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void PaletteCell::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) emit clicked(m_index);
  if (e->button() == Qt::RightButton) emit menuRequested(m_index, e->globalPosition().toPoint());
}

}  // namespace tool_windows
