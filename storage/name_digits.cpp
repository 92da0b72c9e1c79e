#include "storage/name_digits.h"

#include <algorithm>

namespace storage {

NameDigits FindNameDigits(const QString& path, bool backslashSeparates) {
  qsizetype slash = path.lastIndexOf(u'/');
  if (backslashSeparates) slash = std::max(slash, path.lastIndexOf(u'\\'));
  const qsizetype nameStart = slash + 1;
  NameDigits d;
  d.extension = path.lastIndexOf(u'.');
  if (d.extension < nameStart) d.extension = path.size();
  d.start = d.extension;
  while (d.start > nameStart && path[d.start - 1] >= u'0' && path[d.start - 1] <= u'9') --d.start;
  return d;
}

QString AddToDigits(QString digits, int64_t n) {
  qsizetype i = digits.size() - 1;
  int64_t carry = n;
  while (carry > 0) {
    if (i < 0) {
      digits.prepend(QChar(u'0'));
      i = 0;
    }
    const int64_t sum = (digits[i].unicode() - u'0') + carry;
    digits[i] = QChar(static_cast<char16_t>(u'0' + sum % 10));
    carry = sum / 10;
    --i;
  }
  return digits;
}

}  // namespace storage
