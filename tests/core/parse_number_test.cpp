#include "core/parse_number.h"

#include <gtest/gtest.h>

namespace core {
namespace {

// The reference: the same accumulation written out in 32-bit float.
float Accumulate(const char* digits, const char* fraction) {
  float v = 0.0f;
  for (const char* p = digits; *p; ++p) v = v * 10.0f + static_cast<float>(*p - '0');
  float w = 1.0f;
  for (const char* p = fraction; *p; ++p) {
    w = w * 0.1f;
    v = v + static_cast<float>(*p - '0') * w;
  }
  return v;
}

TEST(ParseNumberTest, Forms) {
  struct Case {
    const char16_t* text;
    double value;
    qsizetype stop;
  };
  const Case cases[] = {
      {u"42", 42.0, 2},    {u"  \t-7", -7.0, 5}, {u"- 3", -3.0, 3},  // blanks after the sign are skipped too
      {u"12.5x", 12.5, 4}, {u"+5", 0.0, 0},                          // no "+"
      {u"1e3", 1.0, 1},                                              // no exponent
      {u"", 0.0, 0},       {u"abc", 0.0, 0},     {u".5", 0.5, 2},   {u"-", 0.0, 1}, {u"7.", 7.0, 2},
  };
  for (const Case& c : cases) {
    qsizetype stop = -1;
    EXPECT_EQ(ParseNumber(QStringView(c.text), &stop), c.value) << QString::fromUtf16(c.text).toStdString();
    EXPECT_EQ(stop, c.stop) << QString::fromUtf16(c.text).toStdString();
  }
}

TEST(ParseNumberTest, AccumulatesInSinglePrecision) {
  EXPECT_EQ(ParseNumber(u"12.345"), static_cast<double>(Accumulate("12", "345")));
  EXPECT_EQ(ParseNumber(u"-0.1"), -static_cast<double>(Accumulate("0", "1")));
  EXPECT_NE(ParseNumber(u"0.1"), 0.1) << "a double parser would give exactly 0.1";
  EXPECT_EQ(ParseNumber(u"123456789"), static_cast<double>(Accumulate("123456789", "")));
}

TEST(ParseNumberTest, IntConversionTruncatesAndSaturates) {
  EXPECT_EQ(ParseNumberToInt(u"-3.9"), -3);
  EXPECT_EQ(ParseNumberToInt(u"3.9"), 3);
  EXPECT_EQ(ParseNumberToInt(u"99999999999999"), INT32_MAX);
  EXPECT_EQ(ParseNumberToInt(u"-99999999999999"), INT32_MIN);
  EXPECT_EQ(ParseNumberToInt(QString(400, '9')), INT32_MAX) << "float overflow to infinity";
}

}  // namespace
}  // namespace core
