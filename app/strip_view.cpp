#include "app/strip_view.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/compositing.h"
#include "app/frame_view.h"
#include "app/language_table.h"
#include "app/strip_view_math.h"
#include "app/test_control_window.h"
#include "render/effects/shown_frames.h"

namespace app {

namespace {

constexpr int kBarHeight = 26;
constexpr int kTestMode = 2;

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

QWidget* NewBar(QWidget* parent, QHBoxLayout*& layout) {
  auto* bar = new QWidget(parent);
  bar->setFixedHeight(kBarHeight);
  layout = new QHBoxLayout(bar);
  layout->setContentsMargins(4, 0, 4, 0);
  layout->setSpacing(0);
  return bar;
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

QPoint StripCanvas::SingleFrameOrigin() const {
  if (!m_frame) return QPoint();
  const ViewPoint o = CentredFrame(width(), height(), m_frame->frameWidth, m_frame->frameHeight, m_zoom);
  return QPoint(o.x, o.y);
}

void StripCanvas::SetSingleFrame(int frame, bool withBackground) {
  m_single = frame;
  m_withBackground = withBackground;
  update();
}

QImage StripCanvas::FrameImage(int frame) const {
  if (!m_frame || m_frame->pixels.Empty() || m_frame->frames < 1) return QImage();
  return PublishedFrameImage(*m_frame, std::clamp(frame, 0, m_frame->SequenceFrames() - 1)).copy();
}

void StripCanvas::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor bg = background ? background() : QColor(Qt::white);
  p.fillRect(rect(), bg);
  if (m_single >= 0) {
    PaintSingleFrame(p);
    return;
  }
  if (!m_frame || m_frame->pixels.Empty()) return;
  const core::LayerBitmap& px = m_frame->pixels;
  const QImage image(reinterpret_cast<const uchar*>(px.pixels.data()), px.width, px.height, px.width * 4,
                     QImage::Format_ARGB32_Premultiplied);
  const QPoint o = StripOrigin();
  // A design rendered frame by frame publishes the frames shown: they lie at their place
  // in the whole strip.
  const int sequence = m_frame->SequenceFrames();
  const int stripW = m_frame->horizontal ? m_frame->frameWidth * sequence : m_frame->frameWidth;
  const int stripH = m_frame->horizontal ? m_frame->frameHeight : m_frame->frameHeight * sequence;
  const QRect target(o.x(), o.y(), Scaled(stripW, m_zoom), Scaled(stripH, m_zoom));
  const QPoint band = m_frame->horizontal
                          ? QPoint(Scaled(m_frame->firstFrame * m_frame->frameWidth, m_zoom), 0)
                          : QPoint(0, Scaled(m_frame->firstFrame * m_frame->frameHeight, m_zoom));
  p.setRenderHint(QPainter::SmoothPixmapTransform, m_zoom < kZoomOneToOne);
  p.drawImage(QRect(target.topLeft() + band, QSize(Scaled(px.width, m_zoom), Scaled(px.height, m_zoom))),
              image);

  // Rulers: a line 3 pixels above and one 3 pixels left of the strip, a 7-pixel tick at
  // every frame edge, frame numbers along the strip's direction.
  const QColor ink = bg.green() < 128 ? QColor(Qt::white) : QColor(Qt::black);
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.setPen(ink);
  const int top = o.y() - kRulerGap;
  const int left = o.x() - kRulerGap;
  const int columns = m_frame->horizontal ? sequence : 1;
  const int rows = m_frame->horizontal ? 1 : sequence;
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

void StripCanvas::PaintSingleFrame(QPainter& p) {
  if (!m_frame || m_frame->pixels.Empty()) return;
  const QPoint o = SingleFrameOrigin();
  p.setRenderHint(QPainter::SmoothPixmapTransform, m_zoom < kZoomOneToOne);
  if (m_withBackground && testBackground) {
    const TestBackground b = testBackground();
    if (b.shown && b.picture != nullptr && !b.picture->Empty()) {
      const core::LayerBitmap& pic = *b.picture;
      const QImage image(reinterpret_cast<const uchar*>(pic.pixels.data()), pic.width, pic.height,
                         pic.width * 4, QImage::Format_ARGB32);
      const ViewPoint at = BackgroundOrigin({o.x(), o.y()}, b.offsetX, b.offsetY, m_zoom);
      p.drawImage(QRect(at.x, at.y, Scaled(pic.width, m_zoom), Scaled(pic.height, m_zoom)), image);
    }
  }
  const QImage frame = FrameImage(m_single);
  p.drawImage(QRect(o.x(), o.y(), Scaled(frame.width(), m_zoom), Scaled(frame.height(), m_zoom)), frame);
}

void StripCanvas::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (delta == 0) return;
  if (event->modifiers() & Qt::ControlModifier) {
    emit ctrlWheel(delta);
  } else {
    emit wheel(delta);
  }
  event->accept();
}

QSize StripView::minimumSizeHint() const {
  int modes = 8;
  for (QAbstractButton* b : m_modes->buttons()) modes += b->sizeHint().width() + 6;
  const int views = 8 + m_choiceBox->sizeHint().width() + 6 + m_play->sizeHint().width();
  return {std::max(modes, views), QWidget::minimumSizeHint().height()};
}

void StripView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Measured with the style and fonts the window shows.
  setMinimumWidth(minimumSizeHint().width());
}

StripView::StripView(const LanguageTable& language, QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  QHBoxLayout* top = nullptr;
  layout->addWidget(NewBar(this, top));
  m_modes = new QButtonGroup(this);
  const struct {
    const char* key;
    const char* text;
    int id;
  } modes[] = {{"ScreenPreview", "Preview", 0}, {"ScreenRender", "Render", 1}, {"ScreenTest", "Test", 2}};
  for (const auto& m : modes) {
    auto* radio = new QRadioButton(
        language.Text(QStringLiteral("Controls"), QString::fromLatin1(m.key), QString::fromLatin1(m.text)),
        this);
    radio->setObjectName(QString::fromLatin1(m.key));
    radio->setFocusPolicy(Qt::TabFocus);
    m_modes->addButton(radio, m.id);
    top->addWidget(radio);
    top->addSpacing(6);
  }
  m_modes->button(0)->setChecked(true);
  connect(m_modes, &QButtonGroup::idClicked, this, [this](int id) {
    if (id == m_mode) return;
    m_mode = id;
    ApplyMode();
    emit modeChanged(id);
  });
  top->addStretch(1);
  m_busyBar = new QProgressBar(this);
  m_busyBar->setObjectName(QStringLiteral("Busy"));
  m_busyBar->setRange(0, 0);
  m_busyBar->setTextVisible(false);
  m_busyBar->setFixedSize(40, 10);
  m_busyBar->setVisible(false);
  top->addWidget(m_busyBar);

  // The second bar: what the area shows, and playback (both views play).
  QHBoxLayout* views = nullptr;
  layout->addWidget(NewBar(this, views));
  m_choiceBox = new QComboBox(this);
  m_choiceBox->setObjectName(QStringLiteral("ViewChoice"));
  m_choiceBox->addItems({QStringLiteral("Strip"), QStringLiteral("Frame"), QStringLiteral("Strip + Frame")});
  m_choiceBox->setCurrentIndex(static_cast<int>(m_choice));
  m_choiceBox->setToolTip(QStringLiteral("Show the strip, the current frame large, or both"));
  m_choiceBox->setFocusPolicy(Qt::TabFocus);
  connect(m_choiceBox, &QComboBox::currentIndexChanged, this,
          [this](int i) { SetViewChoice(static_cast<ViewChoice>(i)); });
  views->addWidget(m_choiceBox);
  views->addSpacing(6);
  m_play = new QToolButton(this);
  m_play->setObjectName(QStringLiteral("Play"));
  m_play->setCheckable(true);
  m_play->setFocusPolicy(Qt::TabFocus);
  m_play->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  m_play->setToolTip(QStringLiteral("Play / Stop"));
  connect(m_play, &QToolButton::toggled, this, [this](bool on) { SetPlaying(on); });
  views->addWidget(m_play);
  views->addStretch(1);

  m_views = new QSplitter(Qt::Horizontal, this);
  m_views->setObjectName(QStringLiteral("ViewSplitter"));
  m_views->setChildrenCollapsible(false);
  m_views->setHandleWidth(4);
  layout->addWidget(m_views, 1);
  m_stripPart = new QWidget(m_views);
  auto* stripColumn = new QVBoxLayout(m_stripPart);
  stripColumn->setContentsMargins(0, 0, 0, 0);
  stripColumn->setSpacing(0);
  m_views->addWidget(m_stripPart);

  QHBoxLayout* tools = nullptr;
  stripColumn->addWidget(NewBar(m_stripPart, tools));
  const struct {
    const char* name;
    const char* text;
    int (*step)(int);
  } zooms[] = {{"ZoomOut", "-", &ZoomOut}, {"ZoomIn", "+", &ZoomIn}, {"ZoomReset", "1/1", [](int) {
                                                                        return kZoomOneToOne;
                                                                      }}};
  for (const auto& z : zooms) {
    auto* button = new QToolButton(m_stripPart);
    button->setText(QString::fromLatin1(z.text));
    button->setObjectName(QString::fromLatin1(z.name));
    button->setMinimumWidth(28);
    button->setFocusPolicy(Qt::TabFocus);
    int (*step)(int) = z.step;
    connect(button, &QToolButton::clicked, this, [this, step] { SetZoom(step(m_zoom)); });
    tools->addWidget(button);
  }
  tools->addSpacing(6);
  m_testLabel = new QLabel(QStringLiteral("1/1"), m_stripPart);
  m_testLabel->setObjectName(QStringLiteral("TestFrame"));
  m_testLabel->setMinimumWidth(48);
  tools->addWidget(m_testLabel);
  tools->addStretch(1);

  auto* area = new QWidget(m_stripPart);
  auto* grid = new QGridLayout(area);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  m_canvas = new StripCanvas(area);
  m_canvas->installEventFilter(this);
  m_hbar = new QScrollBar(Qt::Horizontal, area);
  m_vbar = new QScrollBar(Qt::Vertical, area);
  m_hbar->setSingleStep(0);
  m_vbar->setSingleStep(kScrollLine);
  OnlyActions(m_hbar, false);
  OnlyActions(m_vbar, true);
  // Top is position 0 (the last frame), bottom 10000 (the first), as moving up plays on.
  m_slider = new QSlider(Qt::Vertical, area);
  m_slider->setObjectName(QStringLiteral("TestSlider"));
  m_slider->setRange(0, kTestRange);
  m_slider->setValue(kTestRange);
  m_slider->setInvertedAppearance(true);
  m_slider->setPageStep(kTestRange / 10);
  m_slider->setSingleStep(kTestDragStep);
  connect(m_slider, &QSlider::valueChanged, this, [this](int p) { SetTestPosFromUser(TestPosOfSlider(p)); });
  grid->addWidget(m_canvas, 0, 0);
  grid->addWidget(m_vbar, 0, 1);
  grid->addWidget(m_slider, 0, 2);
  grid->addWidget(m_hbar, 1, 0);
  stripColumn->addWidget(area, 1);
  auto scrolled = [this] {
    m_canvas->SetScroll(m_hbar->value(), m_vbar->value());
    ShowCurrentInFrameView();
  };
  connect(m_hbar, &QScrollBar::valueChanged, this, scrolled);
  connect(m_vbar, &QScrollBar::valueChanged, this, scrolled);
  connect(m_canvas, &StripCanvas::ctrlWheel, this, [this](int delta) { SetZoom(WheelZoom(m_zoom, delta)); });
  connect(m_canvas, &StripCanvas::wheel, this, [this](int delta) { ScrollBy(delta > 0 ? -1 : 1); });

  setMinimumWidth(minimumSizeHint().width());
  m_playTimer = new QTimer(this);
  connect(m_playTimer, &QTimer::timeout, this, &StripView::PlayTick);
  UpdateRanges(true);
  ApplyMode();
}

StripView::~StripView() {
  CloseControlWindow();
}

void StripView::SetFrame(PreviewFramePtr frame) {
  // A frame rendered ahead of its pass is for the frame view; the strip keeps its own.
  if (frame && frame->peek) {
    m_peek = std::move(frame);
    ShowCurrentInFrameView();
    return;
  }
  if (frame && m_peek && frame->generation >= m_peek->generation) m_peek.reset();
  const int sequence = frame ? frame->SequenceFrames() : 0;
  const int w = !frame ? 0 : frame->horizontal ? frame->frameWidth * sequence : frame->frameWidth;
  const int h = !frame ? 0 : frame->horizontal ? frame->frameHeight : frame->frameHeight * sequence;
  m_canvas->SetFrame(std::move(frame));
  if (w != m_stripWidth || h != m_stripHeight) {
    m_stripWidth = w;
    m_stripHeight = h;
    UpdateRanges(true);
  }
  ShowTestFrame();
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
  ApplyMode();
}

QPoint StripView::ScrollOffsets() const {
  return QPoint(m_hbar->value(), m_vbar->value());
}

void StripView::ApplyMode() {
  const bool test = m_mode == kTestMode;
  m_hbar->setVisible(!test);
  m_vbar->setVisible(!test);
  m_slider->setVisible(test);
  if (!test) CloseControlWindow();
  ShowTestFrame();
}

int StripView::TestPos() const {
  return TestPosOfSlider(m_slider->value());
}

void StripView::SetTestPos(int testPos) {
  const QSignalBlocker block(m_slider);
  m_slider->setValue(TestPosOfSlider(std::clamp(testPos, 0, kTestRange)));
  ShowTestFrame();
}

void StripView::SetTestPosFromUser(int testPos) {
  SetTestPos(testPos);
  emit testPosChanged(TestPos());
}

QString StripView::TestLabel() const {
  return m_testLabel->text();
}

int StripView::ShownFrames() const {
  if (m_mode == kTestMode && testFrames) return std::max(1, testFrames());
  const PreviewFramePtr& f = m_canvas->Frame();
  return f ? std::max(1, f->SequenceFrames()) : 1;
}

// What the canvas shows alone, the label and the floating window: the playback frame
// while playing, the test frame in test mode, else the whole strip. The current frame
// follows playback and the test position, and the frame view shows it.
void StripView::ShowTestFrame() {
  const bool test = m_mode == kTestMode;
  const int frames = ShownFrames();
  if (m_currentOf != frames) {
    m_current = CarriedFrame(m_current, m_currentOf, frames);
    m_currentOf = frames;
  }
  int shown = -1;
  if (m_playing) {
    shown = PlaybackFrame(m_playStep, frames, playBiDir && playBiDir());
    m_current = shown;
    m_testLabel->setText(QStringLiteral("%1/%2").arg(shown + 1).arg(frames));
    if (test && TestFrame(frames, TestPos()) != shown) {
      {
        const QSignalBlocker block(m_slider);
        m_slider->setValue(kTestRange - TestPosOfFrame(shown, frames));
      }
      emit testPosChanged(TestPos());
    }
  } else if (test) {
    shown = TestFrame(frames, TestPos());
    m_current = shown;
    m_testLabel->setText(QStringLiteral("%1/%2").arg(shown + 1).arg(frames));
  }
  m_current = std::clamp(m_current, 0, frames - 1);
  m_testLabel->setVisible(test || m_playing);
  m_canvas->SetSingleFrame(shown, test);
  RefreshControlWindow();
  ShowCurrentInFrameView();
}

// The frames a design rendered frame by frame needs now: those the strip shows, and the
// current frame with its neighbours (the onion skin's).
std::pair<int, int> StripView::WantedFrames() const {
  const PreviewFramePtr& f = m_canvas->Frame();
  const int total = ShownFrames();
  int first = std::max(0, m_current - 1), last = std::min(total - 1, m_current + 1);
  if (f && m_stripPart->isVisible() && m_mode != kTestMode && !m_playing) {
    const QPoint o = m_canvas->StripOrigin();
    const int step = Scaled(f->horizontal ? f->frameWidth : f->frameHeight, m_zoom);
    const int from = f->horizontal ? -o.x() : -o.y();
    const int to = from + (f->horizontal ? m_canvas->width() : m_canvas->height());
    if (step > 0) {
      first = std::min(first, std::clamp(from / step, 0, total - 1));
      last = std::max(last, std::clamp(to / step, 0, total - 1));
    }
  }
  if (last - first + 1 > render::kMaxShownFrames) {
    first =
        std::clamp(m_current - render::kMaxShownFrames / 2, 0, std::max(0, total - render::kMaxShownFrames));
    last = std::min(total - 1, first + render::kMaxShownFrames - 1);
  }
  return {first, last - first + 1};
}

void StripView::ShowCurrentInFrameView() {
  const PreviewFramePtr& strip = m_canvas->Frame();
  const bool peekNewer = m_peek && m_peek->Holds(m_current) && (!strip || m_peek->generation > strip->generation);
  if (m_frameView != nullptr) m_frameView->SetFrame(peekNewer ? m_peek : strip, m_current);
  const std::pair<int, int> wanted = WantedFrames();
  if (wanted != m_wanted) {
    m_wanted = wanted;
    emit shownFramesChanged(wanted.first, wanted.second);
  }
  if (m_current != m_lastReported) {
    m_lastReported = m_current;
    emit currentFrameChanged(m_current);
  }
}

void StripView::SetCurrentFrame(int frame) {
  const int frames = ShownFrames();
  frame = std::clamp(frame, 0, frames - 1);
  m_current = frame;
  m_currentOf = frames;
  if (m_playing) m_playStep = frame;
  if (m_mode == kTestMode && !m_playing) {
    SetTestPosFromUser(TestPosOfFrame(frame, frames));
    return;
  }
  ShowTestFrame();
}

void StripView::AttachFrameView(FrameView* frameView) {
  m_frameView = frameView;
  m_views->addWidget(frameView);
  m_views->setStretchFactor(0, 1);
  m_views->setStretchFactor(1, 2);
  connect(frameView, &FrameView::frameChosen, this, &StripView::SetCurrentFrame);
  SetViewChoice(m_choice);
  ShowCurrentInFrameView();
}

void StripView::SetViewChoice(ViewChoice choice) {
  m_choice = choice;
  {
    const QSignalBlocker block(m_choiceBox);
    m_choiceBox->setCurrentIndex(static_cast<int>(choice));
  }
  const bool frame = m_frameView != nullptr && choice != ViewChoice::kStrip;
  m_stripPart->setVisible(!frame || choice == ViewChoice::kBoth);
  if (m_frameView != nullptr) m_frameView->setVisible(frame);
}

void StripView::RefreshControlWindow() {
  if (!m_control) return;
  const QColor bg = m_canvas->background ? m_canvas->background() : QColor(Qt::white);
  m_control->SetPicture(m_canvas->FrameImage(std::max(0, m_canvas->SingleFrame())), bg);
}

void StripView::CloseControlWindow() {
  if (!m_control) return;
  TestControlWindow* w = m_control;
  m_control = nullptr;
  w->hide();
  w->deleteLater();
}

void StripView::SetPlaying(bool playing) {
  if (playing == m_playing) return;
  m_playing = playing;
  {
    const QSignalBlocker block(m_play);
    m_play->setChecked(playing);
  }
  m_play->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaStop : QStyle::SP_MediaPlay));
  m_playStep = playing ? m_current : 0;
  if (playing) {
    m_playTimer->start(std::max(1, playDuration ? playDuration() : 100));
  } else {
    m_playTimer->stop();
  }
  ShowTestFrame();
}

void StripView::PlayTick() {
  if (!m_playing) return;
  ++m_playStep;
  // The duration may have changed in the meantime.
  const int interval = std::max(1, playDuration ? playDuration() : 100);
  if (m_playTimer->interval() != interval) m_playTimer->setInterval(interval);
  ShowTestFrame();
}

bool StripView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_canvas && m_mode == kTestMode) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseMove:
      case QEvent::MouseButtonRelease:
        return CanvasMouse(event);
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

bool StripView::CanvasMouse(QEvent* event) {
  auto* e = static_cast<QMouseEvent*>(event);
  const QPoint global = e->globalPosition().toPoint();
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      if (e->button() != Qt::LeftButton) return false;
      const TestBackground b = m_canvas->testBackground ? m_canvas->testBackground() : TestBackground();
      m_pressedAt = global;
      if ((e->modifiers() & Qt::ShiftModifier) && b.shown && b.picture != nullptr && !b.picture->Empty()) {
        m_gesture = Gesture::kBackground;
        m_startOffsetX = b.offsetX;
        m_startOffsetY = b.offsetY;
        emit backgroundDragStarted();
        return true;
      }
      m_gesture = Gesture::kTest;
      CloseControlWindow();
      m_canvas->setCursor(Qt::BlankCursor);
      m_canvas->grabMouse();
      return true;
    }
    case QEvent::MouseMove: {
      if (m_gesture == Gesture::kBackground) {
        const QPoint d = global - m_pressedAt;
        const ViewPoint o = DraggedBackground(m_startOffsetX, m_startOffsetY, d.x(), d.y(), m_zoom);
        emit backgroundDragged(o.x, o.y);
        return true;
      }
      if (m_gesture != Gesture::kTest) return false;
      if (!m_control && global != m_pressedAt) {
        const bool translucent = translucentWindows ? translucentWindows() : CompositingManagerRunning();
        m_control = new TestControlWindow(translucent, this);
        connect(m_control, &TestControlWindow::testDragged, this,
                [this](int dy) { SetTestPosFromUser(DraggedTestPos(TestPos(), dy)); });
        connect(m_control, &TestControlWindow::closeRequested, this, &StripView::CloseControlWindow);
        RefreshControlWindow();
        m_control->CentreAt(global);
        m_control->show();
      }
      if (m_control) m_control->CentreAt(global);
      return true;
    }
    case QEvent::MouseButtonRelease: {
      if (e->button() != Qt::LeftButton) return false;
      const Gesture g = m_gesture;
      m_gesture = Gesture::kNone;
      if (g == Gesture::kBackground) {
        emit backgroundDragEnded();
      } else if (g == Gesture::kTest) {
        m_canvas->releaseMouse();
        m_canvas->unsetCursor();
      }
      return g != Gesture::kNone;
    }
    default:
      return false;
  }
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
