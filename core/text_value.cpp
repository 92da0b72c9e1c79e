#include "core/text_value.h"

namespace core {

namespace {

bool SeparatesWords(char16_t c) {
  return (c >= u'\t' && c <= u'\r') || c == 0x85;
}

}  // namespace

bool IsTextValueControl(char16_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

QString CleanTextValue(const QString& s) {
  qsizetype first = 0;
  while (first < s.size() && !IsTextValueControl(s[first].unicode())) ++first;
  if (first == s.size()) return s;
  QString out = s.left(first);
  out.reserve(s.size());
  for (qsizetype i = first; i < s.size(); ++i) {
    const char16_t c = s[i].unicode();
    if (!IsTextValueControl(c)) {
      out.append(QChar(c));
    } else if (SeparatesWords(c)) {
      out.append(u' ');
      if (c == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n') ++i;
    }
  }
  return out;
}

}  // namespace core
