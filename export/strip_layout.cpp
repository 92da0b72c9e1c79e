#include "export/strip_layout.h"

#include <limits>

namespace exports {

StripLayout StripLayout::Grid(int32_t w, int32_t h, int32_t frames, int32_t columns) {
  if (columns > frames) columns = frames;
  return {w, h, frames, columns};
}

bool StripLayout::Valid() const {
  if (frame_width <= 0 || frame_height <= 0 || frames <= 0 || columns <= 0) return false;
  const int64_t used_columns = columns < frames ? columns : frames;
  const int64_t rows = (static_cast<int64_t>(frames) + columns - 1) / columns;
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  return used_columns * frame_width <= kMax && rows * frame_height <= kMax;
}

int32_t StripLayout::Rows() const {
  return columns > 0 ? (frames + columns - 1) / columns : 0;
}

int32_t StripLayout::Width() const {
  return (columns < frames ? columns : frames) * frame_width;
}

int32_t StripLayout::Height() const {
  return Rows() * frame_height;
}

int32_t StripLayout::FrameX(int32_t j) const {
  return (j % columns) * frame_width;
}

int32_t StripLayout::FrameY(int32_t j) const {
  return (j / columns) * frame_height;
}

namespace {

// Adds n to a string of decimal digits, keeping its width and growing it on carry.
QString AddToDigits(QString digits, int64_t n) {
  int i = static_cast<int>(digits.size()) - 1;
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

}  // namespace

QString FrameFileName(const QString& path, int32_t j) {
  if (j <= 0) return path;
  const qsizetype name_start = path.lastIndexOf(u'/') + 1;
  qsizetype dot = path.lastIndexOf(u'.');
  if (dot < name_start) dot = path.size();
  qsizetype digits_start = dot;
  auto is_digit = [&](qsizetype i) { return path[i] >= u'0' && path[i] <= u'9'; };
  while (digits_start > name_start && is_digit(digits_start - 1)) --digits_start;
  const QString head = path.left(digits_start);
  const QString tail = path.mid(dot);
  if (digits_start == dot) return head + QString::number(j) + tail;
  return head + AddToDigits(path.mid(digits_start, dot - digits_start), j) + tail;
}

}  // namespace exports
