#include "render/primitives/image_primitive.h"

#include <algorithm>
#include <cstring>

namespace render {
namespace {

constexpr int kAlignHorizontal = 1;
constexpr int kTransparentOpaque = 1;
constexpr int kTransparentFirstPixel = 2;

}  // namespace

int ImageFrameIndex(int pictureFrames, int frame, int frameCount) {
  if (frameCount <= 1 || pictureFrames <= 0) return 0;
  const int64_t i = int64_t{pictureFrames} * frame / (frameCount - 1);
  return static_cast<int>(std::clamp<int64_t>(i, 0, pictureFrames - 1));
}

int IntelliAlphaStep(int level) {
  const int64_t s = 255 - int64_t{level} * 254 / 100;
  return static_cast<int>(std::clamp<int64_t>(s, 1, 16));
}

uint32_t UnblendKeyLiteral(uint32_t key, uint32_t pixel, int step) {
  const uint32_t rgb = pixel & 0xFFFFFFu;
  key &= 0xFFFFFFu;
  if (rgb == key) return key;
  const float p[3] = {static_cast<float>((rgb >> 16) & 0xFF), static_cast<float>((rgb >> 8) & 0xFF),
                      static_cast<float>(rgb & 0xFF)};
  const float k[3] = {static_cast<float>((key >> 16) & 0xFF), static_cast<float>((key >> 8) & 0xFF),
                      static_cast<float>(key & 0xFF)};
  if (step < 1) step = 1;
  for (int a = step;; a += step) {
    float f = static_cast<float>(a) / 256.0f;
    if (a >= 255) {
      f = 1.0f;
      a = 255;
    }
    int c[3];
    bool valid = true;
    for (int ch = 0; ch < 3; ++ch) {
      c[ch] = static_cast<int>((p[ch] - k[ch] * (1.0f - f)) / f);
      valid = valid && c[ch] >= 0 && c[ch] <= 255;
    }
    // At a = 255 the colour is P itself, so the loop always ends there.
    if (valid)
      return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(c[0]) << 16) |
             (static_cast<uint32_t>(c[1]) << 8) | static_cast<uint32_t>(c[2]);
  }
}

uint32_t UnblendKey(uint32_t key, uint32_t pixel, int step) {
  const uint32_t rgb = pixel & 0xFFFFFFu;
  key &= 0xFFFFFFu;
  if (rgb == key) return key;
  if (step < 1) step = 1;
  if (step >= 255) return 0xFF000000u | rgb;
  // Below a = 255 every operation of the literal float arithmetic is exact except the last
  // division, and that one rounds to a float that truncates like the exact quotient: a
  // quotient N / a that is not an integer lies at least 1/a > 1/255 from every integer,
  // more than half a float step below 2^16 (|N / a| < 2^16). So each channel gives
  // C = trunc(N / a) with N = 256 P - K (256 - a). C lies in 0..255 exactly when
  // -a < N < 256 a, that is for P > K when a > 256 (P - K) / (256 - K), for P < K when
  // a > 256 (K - P) / (K + 1), and always for P = K. The least alpha is the least multiple
  // of the step above all three bounds; at 255 and beyond the colour is P itself.
  int least = 1;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int p = static_cast<int>((rgb >> shift) & 0xFF), k = static_cast<int>((key >> shift) & 0xFF);
    if (p > k) least = std::max(least, 256 * (p - k) / (256 - k) + 1);
    if (p < k) least = std::max(least, 256 * (k - p) / (k + 1) + 1);
  }
  const int a = (least + step - 1) / step * step;
  if (a >= 255) return 0xFF000000u | rgb;
  uint32_t out = static_cast<uint32_t>(a) << 24;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int p = static_cast<int>((rgb >> shift) & 0xFF), k = static_cast<int>((key >> shift) & 0xFF);
    out |= static_cast<uint32_t>((256 * p - k * (256 - a)) / a) << shift;
  }
  return out;
}

void DrawImagePrimitive(PrimCanvas& canvas, const core::Layer& layer, int frame, int frameCount) {
  if (!canvas.source || canvas.source->Empty() || !canvas.imageSurface || canvas.imageSurface->Empty())
    return;
  core::LayerBitmap& dst = *canvas.source;
  const core::LayerBitmap& src = *canvas.imageSurface;
  const int w = dst.width, h = dst.height;
  const int i = ImageFrameIndex(layer.PrimFrames, frame, frameCount);
  const int64_t ox = layer.PrimAlign == kAlignHorizontal ? int64_t{w} * i : 0;
  const int64_t oy = layer.PrimAlign == kAlignHorizontal ? 0 : int64_t{h} * i;

  // The block copy, clipped to the picture (a picture narrower than the frame grid leaves
  // the rest of the canvas as RenderPrimitive cleared it).
  const int64_t copyW = std::clamp<int64_t>(src.width - ox, 0, w);
  const int64_t copyH = std::clamp<int64_t>(src.height - oy, 0, h);
  for (int64_t y = 0; y < copyH; ++y)
    std::memcpy(dst.Row(static_cast<int>(y)), src.Row(static_cast<int>(oy + y)) + ox,
                static_cast<size_t>(copyW) * 4);

  uint32_t* px = dst.pixels.data();
  const size_t n = dst.pixels.size();
  if (layer.Transparent == kTransparentOpaque) {
    for (size_t j = 0; j < n; ++j) px[j] |= 0xFF000000u;
  } else if (layer.Transparent == kTransparentFirstPixel) {
    const uint32_t key = px[0] & 0xFFFFFFu;
    if (layer.IntelliAlpha > 0) {
      const int step = IntelliAlphaStep(layer.IntelliAlpha);
      for (size_t j = 0; j < n; ++j) px[j] = UnblendKey(key, px[j], step);
    } else {
      for (size_t j = 0; j < n; ++j) {
        const uint32_t rgb = px[j] & 0xFFFFFFu;
        px[j] = rgb == key ? key : (0xFF000000u | rgb);
      }
    }
  }
}

}  // namespace render
