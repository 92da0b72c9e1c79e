#include "app/layer_preview_view.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "app/control_texts.h"
#include "app/language_table.h"

namespace app {

namespace {

constexpr int kPaneSize = 112;  // the picture's square, in view pixels
constexpr int kRuler = 10;      // ruler band above and left of it

QImage ToImage(const core::LayerBitmap& b) {
  if (b.Empty()) return QImage();
  return QImage(reinterpret_cast<const uchar*>(b.pixels.data()), b.width, b.height, b.width * 4,
                QImage::Format_ARGB32)
      .copy();
}

}  // namespace

LayerPreviewPane::LayerPreviewPane(QWidget* parent) : QWidget(parent) {
  setFixedSize(sizeHint());
}

QSize LayerPreviewPane::sizeHint() const {
  return {kPaneSize + kRuler + 1, kPaneSize + kRuler + 1};
}

void LayerPreviewPane::SetPicture(QImage picture, int horizontalScale, int verticalScale) {
  m_picture = std::move(picture);
  m_horizontalScale = horizontalScale > 0 ? horizontalScale : 100;
  m_verticalScale = verticalScale > 0 ? verticalScale : 100;
  update();
}

void LayerPreviewPane::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect square(kRuler, kRuler, kPaneSize, kPaneSize);
  p.fillRect(rect(), palette().window());
  p.fillRect(square, QColor(0x60, 0x60, 0x60));
  if (!m_picture.isNull()) {
    p.setRenderHint(QPainter::SmoothPixmapTransform, m_picture.width() > kPaneSize);
    p.drawImage(square, m_picture);
  }
  // Rulers: the pane spans scale percent of the frame; ticks at the centre and every
  // 25 percent of the frame, longer at the centre and the frame's edges.
  p.setPen(palette().color(QPalette::WindowText));
  p.drawLine(square.left(), kRuler - 1, square.right(), kRuler - 1);
  p.drawLine(kRuler - 1, square.top(), kRuler - 1, square.bottom());
  auto ticks = [&](int scale, bool horizontal) {
    const double centre = kPaneSize / 2.0;
    for (int pct = -200; pct <= 200; pct += 25) {
      // The frame (100 percent) spans kPaneSize * 100 / scale view pixels.
      const double pos = centre + static_cast<double>(pct) * kPaneSize / scale;
      if (pos < 0 || pos > kPaneSize) continue;
      const int len = pct % 50 == 0 ? 6 : 3;
      const int x = kRuler + static_cast<int>(pos);
      if (horizontal) {
        p.drawLine(x, kRuler - 1 - len, x, kRuler - 1);
      } else {
        p.drawLine(kRuler - 1 - len, x, kRuler - 1, x);
      }
    }
  };
  ticks(m_horizontalScale, true);
  ticks(m_verticalScale, false);
}

LayerPreviewView::LayerPreviewView(const LanguageTable& language, QWidget* parent) : QWidget(parent) {
  const QString controls = QStringLiteral("Controls");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->setSpacing(2);
  auto* title = new QLabel(language.ById(controls, label::kLayerPrev), this);  // "Layer Preview"
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  layout->addWidget(title);
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(0);
  m_from = new LayerPreviewPane(this);
  m_to = new LayerPreviewPane(this);
  m_from->setObjectName(QStringLiteral("PreviewFrom"));
  m_to->setObjectName(QStringLiteral("PreviewTo"));
  grid->addWidget(new QLabel(language.ById(controls, label::kLayerPrevFrom), this), 0, 0,
                  Qt::AlignHCenter);  // "From"
  grid->addWidget(new QLabel(language.ById(controls, label::kLayerPrevTo), this), 0, 1,
                  Qt::AlignHCenter);  // "To"
  grid->addWidget(m_from, 1, 0);
  grid->addWidget(m_to, 1, 1);
  grid->setColumnStretch(2, 1);
  layout->addLayout(grid);
}

void LayerPreviewView::SetPanes(const render::LayerPreviewPanes& panes) {
  m_from->SetPicture(ToImage(panes.from), panes.horizontalScale, panes.verticalScale);
  m_to->SetPicture(ToImage(panes.to), panes.horizontalScale, panes.verticalScale);
}

void LayerPreviewView::Clear() {
  SetPanes(render::LayerPreviewPanes());
}

}  // namespace app
