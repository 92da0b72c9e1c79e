#pragma once
// The colour model of the "Color" tool window: hue, lightness and saturation in 0..240,
// red, green and blue in 0..255, integer arithmetic with truncating division. (The
// colour effect of the renderer has a model of its own over 0..252; the two are not
// interchangeable.)
#include <QString>
#include <cstdint>
#include <optional>

namespace core {

struct Hls {
  int h = 0;
  int l = 0;
  int s = 0;
  bool operator==(const Hls&) const = default;
};

struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
  bool operator==(const Rgb&) const = default;
};

Rgb HlsToRgb(const Hls& c);
// A grey gives saturation 0 and hue 160.
Hls RgbToHls(const Rgb& c);

// A click at (x, y) of the hue/saturation map of w x h pixels: H = 240 * x div w and
// S = 240 - 240 * y div h, each clamped to 0..240. Nothing for an empty map.
struct HueSaturation {
  int h = 0;
  int s = 0;
  bool operator==(const HueSaturation&) const = default;
};
std::optional<HueSaturation> MapPick(int x, int y, int w, int h);
// A click at height y of the lightness bar of height h: L = 240 - 240 * y div h,
// clamped to 0..240. Nothing for an empty bar.
std::optional<int> BarPick(int y, int h);

// The colour as the picker holds it: 0x00RRGGBB.
inline uint32_t PickerWord(const Rgb& c) {
  return (static_cast<uint32_t>(c.r & 0xFF) << 16) | (static_cast<uint32_t>(c.g & 0xFF) << 8) |
         static_cast<uint32_t>(c.b & 0xFF);
}
inline Rgb FromPickerWord(uint32_t w) {
  return {static_cast<int>((w >> 16) & 0xFF), static_cast<int>((w >> 8) & 0xFF), static_cast<int>(w & 0xFF)};
}

// A palette register holds 0x00BBGGRR; the picker's word swaps the low and high bytes.
inline uint32_t SwapRegister(uint32_t w) {
  return ((w & 0xFF) << 16) | (w & 0xFF00) | ((w >> 16) & 0xFF);
}

// The swatch text: "%02x%02x%02x" of blue, green and red, in that order.
QString SwatchHex(const Rgb& c);

}  // namespace core
