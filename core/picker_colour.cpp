#include "core/picker_colour.h"

#include <algorithm>

namespace core {

namespace {

// The channel value of hue h between the two levels m1 and m2.
int Channel(int m1, int m2, int h) {
  if (h > 240) h -= 240;
  if (h >= 0 && h < 40) return m1 + ((m2 - m1) * h + 20) / 40;
  if (h >= 40 && h < 120) return m2;
  if (h >= 120 && h < 160) return m1 + ((m2 - m1) * (160 - h) + 20) / 40;
  return m1;  // 160..240 and negative hues
}

}  // namespace

Rgb HlsToRgb(const Hls& c) {
  const int h = c.h, l = c.l, s = c.s;
  if (s == 0) {
    const int v = l * 255 / 240;
    return {v, v, v};
  }
  const int m2 = l <= 120 ? (l * (s + 240) + 120) / 240 : l + s - (l * s + 120) / 240;
  const int m1 = 2 * l - m2;
  return {(Channel(m1, m2, h + 80) * 255 + 120) / 240, (Channel(m1, m2, h) * 255 + 120) / 240,
          (Channel(m1, m2, h - 80) * 255 + 120) / 240};
}

Hls RgbToHls(const Rgb& c) {
  const int mx = std::max({c.r, c.g, c.b});
  const int mn = std::min({c.r, c.g, c.b});
  const int d = mx - mn;
  Hls out;
  out.l = ((mx + mn) * 240 + 255) / 510;
  if (d == 0) {
    out.s = 0;
    out.h = 160;
    return out;
  }
  if (out.l <= 120)
    out.s = (d * 240 + (mx + mn) / 2) / (mx + mn);
  else
    out.s = (d * 240 + (510 - mx - mn) / 2) / (510 - mx - mn);
  const int rd = ((mx - c.r) * 40 + d / 2) / d;
  const int gd = ((mx - c.g) * 40 + d / 2) / d;
  const int bd = ((mx - c.b) * 40 + d / 2) / d;
  if (mx == c.r)
    out.h = bd - gd;
  else if (mx == c.g)
    out.h = rd + 80 - bd;
  else
    out.h = gd + 160 - rd;
  if (out.h < 0) out.h += 240;
  if (out.h > 240) out.h -= 240;
  return out;
}

std::optional<HueSaturation> MapPick(int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return std::nullopt;
  return HueSaturation{std::clamp(240 * x / w, 0, 240), std::clamp(240 - 240 * y / h, 0, 240)};
}

std::optional<int> BarPick(int y, int h) {
  if (h <= 0) return std::nullopt;
  return std::clamp(240 - 240 * y / h, 0, 240);
}

QString SwatchHex(const Rgb& c) {
  return QString::asprintf("%02x%02x%02x", c.b & 0xFF, c.g & 0xFF, c.r & 0xFF);
}

}  // namespace core
