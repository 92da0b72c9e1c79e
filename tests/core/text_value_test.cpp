// Cleaning text values: what becomes a blank, what is removed, what is kept.
#include "core/text_value.h"

#include <gtest/gtest.h>

namespace core {
namespace {

TEST(TextValueTest, ControlCharactersBecomeBlanksOrGo) {
  const QString nul(QChar(0));
  struct Case {
    QString in;
    QString out;
  };
  const Case cases[] = {
      {"Line1\nZoom1=5\n[Layer9]\nName=x", "Line1 Zoom1=5 [Layer9] Name=x"},
      {"a\r\nb", "a b"},                         // one line break, one blank
      {"a\n\rb", "a  b"},                        // two line breaks
      {"a\rb\r", "a b "},                        // a lone CR, also at the end
      {"a\tb\vc\fd", "a b c d"},                 // the other separators
      {QString::fromUtf16(u"a\u0085b"), "a b"},  // next line
      {"a" + nul + "b\x01\x1b[0mc\x1f", "ab[0mc"},
      {QString::fromUtf16(u"a\u007fb\u0080c\u009fd"), "abcd"},
      {"\n", " "},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CleanTextValue(c.in), c.out) << c.in.toStdString();
}

TEST(TextValueTest, EveryScriptIsKeptAsItIs) {
  // Latin-1 letters just above the C1 range, right-to-left text, a non-BMP emoji (a
  // surrogate pair), a no-break space and a line separator, which is not a control.
  const QString text = QString::fromUtf16(u"Größe Ω 日本 مرحبا नमस्ते 😀 \u00a0\u00ff\u2028");
  EXPECT_EQ(CleanTextValue(text), text);
}

}  // namespace
}  // namespace core
