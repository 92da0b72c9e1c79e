#include "plugins/client/editor_requests.h"

#include <gtest/gtest.h>

#include <limits>

namespace client {
namespace {

TEST(EditorRequests, KeysAndPrintedValues) {
  EXPECT_EQ(ValueKey(0, "OutputSizeX"), "Prefs.OutputSizeX");
  EXPECT_EQ(ValueKey(12, "Zoom1"), "Layer12.Zoom1");

  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {128.0f, "128.000000"},
      {-30.0f, "-30.000000"},
      {0.1f, "0.100000"},
      {1.0f / 3.0f, "0.333333"},
      {2.5e-7f, "0.000000"},
      {-0.0f, "-0.000000"},
      {12.3450002f, "12.345000"},
      {16777217.0f, "16777216.000000"},  // a float already: printing adds nothing
      {3.4028235e38f, "340282346638528859811704183484516925440.000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatValue(c.value), c.text) << c.value;
}

TEST(EditorRequests, RepliesReadAsNumbers) {
  struct Case {
    const char* reply;
    float value;
  } cases[] = {
      {"100.00", 100.0f},
      {"-12", -12.0f},
      {"  +7.5", 7.5f},
      {"\t-0.25x", -0.25f},
      {".5", 0.5f},
      {"1e2", 100.0f},
      {"12.3456789", 12.3456789f},
      {"Radius", 0.0f},
      {"Pivarel - [h_slider.pvrl]*", 0.0f},
      {"", 0.0f},
      {"-", 0.0f},
      {"- 5", 0.0f},
      {"inf", 0.0f},
      {"nan", 0.0f},
      {"1e999", 0.0f},
      {"1e39", 0.0f},  // beyond float
  };
  for (const Case& c : cases) EXPECT_EQ(ReadReplyNumber(c.reply), c.value) << '"' << c.reply << '"';
}

TEST(EditorRequests, Truncation) {
  struct Case {
    float value;
    int result;
  } cases[] = {
      {3.9f, 3},
      {-3.9f, -3},
      {0.0f, 0},
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {3e9f, std::numeric_limits<int>::max()},
      {-3e9f, std::numeric_limits<int>::min()},
  };
  for (const Case& c : cases) EXPECT_EQ(TruncateToInt(c.value), c.result) << c.value;
}

}  // namespace
}  // namespace client
