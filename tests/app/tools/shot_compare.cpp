// shot_compare SCREENSHOT EXPORT R G B [TOLERANCE]
// Finds the exported strip (composed over the background colour R, G, B) in a screenshot
// of the editor and compares the part around the strip's centre, which the strip view
// shows at its own centre: at most 150 pixels each way. Prints where it was found and the
// largest difference per channel; exit code 0 when that is within TOLERANCE (default 1),
// 1 when it is not or the strip was not found, 2 for a usage error.
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

int Diff(QRgb a, QRgb b) {
  return std::max(
      {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// The largest difference over the rectangle of `strip` at (x0, y0)..(x1, y1) placed at
// (dx, dy) in `shot`; -1 when part of it lies outside the screenshot.
int MaxDiff(const QImage& shot, const QImage& strip, int dx, int dy, int x0, int y0, int x1, int y1,
            int stopAbove) {
  int worst = 0;
  for (int y = y0; y < y1; ++y) {
    const int sy = y + dy;
    if (sy < 0 || sy >= shot.height()) return -1;
    const QRgb* s = reinterpret_cast<const QRgb*>(shot.constScanLine(sy));
    const QRgb* e = reinterpret_cast<const QRgb*>(strip.constScanLine(y));
    for (int x = x0; x < x1; ++x) {
      const int sx = x + dx;
      if (sx < 0 || sx >= shot.width()) return -1;
      worst = std::max(worst, Diff(s[sx], e[x]));
      if (worst > stopAbove) return worst;
    }
  }
  return worst;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: shot_compare SCREENSHOT EXPORT R G B [TOLERANCE]\n");
    return 2;
  }
  QGuiApplication::setAttribute(Qt::AA_Use96Dpi);
  QImage shot(QString::fromLocal8Bit(argv[1]));
  QImage strip(QString::fromLocal8Bit(argv[2]));
  if (shot.isNull() || strip.isNull()) {
    std::fprintf(stderr, "shot_compare: cannot read the pictures\n");
    return 2;
  }
  const int bg[3] = {std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5])};
  const int tolerance = argc > 6 ? std::atoi(argv[6]) : 1;
  shot = shot.convertToFormat(QImage::Format_RGB32);
  strip = strip.convertToFormat(QImage::Format_ARGB32);
  // The export over the background colour (straight alpha).
  for (int y = 0; y < strip.height(); ++y) {
    QRgb* p = reinterpret_cast<QRgb*>(strip.scanLine(y));
    for (int x = 0; x < strip.width(); ++x) {
      const int a = qAlpha(p[x]);
      auto mix = [a](int c, int b) { return (c * a + b * (255 - a)) / 255; };
      p[x] = qRgb(mix(qRed(p[x]), bg[0]), mix(qGreen(p[x]), bg[1]), mix(qBlue(p[x]), bg[2]));
    }
  }
  const int cx = strip.width() / 2;
  const int cy = strip.height() / 2;
  const int reach = 150;
  const int x0 = std::max(0, cx - reach), x1 = std::min(strip.width(), cx + reach);
  const int y0 = std::max(0, cy - reach), y1 = std::min(strip.height(), cy + reach);
  // A patch around the centre finds the candidates; the whole region decides.
  const int px0 = std::max(0, cx - 12), px1 = std::min(strip.width(), cx + 12);
  const int py0 = std::max(0, cy - 12), py1 = std::min(strip.height(), cy + 12);
  int best = 1 << 30, bestX = 0, bestY = 0;
  for (int dy = -py0; dy + py1 <= shot.height(); ++dy) {
    for (int dx = -px0; dx + px1 <= shot.width(); ++dx) {
      if (MaxDiff(shot, strip, dx, dy, px0, py0, px1, py1, tolerance) > tolerance) continue;
      const int d = MaxDiff(shot, strip, dx, dy, x0, y0, x1, y1, 255);
      if (d >= 0 && d < best) {
        best = d;
        bestX = dx;
        bestY = dy;
      }
    }
  }
  if (best == 1 << 30) {
    std::printf("shot_compare: the strip was not found in the screenshot\n");
    return 1;
  }
  std::printf(
      "shot_compare: strip at %d,%d; compared %dx%d pixels around its centre; largest difference %d\n", bestX,
      bestY, x1 - x0, y1 - y0, best);
  return best <= tolerance ? 0 : 1;
}
