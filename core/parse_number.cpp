#include "core/parse_number.h"

#include <cmath>
#include <limits>

#include "core/blank_code.h"

namespace core {

namespace {
bool IsBlank(char16_t c) {
  return IsBlankCode(c);
}
bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}
}  // namespace

double ParseNumber(QStringView text, qsizetype* stop) {
  const qsizetype n = text.size();
  qsizetype i = 0;
  auto at = [&](qsizetype k) -> char16_t { return k < n ? text[k].unicode() : u'\0'; };
  while (IsBlank(at(i))) ++i;
  bool negative = false;
  if (at(i) == u'-') {
    negative = true;
    ++i;
    while (IsBlank(at(i))) ++i;
  }
  float v = 0.0f;
  while (IsDigit(at(i))) {
    v = v * 10.0f + static_cast<float>(at(i) - u'0');
    ++i;
  }
  if (at(i) == u'.') {
    ++i;
    float w = 1.0f;
    while (IsDigit(at(i))) {
      w = w * 0.1f;
      v = v + static_cast<float>(at(i) - u'0') * w;
      ++i;
    }
  }
  if (negative) v = -v;
  if (stop) *stop = i;
  return static_cast<double>(v);
}

int32_t ParseNumberToInt(QStringView text) {
  const double v = std::trunc(ParseNumber(text));
  if (v >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  if (v <= static_cast<double>(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

}  // namespace core
