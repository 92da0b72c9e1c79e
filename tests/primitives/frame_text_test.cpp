#include "render/primitives/frame_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace render {
namespace {

QString Q(const char* s) {
  return QString::fromUtf8(s);
}

// Every frame of a text over a frame count.
std::vector<QString> AllFrames(const QString& text, int frameCount) {
  std::vector<QString> out;
  for (int f = 0; f < std::max(frameCount, 1); ++f) out.push_back(FrameText(text, f, frameCount));
  return out;
}

struct FramesCase {
  const char* text;
  int frameCount;
  std::vector<const char*> expected;  // one string per frame
};

TEST(FrameText, ExpandsItemsAndSequencesOverTheFrames) {
  const std::vector<FramesCase> cases = {
      {"Low,Mid,High", 3, {"Low", "Mid", "High"}},
      {"Low,Mid,High", 5, {"Low", "Low", "Mid", "High", "High"}},
      {"Vol (0:10)dB",
       11,
       {"Vol 0dB", "Vol 1dB", "Vol 2dB", "Vol 3dB", "Vol 4dB", "Vol 5dB", "Vol 6dB", "Vol 7dB", "Vol 8dB",
        "Vol 9dB", "Vol 10dB"}},
      {"(0:10:2.5:%.1f)", 5, {"0.0", "2.5", "5.0", "7.5", "10.0"}},
      {"(10:0:5)", 3, {"10", "5", "0"}},
      {"(0:4:1:%d:x*x)", 5, {"0", "1", "4", "9", "16"}},
      {"(0:2:1:%d:x + 1)", 3, {"0", "1", "2"}},
      {"(65:67:%c)", 3, {"A", "B", "C"}},
      {"(1:3:%%)", 3, {"%", "%", "%"}},
      {"(0:10:0)", 2, {"(0:10:0)", "(0:10:0)"}},
      {"(abc)", 2, {"(abc)", "(abc)"}},
      {"(0:10:-1)", 3, {"-1", "-1", "-1"}},
      {"(0:10:%03d)", 2, {"000", "010"}},
      {"(0:1)(0:1)", 3, {"0(0:1)", "1(0:1)", ""}},
      // A comma inside a sequence's expression does not split the item.
      {"(0:2:1:%d:pow(x,2)),end", 4, {"0", "1", "4", "end"}},
      // An invalid "(" is copied and the scan goes on inside it.
      {"((0:2))", 3, {"(0)", "(1)", "(2)"}},
      {"a, (0:1) ,b", 4, {"a", " 0 ", " 1 ", "b"}},
      {"A,B", 1, {"A"}},
      {"A,B", 0, {"A"}},
      {"", 3, {"", "", ""}},
      {"x,", 2, {"x", ""}},
  };
  for (const auto& c : cases) {
    std::vector<QString> expected;
    for (const char* e : c.expected) expected.push_back(Q(e));
    EXPECT_EQ(AllFrames(Q(c.text), c.frameCount), expected) << c.text << " over " << c.frameCount;
  }
}

TEST(FrameText, SpreadsNinetyNineValuesOverNinetyNineFrames) {
  const QString text = Q("(1:99)");
  EXPECT_EQ(FrameTextItemCount(text), 99);
  const std::vector<std::pair<int, const char*>> cases = {
      {0, "1"}, {1, "2"}, {49, "50"}, {97, "98"}, {98, "99"}};
  for (const auto& [frame, expected] : cases) EXPECT_EQ(FrameText(text, frame, 99), Q(expected)) << frame;
}

TEST(FrameText, ItemCountAddsCommasAndEverySequence) {
  const std::vector<std::pair<const char*, int>> cases = {
      {"", 1},
      {"a,b,c", 3},
      {"(0:1)(0:1)", 3},
      {"(0:3:1:%d:pow(x,2))", 4},
      {"(5:5)", 1},
      {"(0:10:0),a", 2},
      {"(0:2),(0:2)", 6},
      {"(0:2000000000)", 2000000001},
      {"(0:2000000000),(0:2000000000)", std::numeric_limits<int32_t>::max()},
  };
  for (const auto& [text, n] : cases) EXPECT_EQ(FrameTextItemCount(Q(text)), n) << text;
}

TEST(FrameText, SequenceParserFillsFieldsOrLeavesPositionAlone) {
  const QString text = Q("ab(1:5:2:%x:x+1)cd");
  qsizetype pos = 2;
  FrameSequence seq;
  EXPECT_EQ(ParseFrameSequence(text, pos, seq), 2);
  EXPECT_EQ(pos, 15);
  EXPECT_EQ(seq.start, 1.0);
  EXPECT_EQ(seq.stop, 5.0);
  EXPECT_EQ(seq.step, 2.0);
  EXPECT_EQ(seq.format, u"%x");
  EXPECT_EQ(seq.expression, u"x+1");

  const QString nested = Q("(0:3:1:%d:pow(x,2))");
  pos = 0;
  ASSERT_EQ(ParseFrameSequence(nested, pos, seq), 3);
  EXPECT_EQ(seq.expression, u"pow(x,2)");
  EXPECT_EQ(pos, nested.size() - 1);

  const QString spaced = Q("( - 2 : .5 :.25)");
  pos = 0;
  ASSERT_EQ(ParseFrameSequence(spaced, pos, seq), 10);
  EXPECT_EQ(seq.start, -2.0);
  EXPECT_EQ(seq.stop, 0.5);
  EXPECT_EQ(seq.step, 0.25);
  EXPECT_EQ(seq.format, u"%d");

  for (const char* bad : {"(0:10:0)", "(5:5:0)", "(abc)", "(0:10", "(1:2:1:%d:x:y)", "(0:9999999999)", "(",
                          "(1;2)", "(+1:2)", "(1e3:2)", "(0:10:.)"}) {
    const QString t = Q(bad);
    qsizetype p = 0;
    EXPECT_EQ(ParseFrameSequence(t, p, seq), -1) << bad;
    EXPECT_EQ(p, 0) << bad;
  }
}

TEST(FrameText, EvaluatesExpressions) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* expr;
    double x;
    double expected;
  };
  const std::vector<Case> cases = {
      {"x*x", 3, 9},
      {"1 + x", 2, 3},
      {"x + 1", 2, 2},
      {"2 * x", 4, 8},
      {"2+3*4", 0, 14},
      {"(2+3)*4", 0, 20},
      {"10-2-3", 0, 5},
      {"8/2/2", 0, 2},
      {"-x", 3, -3},
      {"--x", 3, 3},
      {"+-x", 3, -3},
      {"pow(2,10)", 0, 1024},
      {"pow(x,2", 5, 25},
      {"pow(7)", 0, 1},
      {"sqrt(16)", 0, 4},
      {"exp(0)", 0, 1},
      {"log(1)", 0, 0},
      {"log10(1000)", 0, 3},
      {"log10(100)+1", 0, 3},
      {"1/0", 0, inf},
      {"-1/0", 0, -inf},
      {"y", 5, 0},
      {"X", 5, 0},
      {"", 5, 0},
      {" 5", 0, 5},
      {"2*(x", 4, 8},
      {"1.5*2", 0, 3},
      {"x*x*x-x", 2, 6},
      {"Pow(2,3)", 0, 0},
      {"3 x", 1, 3},
  };
  for (const auto& c : cases) EXPECT_EQ(EvaluateFrameExpression(Q(c.expr), c.x), c.expected) << c.expr;
  EXPECT_TRUE(std::isnan(EvaluateFrameExpression(u"log(-1)", 0)));
  EXPECT_TRUE(std::isnan(EvaluateFrameExpression(u"0/0", 0)));
}

TEST(FrameText, FormatsValuesWithOurOwnConversions) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* format;
    double r;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"%d", 3.9, "3"},
      {"%d", -3.9, "-3"},
      {"%+d", 5, "+5"},
      {"%5d", 42, "   42"},
      {"%-5d|", 42, "42   |"},
      {"%05d", -42, "-0042"},
      {"%-05d|", 7, "7    |"},
      {"%.3d", 7, "007"},
      {"%6.3d", -7, "  -007"},
      {"%.0d", 0, ""},
      {"%x", 255, "ff"},
      {"%X", 255, "FF"},
      {"%x", -1, "ffffffff"},
      {"%04x", 10, "000a"},
      {"%f", 1.5, "1.500000"},
      {"%.0f", 2.5, "2"},
      {"%08.3f", -3.14159, "-003.142"},
      {"%+.2f", 0.125, "+0.12"},
      {"%-7.1f|", 2.25, "2.2    |"},
      {"%c%c", 66, "BB"},
      {"%3c", 65, "  A"},
      {"%c", 0, ""},
      {"%c", -5, ""},
      {"%c", 0xD800, ""},
      {"%q", 1, "q"},
      {"100%%", 1, "100%"},
      {"%n%s%p", 1, "nsp"},
      {"%+-5d", 1, "-5d"},
      {"%5", 1, ""},
      {"V=%d dB", 12, "V=12 dB"},
      {"", 12, ""},
      // Non-finite and out-of-range values under integer conversions.
      {"%d", nan, "nan"},
      {"%5d", inf, "  inf"},
      {"%d", -inf, "-inf"},
      {"%+X", inf, "+INF"},
      {"%c|", nan, "|"},
      {"%f", nan, "nan"},
      {"%06f", -inf, "  -inf"},
      {"%d", 1e12, "2147483647"},
      {"%d", -1e12, "-2147483648"},
  };
  for (const auto& c : cases) {
    QString out = Q("pre");
    const int n = FormatFrameValue(Q(c.format), c.r, out);
    EXPECT_EQ(out, Q("pre") + Q(c.expected)) << c.format;
    EXPECT_EQ(n, out.size() - 3) << c.format;
  }
  QString emoji;
  FormatFrameValue(u"%c", 0x1F600, emoji);
  EXPECT_EQ(emoji, QString::fromUcs4(U"\U0001F600", 1));
}

TEST(FrameText, HostileFormatsStayBounded) {
  QString out;
  FormatFrameValue(u"%999999999999d", 1, out);
  EXPECT_EQ(out, QString(kFrameFormatFieldLimit - 1, u' ') + u'1');
  out.clear();
  FormatFrameValue(u"%.99999999f", 1, out);
  EXPECT_EQ(out.size(), 2 + kFrameFormatFieldLimit);
  EXPECT_TRUE(out.startsWith(u"1.000"));
  out.clear();
  FormatFrameValue(u"%.256f", -1.7976931348623157e308, out);
  EXPECT_EQ(out.size(), 1 + 309 + 1 + 256);
  // A long format of wide conversions is cut at the output limit.
  out.clear();
  const QString many = Q("%256d").repeated(1000);
  EXPECT_EQ(FormatFrameValue(many, 1, out), kFrameFormatOutputLimit);
}

TEST(FrameText, HostileTextsStayBoundedAndFast) {
  // Deep nesting in an expression: no stack overflow, a defined value.
  const QString deep = QString(100000, u'(') + Q("1") + QString(100000, u')');
  const double d = EvaluateFrameExpression(deep, 0);
  EXPECT_EQ(d, EvaluateFrameExpression(deep, 0));
  EXPECT_FALSE(std::isnan(d));
  EXPECT_TRUE(std::isfinite(EvaluateFrameExpression(QString(100000, u'-') + Q("1"), 0)));
  EXPECT_EQ(EvaluateFrameExpression(QString(90, u'(') + Q("x") + QString(90, u')'), 7), 7.0);
  EXPECT_EQ(EvaluateFrameExpression(Q("pow(").repeated(50000), 2), 1.0);

  // Deep nesting inside a sequence's expression: the group still expands.
  const QString nestedSeq = Q("(0:1:1:%d:") + QString(5000, u'(') + Q("x") + QString(5000, u')') + Q(")");
  EXPECT_EQ(FrameText(nestedSeq, 1, 2), Q("0"));

  // Text beyond the limit is cut before parsing: the comma past the limit does not count.
  const QString longText = QString(kFrameTextLimit, u'a') + Q(",B");
  EXPECT_EQ(FrameText(longText, 1, 2), QString(kFrameTextLimit, u'a'));
  // A cut never leaves half a surrogate pair.
  const QString pairAtCut = QString(kFrameTextLimit - 1, u'a') + QString::fromUcs4(U"\U0001F600", 1);
  EXPECT_EQ(FrameText(pairAtCut, 0, 1).size(), kFrameTextLimit - 1);

  // Huge sequences are skipped per item, not per value.
  // N = 2000000012; the last frame is value 2000000000 of the second item, whose doubled
  // value saturates under %d.
  const QString huge = Q("(0:10),(0:2000000000:1:%d:x*2)");
  EXPECT_EQ(FrameText(huge, 1, 2), Q("2147483647"));
  EXPECT_EQ(FrameText(huge, 1, 3), Q("1999999990"));

  // Unterminated groups and printf conversions that take pointers are plain text.
  EXPECT_EQ(FrameText(Q("(0:5"), 1, 2), Q("(0:5"));
  EXPECT_EQ(FrameText(Q("(0:1:%s%n%p)"), 0, 2), Q("snp"));
  EXPECT_EQ(FrameText(QString(kFrameTextLimit, u'('), 0, 2), QString(kFrameTextLimit, u'('));
  EXPECT_EQ(FrameText(Q("A,B"), -7, 3), Q("A"));
  EXPECT_EQ(FrameText(Q("A,B"), std::numeric_limits<int>::max(), 3), Q("B"));
}

}  // namespace
}  // namespace render
