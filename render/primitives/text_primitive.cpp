#include "render/primitives/text_primitive.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <algorithm>

#include "render/primitives/frame_text.h"
#include "render/primitives/primitive_helpers.h"
#include "storage/font_list.h"

namespace render {
namespace {

constexpr int kAlignLeft = 1;
constexpr int kAlignRight = 2;

int HorizontalFlag(int textAlign) {
  if (textAlign == kAlignLeft) return Qt::AlignLeft;
  if (textAlign == kAlignRight) return Qt::AlignRight;
  return Qt::AlignHCenter;
}

}  // namespace

float TextEmSize(int primSize, int w, int h) {
  return static_cast<float>(primSize) * static_cast<float>(std::min(w, h)) / 100.0f;
}

int TextCharHeight(int primSize, int w, int h) {
  const int64_t ch = int64_t{primSize} * std::min(w, h) / 100;
  return static_cast<int>(std::clamp<int64_t>(ch, 1, 1 << 20));
}

QFont TextFont(const core::LayerParams& params, int w, int h, bool antialias, bool* outline) {
  QFont font(params.PrimFont);
  font.setBold(params.PrimBold != 0);
  font.setItalic(params.PrimItalic != 0);
  // A family counts as installed also when it is served by a metric-compatible stand-in
  // (Arial by Liberation Sans); the face actually drawn then decides whether it is an
  // outline font.
  const bool isOutline = antialias && storage::FontIsInstalled(params.PrimFont) &&
                         QFontDatabase::isScalable(QFontInfo(font).family());
  if (outline) *outline = isOutline;
  if (!antialias) {
    font.setPixelSize(TextCharHeight(params.PrimSize, w, h));
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
  }
  // Grey-level coverage only: the blue byte becomes alpha, so colour fringes must not appear.
  font.setStyleStrategy(
      static_cast<QFont::StyleStrategy>(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
  const float em = TextEmSize(params.PrimSize, w, h);
  if (isOutline) {
    // A fractional pixel size, given as points: DrawTextPrimitive paints on a 72-dpi image,
    // where one point is one pixel, so no size rounding happens on the way.
    font.setPointSizeF(std::clamp(static_cast<double>(em), 0.01, double{1 << 20}));
  } else {
    font.setPixelSize(std::clamp(TruncToInt(em), 1, 1 << 20));
  }
  return font;
}

void DrawTextPrimitive(PrimCanvas& canvas, const core::Layer& layer, int frame, int frameCount,
                       bool antialias) {
  if (!canvas.source || canvas.source->Empty()) return;
  core::LayerBitmap& bitmap = *canvas.source;
  const int w = bitmap.width, h = bitmap.height;
  const QString text = FrameText(layer.PrimText, frame, frameCount);

  bitmap.Fill(0xFF000000u);
  {
    QImage image = bitmap.AsImage();
    // 72 dpi makes one point one pixel (see TextFont).
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    bool outline = false;
    QFont font = TextFont(layer, w, h, antialias, &outline);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, antialias);
    painter.setRenderHint(QPainter::Antialiasing, antialias);
    painter.setFont(font);
    painter.setPen(Qt::white);
    int flags = Qt::AlignVCenter | HorizontalFlag(layer.PrimTextAlign);
    // Outline fonts are laid out in the rectangle (long texts wrap at words); the plain
    // path draws one line and does not clip.
    flags |= outline ? Qt::TextWordWrap : (Qt::TextSingleLine | Qt::TextDontClip);
    painter.drawText(QRectF(0, 0, w, h), flags, text);
  }

  const uint32_t c0 = RgbWord(layer.ColR, layer.ColG, layer.ColB);
  for (uint32_t& p : bitmap.pixels) p = WithAlpha(c0, static_cast<int>(p & 0xFF));
}

}  // namespace render
