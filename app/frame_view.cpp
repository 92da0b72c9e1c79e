#include "app/frame_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/document.h"
#include "core/field_table.h"
#include "core/value_edit.h"

namespace app {

namespace {

constexpr int kMargin = 12;  // around the frame at Fit
constexpr double kOnionOpacity = 0.3;

double ZoomScale(FrameZoom zoom) {
  switch (zoom) {
    case FrameZoom::k1:
      return 1;
    case FrameZoom::k2:
      return 2;
    case FrameZoom::k4:
      return 4;
    case FrameZoom::k8:
      return 8;
    case FrameZoom::kFit:
      break;
  }
  return 0;
}

}  // namespace

QImage PublishedFrameImage(const render::PublishedFrame& f, int frame) {
  if (f.pixels.Empty() || f.frames < 1 || !f.Holds(frame) || f.frameWidth <= 0 || f.frameHeight <= 0)
    return QImage();
  const int i = frame - f.firstFrame;
  const int64_t x = f.horizontal ? static_cast<int64_t>(i) * f.frameWidth : 0;
  const int64_t y = f.horizontal ? 0 : static_cast<int64_t>(i) * f.frameHeight;
  if (x + f.frameWidth > f.pixels.width || y + f.frameHeight > f.pixels.height) return QImage();
  const uint32_t* first = f.pixels.pixels.data() + y * f.pixels.width + x;
  return QImage(reinterpret_cast<const uchar*>(first), f.frameWidth, f.frameHeight, f.pixels.width * 4,
                QImage::Format_ARGB32_Premultiplied);
}

// --- the canvas ---------------------------------------------------------------------------

FrameCanvas::FrameCanvas(core::Document& doc, QWidget* parent) : QWidget(parent), m_doc(doc) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setMinimumSize(64, 64);
  m_changes = m_doc.Changes().Subscribe([this](const core::Change& c) { OnChange(c); });
}

FrameCanvas::~FrameCanvas() = default;

void FrameCanvas::OnChange(const core::Change& change) {
  using K = core::ChangeKind;
  switch (change.kind) {
    case K::kLayer:
      if (change.IsLayer(m_doc.currentLayer - 1)) update();
      break;
    case K::kLayerArray:
    case K::kSelection:
    case K::kPrefs:
    case K::kStyles:
      update();
      break;
    default:
      break;
  }
}

void FrameCanvas::SetFrame(PublishedFramePtr frame, int current) {
  m_frame = std::move(frame);
  m_current = current;
  if (m_drag && m_waiting) Pace(*std::exchange(m_waiting, std::nullopt));
  update();
}

void FrameCanvas::Pace(std::vector<HandleEdit> edits) {
  const bool shown = !m_frame || m_frame->generation >= m_editedAt;
  if (!shown) {
    m_waiting = std::move(edits);
    return;
  }
  Apply(edits);
  m_editedAt = m_doc.EditGeneration();
}

void FrameCanvas::SetZoom(FrameZoom zoom) {
  m_zoom = zoom;
  m_pan = QPointF();
  update();
}

void FrameCanvas::Pan(QPointF by) {
  m_pan += by;
  // As far as the frame is larger than the view, plus the margin.
  const double scale = Placement().scale;
  const double fw =
      (m_frame && m_frame->frameWidth > 0 ? m_frame->frameWidth : m_doc.prefs.OutputSizeX()) * scale;
  const double fh =
      (m_frame && m_frame->frameHeight > 0 ? m_frame->frameHeight : m_doc.prefs.OutputSizeY()) * scale;
  const double rx = std::max(0.0, (fw - width()) / 2 + kMargin);
  const double ry = std::max(0.0, (fh - height()) / 2 + kMargin);
  m_pan = QPointF(std::round(std::clamp(m_pan.x(), -rx, rx)), std::round(std::clamp(m_pan.y(), -ry, ry)));
  update();
}

void FrameCanvas::wheelEvent(QWheelEvent* event) {
  const QPoint d = event->angleDelta();
  if (d.isNull() || m_drag) return;
  const bool sideways = (event->modifiers() & Qt::ShiftModifier) != 0 || d.x() != 0;
  const double step = (sideways && d.x() == 0 ? d.y() : sideways ? d.x() : d.y()) / 120.0 * 40;
  Pan(sideways ? QPointF(step, 0) : QPointF(0, step));
  event->accept();
}

void FrameCanvas::SetOnionSkin(bool on) {
  m_onion = on;
  update();
}

ViewPlacement FrameCanvas::Placement() const {
  const core::Prefs& p = m_doc.prefs;
  const int fw = m_frame && m_frame->frameWidth > 0 ? m_frame->frameWidth : p.OutputSizeX();
  const int fh = m_frame && m_frame->frameHeight > 0 ? m_frame->frameHeight : p.OutputSizeY();
  ViewPlacement v;
  if (fw <= 0 || fh <= 0) return v;
  double scale = ZoomScale(m_zoom);
  if (scale == 0) {
    scale = std::min(double(width() - 2 * kMargin) / fw, double(height() - 2 * kMargin) / fh);
    scale = std::max(scale, 1.0 / 64);
  }
  v.scale = scale;
  // Whole view pixels, so that 1:1 and the other integer zooms stay sharp.
  v.origin = QPointF(std::floor((width() - fw * scale) / 2), std::floor((height() - fh * scale) / 2)) + m_pan;
  return v;
}

std::optional<LayoutPose> FrameCanvas::ShownPose() const {
  const core::Layer* layer = m_doc.CurrentLayer();
  if (layer == nullptr) return std::nullopt;
  const LayoutPose pose = PoseOf(m_doc, *layer, m_ctrl ? PoseEnd::kTo : PoseEnd::kFrom);
  if (pose.frameWidth <= 0 || pose.frameHeight <= 0) return std::nullopt;
  return pose;
}

QString FrameCanvas::DragLabel() const {
  return m_drag ? m_drag->Label() : QString();
}

void FrameCanvas::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor bg = background ? background() : QColor(Qt::white);
  p.fillRect(rect(), bg);
  const ViewPlacement view = Placement();
  if (m_frame && view.scale > 0) {
    const QImage image = PublishedFrameImage(*m_frame, m_current);
    if (!image.isNull()) {
      const QRectF target(view.origin, QSizeF(image.width() * view.scale, image.height() * view.scale));
      p.setRenderHint(QPainter::SmoothPixmapTransform, view.scale < 1);
      p.drawImage(target, image);
      if (m_onion) {
        p.setOpacity(kOnionOpacity);
        for (int neighbour : {m_current - 1, m_current + 1}) {
          const QImage faint = PublishedFrameImage(*m_frame, neighbour);
          if (!faint.isNull()) p.drawImage(target, faint);
        }
        p.setOpacity(1);
      }
    }
    // The frame's edge, so an empty frame still shows where it is.
    const QColor ink = bg.green() < 128 ? QColor(255, 255, 255, 90) : QColor(0, 0, 0, 90);
    p.setPen(QPen(ink, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    const double fw = m_frame->frameWidth * view.scale, fh = m_frame->frameHeight * view.scale;
    p.drawRect(QRectF(view.origin - QPointF(0.5, 0.5), QSizeF(fw, fh)));
  }
  if (const std::optional<LayoutPose> pose = ShownPose(); pose && view.scale > 0)
    PaintHandles(p, *pose, view);
  if (m_drag) {
    const QString label = m_drag->Label();
    QFont font = p.font();
    font.setPixelSize(12);
    p.setFont(font);
    const QRect box = p.fontMetrics().boundingRect(label).adjusted(-4, -2, 4, 2);
    QRect at = box.translated(m_pointer + QPoint(14, 18) - box.topLeft());
    at.moveRight(std::min(at.right(), width() - 2));
    at.moveBottom(std::min(at.bottom(), height() - 2));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 225));
    p.drawRect(at);
    p.setPen(Qt::black);
    p.drawText(at, Qt::AlignCenter, label);
  }
}

void FrameCanvas::PaintHandles(QPainter& p, const LayoutPose& pose, const ViewPlacement& view) {
  p.setRenderHint(QPainter::Antialiasing, true);
  const QColor line = m_ctrl ? QColor(255, 120, 0) : QColor(0, 150, 255);
  const QPen dark(QColor(0, 0, 0, 160), 3);
  const QPen light(line, 1.4);
  auto both = [&](const std::function<void()>& draw) {
    p.setPen(dark);
    draw();
    p.setPen(light);
    draw();
  };
  const std::array<QPointF, 4> box = LayerBox(pose, view);
  QPolygonF outline(box.begin(), box.end());
  p.setBrush(Qt::NoBrush);
  both([&] { p.drawPolygon(outline); });
  const QPointF pivot = HandlePoint(pose, view, Handle::kPivot);
  const QPointF angle = HandlePoint(pose, view, Handle::kAngle);
  both([&] { p.drawLine(pivot, angle); });
  // Zoom handles: squares at the corners and the middles of the edges.
  const bool zooms = ZoomHandlesShown(pose, view);
  for (Handle h :
       {Handle::kZoomTopLeft, Handle::kZoomTopRight, Handle::kZoomBottomLeft, Handle::kZoomBottomRight,
        Handle::kZoomLeft, Handle::kZoomRight, Handle::kZoomTop, Handle::kZoomBottom}) {
    if (!zooms) break;
    const QPointF c = HandlePoint(pose, view, h);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(c - QPointF(3.5, 3.5), QSizeF(7, 7)));
  }
  // The offset: a ring with a cross at the layer's centre.
  const QPointF centre = HandlePoint(pose, view, Handle::kOffset);
  both([&] {
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, 5, 5);
    p.drawLine(centre - QPointF(8, 0), centre + QPointF(8, 0));
    p.drawLine(centre - QPointF(0, 8), centre + QPointF(0, 8));
  });
  // The pivot: a filled dot in a ring; the angle: a filled dot at the end of its ray.
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(line);
  p.drawEllipse(pivot, 4, 4);
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(pivot, 7, 7);
  // The angle's dot in a colour of its own, so it is found at a glance (and by a script).
  p.setBrush(QColor(255, 200, 0));
  p.drawEllipse(angle, 5, 5);
  p.setRenderHint(QPainter::Antialiasing, false);
}

void FrameCanvas::Apply(const std::vector<HandleEdit>& edits) {
  const int number = m_doc.currentLayer;
  for (const HandleEdit& e : edits) {
    const core::LayerField* field = core::FindLayerField(QString::fromLatin1(e.field));
    if (field == nullptr) continue;
    if (const std::optional<core::ResolvedParam> param = core::BindField(m_doc, number, *field))
      core::EditValue(m_doc, *param, e.value);
  }
}

void FrameCanvas::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  m_ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
  m_pointer = event->position().toPoint();
  if (event->button() == Qt::MiddleButton) {
    m_panning = true;
    m_panFrom = m_pointer;
    setCursor(Qt::ClosedHandCursor);
    return;
  }
  const std::optional<LayoutPose> pose = ShownPose();
  if (event->button() != Qt::LeftButton || !pose || m_doc.Restoring()) return;
  const ViewPlacement view = Placement();
  const Handle h = HandleAt(*pose, view, event->position());
  if (h == Handle::kNone) return;
  m_drag.emplace(*pose, view, h, m_ctrl ? PoseEnd::kTo : PoseEnd::kFrom, event->position());
  m_dragScope.emplace(m_doc);
  m_waiting.reset();
  m_editedAt = 0;
  event->accept();
  update();
}

void FrameCanvas::mouseMoveEvent(QMouseEvent* event) {
  m_pointer = event->position().toPoint();
  if (m_panning) {
    Pan(m_pointer - m_panFrom);
    m_panFrom = m_pointer;
    return;
  }
  if (!m_drag) {
    const std::optional<LayoutPose> pose = ShownPose();
    const Handle h = pose ? HandleAt(*pose, Placement(), event->position()) : Handle::kNone;
    setCursor(h == Handle::kNone    ? Qt::ArrowCursor
              : h == Handle::kAngle ? Qt::CrossCursor
                                    : Qt::SizeAllCursor);
    return;
  }
  if (m_doc.CurrentLayer() == nullptr) return;
  Pace(m_drag->MoveTo(event->position()));
  update();
}

void FrameCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton && m_panning) {
    m_panning = false;
    unsetCursor();
    return;
  }
  if (event->button() != Qt::LeftButton || !m_drag) return;
  if (m_waiting && m_doc.CurrentLayer() != nullptr) Apply(*m_waiting);  // the drag ends where it ended
  m_waiting.reset();
  m_drag.reset();
  m_dragScope.reset();
  m_ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
  update();
}

void FrameCanvas::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Control && !m_drag) {
    m_ctrl = true;
    update();
  }
  const core::Layer* layer = m_doc.CurrentLayer();
  const float unit = (event->modifiers() & Qt::ShiftModifier) ? 10.0f : 1.0f;
  float dx = 0, dy = 0;
  switch (event->key()) {
    case Qt::Key_Home:
    case Qt::Key_End:
      emit frameJump(event->key() == Qt::Key_End);
      return;
    case Qt::Key_Left:
      dx = -unit;
      break;
    case Qt::Key_Right:
      dx = unit;
      break;
    case Qt::Key_Up:
      dy = unit;
      break;
    case Qt::Key_Down:
      dy = -unit;
      break;
    default:
      QWidget::keyPressEvent(event);
      return;
  }
  if (layer == nullptr) {
    if (dx != 0) emit frameStep(dx < 0 ? -1 : 1);
    return;
  }
  if (m_drag || m_doc.Restoring()) return;
  const core::EditScope press(m_doc);
  Apply(NudgedOffsets(*layer, dx, dy));
}

void FrameCanvas::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Control && !m_drag) {
    m_ctrl = false;
    update();
  }
  QWidget::keyReleaseEvent(event);
}

// --- the view -------------------------------------------------------------------------------

FrameView::FrameView(core::Document& doc, QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* top = new QHBoxLayout;
  top->setContentsMargins(4, 2, 4, 2);
  m_zoomChoice = new QComboBox(this);
  m_zoomChoice->setObjectName(QStringLiteral("FrameZoom"));
  m_zoomChoice->addItems({QStringLiteral("Fit"), QStringLiteral("1:1"), QStringLiteral("2:1"),
                          QStringLiteral("4:1"), QStringLiteral("8:1")});
  m_zoomChoice->setFocusPolicy(Qt::TabFocus);
  top->addWidget(m_zoomChoice);
  m_onion = new QCheckBox(QStringLiteral("Onion skin"), this);
  m_onion->setObjectName(QStringLiteral("OnionSkin"));
  m_onion->setToolTip(QStringLiteral("Shows the previous and the next frame faint over this one"));
  m_onion->setFocusPolicy(Qt::TabFocus);
  top->addWidget(m_onion);
  top->addStretch(1);
  layout->addLayout(top);

  m_canvas = new FrameCanvas(doc, this);
  layout->addWidget(m_canvas, 1);

  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(4, 2, 4, 2);
  bar->setSpacing(2);
  const struct {
    const char* name;
    QStyle::StandardPixmap icon;
    const char* tip;
    int step;  // frames, or 0 / INT_MAX for the first and the last
  } steps[] = {{"FirstFrame", QStyle::SP_MediaSkipBackward, "First frame (Home)", -1000000},
               {"PreviousFrame", QStyle::SP_MediaSeekBackward, "Previous frame (Left)", -1},
               {"NextFrame", QStyle::SP_MediaSeekForward, "Next frame (Right)", 1},
               {"LastFrame", QStyle::SP_MediaSkipForward, "Last frame (End)", 1000000}};
  m_slider = new QSlider(Qt::Horizontal, this);
  m_slider->setObjectName(QStringLiteral("FrameScrubber"));
  m_slider->setRange(0, 0);
  m_slider->setPageStep(10);
  m_number = new QSpinBox(this);
  m_number->setObjectName(QStringLiteral("FrameNumber"));
  m_number->setRange(1, 1);
  m_number->setKeyboardTracking(false);
  m_count = new QLabel(QStringLiteral("/ 1"), this);
  for (int i = 0; i < 4; ++i) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(steps[i].name));
    button->setIcon(style()->standardIcon(steps[i].icon));
    button->setToolTip(QString::fromLatin1(steps[i].tip));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::TabFocus);
    const int step = steps[i].step;
    connect(button, &QToolButton::clicked, this, [this, step] { Choose(m_current + step); });
    if (i == 2) bar->addWidget(m_slider, 1);
    bar->addWidget(button);
  }
  bar->addSpacing(6);
  bar->addWidget(m_number);
  bar->addWidget(m_count);
  layout->addLayout(bar);

  connect(m_slider, &QSlider::valueChanged, this, [this](int v) { Choose(v); });
  connect(m_number, &QSpinBox::valueChanged, this, [this](int v) { Choose(v - 1); });
  connect(m_canvas, &FrameCanvas::frameStep, this, [this](int step) { Choose(m_current + step); });
  connect(m_canvas, &FrameCanvas::frameJump, this, [this](bool last) { Choose(last ? m_frames - 1 : 0); });
  connect(m_zoomChoice, &QComboBox::currentIndexChanged, this,
          [this](int i) { m_canvas->SetZoom(static_cast<FrameZoom>(i)); });
  connect(m_onion, &QCheckBox::toggled, m_canvas, &FrameCanvas::SetOnionSkin);
}

void FrameView::SetFrame(PublishedFramePtr frame, int current) {
  m_frame = std::move(frame);
  m_frames = m_frame ? std::max(1, m_frame->SequenceFrames()) : 1;
  m_current = std::clamp(current, 0, m_frames - 1);
  ShowCurrent();
}

void FrameView::SetZoom(FrameZoom zoom) {
  m_zoomChoice->setCurrentIndex(static_cast<int>(zoom));
}

void FrameView::Choose(int frame) {
  frame = std::clamp(frame, 0, m_frames - 1);
  if (frame == m_current) {
    ShowCurrent();
    return;
  }
  m_current = frame;
  ShowCurrent();
  emit frameChosen(frame);
}

void FrameView::ShowCurrent() {
  {
    const QSignalBlocker a(m_slider), b(m_number);
    m_slider->setRange(0, m_frames - 1);
    m_slider->setValue(m_current);
    m_number->setRange(1, m_frames);
    m_number->setValue(m_current + 1);
  }
  m_count->setText(QStringLiteral("/ %1").arg(m_frames));
  m_canvas->SetFrame(m_frame, m_current);
}

}  // namespace app
