#include "render/effects/bilinear_fast.h"

#include <gtest/gtest.h>

#include <random>

namespace render {
namespace {

// Random neighbours of every kind (transparent with colour, opaque, translucent, rows
// that are transparent on one side or both) at random fractions and at 0: the fast form
// gives the scalar one's every bit.
TEST(SampleBilinearFast, EqualsSampleBilinear) {
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> fraction(0.0, 1.0);
  for (int i = 0; i < 2000000; ++i) {
    uint32_t p[4];
    for (uint32_t& v : p) {
      v = static_cast<uint32_t>(rng());
      const uint64_t kind = rng() % 6;
      if (kind == 0) v &= 0x00FFFFFFu;
      if (kind == 1) v |= 0xFF000000u;
    }
    const double fx = rng() % 16 == 0 ? 0.0 : fraction(rng);
    const double fy = rng() % 16 == 0 ? 0.0 : fraction(rng);
    ASSERT_EQ(SampleBilinearFast(p[0], p[1], p[2], p[3], fx, fy),
              SampleBilinear(p[0], p[1], p[2], p[3], fx, fy))
        << std::hex << p[0] << " " << p[1] << " " << p[2] << " " << p[3] << " at " << fx << ", " << fy;
  }
}

}  // namespace
}  // namespace render
