// The row samplers of the resample pass, in every form this machine runs, against the
// per-pixel samplers: random sources (flat areas, soft and hard edges, transparent holes)
// under turned, shrunken, enlarged and shifted transforms that reach past every edge, and
// transforms that are not finite.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "effects/kernel_forms.h"
#include "render/effects/kernel_table.h"
#include "render/effects/sample_rows.h"
#include "render/effects/sampling.h"

namespace render {
namespace {

std::vector<uint32_t> RandomSource(std::mt19937& rng, int32_t w, int32_t h) {
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  const uint32_t flat = 0xFF000000u | static_cast<uint32_t>(rng() & 0xFFFFFFu);
  for (uint32_t& p : px) {
    switch (rng() % 5) {
      case 0:
        p = 0;
        break;  // transparent
      case 1:
        p = static_cast<uint32_t>(rng()) & 0x00FFFFFFu;
        break;  // transparent, coloured
      case 2:
        p = static_cast<uint32_t>(rng());
        break;  // any alpha
      default:
        p = flat;
        break;  // a flat area
    }
  }
  return px;
}

Matrix3 RandomTransform(std::mt19937& rng, int32_t sw, int32_t sh) {
  std::uniform_real_distribution<double> angle(-3.2, 3.2), scale(0.05, 4.0), shift(-30.0, 30.0);
  Matrix3 m;
  m.ScaleAbout(scale(rng), scale(rng), sw * 0.5, sh * 0.5);
  m.RotateAbout(rng() % 4 == 0 ? 0.0 : angle(rng), sw * 0.37, sh * 0.61);
  m.Translate(shift(rng), shift(rng));
  return m;
}

// Alphas equal, and colours wherever the alpha is not 0.
void ExpectSameSample(uint32_t got, uint32_t want, const char* form, int32_t x, int32_t y, uint32_t seed) {
  if ((want >> 24) == 0)
    ASSERT_EQ(got >> 24, 0u) << form << " seed " << seed << " at " << x << ", " << y;
  else
    ASSERT_EQ(got, want) << form << " seed " << seed << " at " << x << ", " << y;
}

TEST(SampleRows, BilinearRowsGiveTheSamplesOfSampleBilinearAt) {
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    std::mt19937 rng(seed);
    const int32_t sw = 1 + static_cast<int32_t>(rng() % 40), sh = 1 + static_cast<int32_t>(rng() % 30);
    const std::vector<uint32_t> px = RandomSource(rng, sw, sh);
    const SourceView src{px.data(), sw, sh};
    Matrix3 m = RandomTransform(rng, sw, sh);
    if (seed % 50 == 0) m.m[seed % 100 == 0 ? 0 : 5] = std::numeric_limits<double>::quiet_NaN();
    if (seed % 75 == 0) m.m[2] = std::numeric_limits<double>::infinity();
    const uint32_t edge = EdgeColor(src);
    const int32_t w = 1 + static_cast<int32_t>(rng() % 37), h = 1 + static_cast<int32_t>(rng() % 9);
    std::vector<uint32_t> row(static_cast<size_t>(w));
    for (const KernelTable* form : KernelForms())
      for (int32_t y = 0; y < h; ++y) {
        const int32_t x0 = static_cast<int32_t>(rng() % 3);
        form->bilinearRow(src, m, y, x0, w, edge, row.data());
        for (int32_t x = x0; x < w; ++x) {
          double qx, qy;
          m.Apply(x + 0.5, y + 0.5, qx, qy);
          ExpectSameSample(row[static_cast<size_t>(x - x0)], SampleBilinearAt(src, qx, qy, edge), form->name,
                           x, y, seed);
        }
      }
  }
}

TEST(SampleRows, BoxRowsGiveTheSamplesOfSampleBox) {
  for (uint32_t seed = 1; seed <= 150; ++seed) {
    std::mt19937 rng(seed);
    const int32_t sw = 1 + static_cast<int32_t>(rng() % 90), sh = 1 + static_cast<int32_t>(rng() % 70);
    const std::vector<uint32_t> px = RandomSource(rng, sw, sh);
    const SourceView src{px.data(), sw, sh};
    const Matrix3 m = RandomTransform(rng, sw, sh);
    const int32_t r = 2 + static_cast<int32_t>(rng() % 40);  // every tap up to 10, then thinned
    const int32_t w = 1 + static_cast<int32_t>(rng() % 21), h = 1 + static_cast<int32_t>(rng() % 5);
    std::vector<uint32_t> row(static_cast<size_t>(w));
    for (const KernelTable* form : KernelForms())
      for (int32_t y = 0; y < h; ++y) {
        form->boxRow(src, m, y, 0, w, r, row.data());
        for (int32_t x = 0; x < w; ++x) {
          double qx, qy;
          m.Apply(x + 0.5, y + 0.5, qx, qy);
          ExpectSameSample(row[static_cast<size_t>(x)], SampleBox(src, qx, qy, r), form->name, x, y, seed);
        }
      }
  }
}

}  // namespace
}  // namespace render
