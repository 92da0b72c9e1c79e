#include "app/strip_view.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/language_table.h"
#include "app/strip_view_math.h"

namespace app {

namespace {

// The mode buttons are at least this wide, so that they sit at the same place whatever
// their texts.
constexpr int kModeButtonWidth = 90;
constexpr int kTopBarHeight = 30;

// Keeps a scroll bar at its value for the actions it must not take (page steps, and
// line steps where it has none).
void OnlyActions(QScrollBar* bar, bool lineSteps) {
  QObject::connect(bar, &QScrollBar::actionTriggered, bar, [bar, lineSteps](int action) {
    const bool line =
        action == QAbstractSlider::SliderSingleStepAdd || action == QAbstractSlider::SliderSingleStepSub;
    const bool page =
        action == QAbstractSlider::SliderPageStepAdd || action == QAbstractSlider::SliderPageStepSub;
    if (page || (line && !lineSteps)) bar->setSliderPosition(bar->value());
  });
}

}  // namespace

StripCanvas::StripCanvas(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(64, 64);
}

QPoint StripCanvas::StripOrigin() const {
  const ViewPoint o = app::StripOrigin(width(), height(), m_scrollX, m_scrollY, m_zoom);
  return QPoint(o.x, o.y);
}

void StripCanvas::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor bg = background ? background() : QColor(Qt::white);
  p.fillRect(rect(), bg);
  if (!m_frame || m_frame->pixels.Empty()) return;
  const core::LayerBitmap& px = m_frame->pixels;
  const QImage image(reinterpret_cast<const uchar*>(px.pixels.data()), px.width, px.height, px.width * 4,
                     QImage::Format_ARGB32_Premultiplied);
  const QPoint o = StripOrigin();
  const QRect target(o.x(), o.y(), Scaled(px.width, m_zoom), Scaled(px.height, m_zoom));
  p.setRenderHint(QPainter::SmoothPixmapTransform, m_zoom < kZoomOneToOne);
  p.drawImage(target, image);

  // Rulers: a line 3 pixels above and one 3 pixels left of the strip, a 7-pixel tick at
  // every frame edge, frame numbers along the strip's direction.
  const QColor ink = bg.green() < 128 ? QColor(Qt::white) : QColor(Qt::black);
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.setPen(ink);
  const int top = o.y() - kRulerGap;
  const int left = o.x() - kRulerGap;
  const int columns = m_frame->horizontal ? m_frame->frames : 1;
  const int rows = m_frame->horizontal ? 1 : m_frame->frames;
  const std::vector<int> xs = RulerTicks(o.x(), m_frame->frameWidth, columns, m_zoom);
  const std::vector<int> ys = RulerTicks(o.y(), m_frame->frameHeight, rows, m_zoom);
  p.drawLine(o.x(), top, target.right(), top);
  p.drawLine(left, o.y(), left, target.bottom());
  for (int x : xs) p.drawLine(x, top, x, top - kRulerTick);
  for (int y : ys) p.drawLine(left, y, left - kRulerTick, y);
  QFont font = p.font();
  font.setPixelSize(10);
  p.setFont(font);
  const QRect visible = rect();
  if (m_frame->horizontal) {
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
      const QRect box(xs[i], top - kRulerTick - 12, xs[i + 1] - xs[i], 12);
      if (box.intersects(visible))
        p.drawText(box, Qt::AlignHCenter | Qt::AlignBottom, QString::number(i + 1));
    }
  } else {
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
      const QRect box(left - kRulerTick - 40, ys[i], 38, ys[i + 1] - ys[i]);
      if (box.intersects(visible)) p.drawText(box, Qt::AlignRight | Qt::AlignVCenter, QString::number(i + 1));
    }
  }
}

void StripCanvas::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (delta == 0) return;
  if (event->modifiers() & Qt::ControlModifier) {
    if (onCtrlWheel) onCtrlWheel(delta);
  } else if (onWheel) {
    onWheel(delta);
  }
  event->accept();
}

StripView::StripView(const LanguageTable& language, QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* bar = new QWidget(this);
  bar->setFixedHeight(kTopBarHeight);
  auto* top = new QHBoxLayout(bar);
  top->setContentsMargins(4, 0, 4, 0);
  top->setSpacing(0);
  m_modes = new QButtonGroup(this);
  const struct {
    const char* key;
    const char* text;
    int id;
  } modes[] = {{"ScreenPreview", "Preview", 0}, {"ScreenRender", "Render", 1}};
  for (const auto& m : modes) {
    auto* radio = new QRadioButton(
        language.Text(QStringLiteral("Controls"), QString::fromLatin1(m.key), QString::fromLatin1(m.text)),
        bar);
    radio->setObjectName(QString::fromLatin1(m.key));
    radio->setMinimumWidth(kModeButtonWidth);
    radio->setFocusPolicy(Qt::TabFocus);
    m_modes->addButton(radio, m.id);
    top->addWidget(radio);
  }
  m_modes->button(0)->setChecked(true);
  connect(m_modes, &QButtonGroup::idClicked, this, [this](int id) {
    if (id == m_mode) return;
    m_mode = id;
    if (onModeChanged) onModeChanged(id);
  });
  top->addSpacing(12);
  const struct {
    const char* name;
    const char* text;
    int (*step)(int);
  } zooms[] = {{"ZoomOut", "-", &ZoomOut}, {"ZoomIn", "+", &ZoomIn}, {"ZoomReset", "1/1", [](int) {
                                                                        return kZoomOneToOne;
                                                                      }}};
  for (const auto& z : zooms) {
    auto* button = new QToolButton(bar);
    button->setText(QString::fromLatin1(z.text));
    button->setObjectName(QString::fromLatin1(z.name));
    button->setMinimumWidth(28);
    button->setFocusPolicy(Qt::TabFocus);
    int (*step)(int) = z.step;
    connect(button, &QToolButton::clicked, this, [this, step] { SetZoom(step(m_zoom)); });
    top->addWidget(button);
  }
  top->addStretch(1);
  m_busyBar = new QProgressBar(bar);
  m_busyBar->setObjectName(QStringLiteral("Busy"));
  m_busyBar->setRange(0, 0);
  m_busyBar->setTextVisible(false);
  m_busyBar->setFixedSize(60, 10);
  m_busyBar->setVisible(false);
  top->addWidget(m_busyBar);
  layout->addWidget(bar);

  auto* area = new QWidget(this);
  auto* grid = new QGridLayout(area);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  m_canvas = new StripCanvas(area);
  m_hbar = new QScrollBar(Qt::Horizontal, area);
  m_vbar = new QScrollBar(Qt::Vertical, area);
  m_hbar->setSingleStep(0);
  m_vbar->setSingleStep(kScrollLine);
  OnlyActions(m_hbar, false);
  OnlyActions(m_vbar, true);
  grid->addWidget(m_canvas, 0, 0);
  grid->addWidget(m_vbar, 0, 1);
  grid->addWidget(m_hbar, 1, 0);
  layout->addWidget(area, 1);
  auto scrolled = [this] { m_canvas->SetScroll(m_hbar->value(), m_vbar->value()); };
  connect(m_hbar, &QScrollBar::valueChanged, this, scrolled);
  connect(m_vbar, &QScrollBar::valueChanged, this, scrolled);
  m_canvas->onCtrlWheel = [this](int delta) { SetZoom(WheelZoom(m_zoom, delta)); };
  m_canvas->onWheel = [this](int delta) { ScrollBy(delta > 0 ? -1 : 1); };
  UpdateRanges(true);
}

void StripView::SetFrame(PreviewFramePtr frame) {
  const int w = frame ? frame->pixels.width : 0;
  const int h = frame ? frame->pixels.height : 0;
  m_canvas->SetFrame(std::move(frame));
  if (w != m_stripWidth || h != m_stripHeight) {
    m_stripWidth = w;
    m_stripHeight = h;
    UpdateRanges(true);
  }
}

void StripView::SetBackground(std::function<QColor()> background) {
  m_canvas->background = std::move(background);
  m_canvas->update();
}

void StripView::SetBusy(bool busy) {
  m_busy = busy;
  m_busyBar->setVisible(busy);
}

void StripView::SetZoom(int zoom) {
  m_zoom = zoom;
  m_canvas->SetZoom(zoom);
}

void StripView::SetMode(int mode) {
  m_mode = mode;
  if (QAbstractButton* b = m_modes->button(mode)) b->setChecked(true);
}

QPoint StripView::ScrollOffsets() const {
  return QPoint(m_hbar->value(), m_vbar->value());
}

void StripView::UpdateRanges(bool recentre) {
  const int w = std::max(0, m_stripWidth);
  const int h = std::max(0, m_stripHeight);
  m_hbar->setRange(0, w);
  m_vbar->setRange(0, h);
  m_hbar->setPageStep(std::max(1, w / 4));
  m_vbar->setPageStep(std::max(1, h / 4));
  if (recentre) {
    m_hbar->setValue(w / 2);
    m_vbar->setValue(h / 2);
  }
  m_canvas->SetScroll(m_hbar->value(), m_vbar->value());
}

void StripView::ScrollBy(int lines) {
  m_vbar->setValue(std::clamp(m_vbar->value() + lines * kScrollLine, m_vbar->minimum(), m_vbar->maximum()));
}

}  // namespace app
