#include "storage/float_text.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/parse_number.h"

namespace {

float Read(const QString& text) {
  return static_cast<float>(core::ParseNumber(text));
}

bool Same(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(FormatFloat, TextsThatReadBackKeepTheirValue) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {45.0f, "45.000000"}, {-140.0f, "-140.000000"},         {0.1f, "0.100000"},  {0.0f, "0.000000"},
      {-0.0f, "-0.000000"}, {16777217.0f, "16777216.000000"}, {1e-9f, "0.000000"},  // no six-decimal text
                                                                                    // reads back as it: the
                                                                                    // text of 0
  };
  for (const auto& c : cases) EXPECT_EQ(storage::FormatFloat(c.value), c.text) << c.value;
}

TEST(FormatFloat, SavedValuesDoNotDriftFromSaveToSave) {
  // -28.284271 reads as a float whose nearest text is -28.284273, which reads as another.
  const float read = Read("-28.284271");
  EXPECT_EQ(storage::NearestFloatText(read), "-28.284273");
  EXPECT_FALSE(Same(Read(storage::NearestFloatText(read)), read));
  const QString written = storage::FormatFloat(read);
  EXPECT_TRUE(Same(Read(written), read)) << written.toStdString();
  EXPECT_LE(std::fabs(Read(written) - read), 2e-6f);
}

TEST(FormatFloat, ReadingWhatWasWrittenGivesTheSameText) {
  // Random bit patterns cover every magnitude; random decimals the values designs hold.
  QRandomGenerator rng(22);
  for (int i = 0; i < 50000; ++i) {
    float v;
    if (i % 2 == 0) {
      const uint32_t bits = rng.generate();
      std::memcpy(&v, &bits, sizeof v);
      if (!std::isfinite(v)) continue;
    } else {
      v = static_cast<float>(rng.bounded(-20000.0) * (rng.bounded(2) ? 1.0 : 0.001));
    }
    const QString text = storage::FormatFloat(v);
    const float back = Read(text);
    ASSERT_EQ(storage::FormatFloat(back), text) << std::hexfloat << v;
    // When the nearest text reads back, it is the text written.
    if (Same(Read(storage::NearestFloatText(v)), v)) {
      ASSERT_EQ(text, storage::NearestFloatText(v));
    }
  }
}

TEST(FormatFloat, InfinityAndNanReadBackAsWritten) {
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(Read(storage::FormatFloat(inf)), inf);
  EXPECT_EQ(Read(storage::FormatFloat(-inf)), -inf);
  EXPECT_EQ(storage::FormatFloat(std::numeric_limits<float>::quiet_NaN()), "0.000000");
  // The largest floats: their digits may overflow while they accumulate.
  for (float v : {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()}) {
    const QString text = storage::FormatFloat(v);
    EXPECT_EQ(storage::FormatFloat(Read(text)), text);
  }
}

}  // namespace
