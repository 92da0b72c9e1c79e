#include "export/strip_layout.h"

#include "storage/name_digits.h"

#include <limits>

namespace exports {

StripLayout StripLayout::Grid(int32_t w, int32_t h, int32_t frames, int32_t columns) {
  if (columns > frames) columns = frames;
  return {w, h, frames, columns};
}

bool StripLayout::Valid() const {
  if (frameWidth <= 0 || frameHeight <= 0 || frames <= 0 || columns <= 0) return false;
  const int64_t used_columns = columns < frames ? columns : frames;
  const int64_t rows = (static_cast<int64_t>(frames) + columns - 1) / columns;
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  return used_columns * frameWidth <= kMax && rows * frameHeight <= kMax;
}

int32_t StripLayout::Rows() const {
  return columns > 0 ? (frames + columns - 1) / columns : 0;
}

int32_t StripLayout::Width() const {
  return (columns < frames ? columns : frames) * frameWidth;
}

int32_t StripLayout::Height() const {
  return Rows() * frameHeight;
}

int32_t StripLayout::FrameX(int32_t j) const {
  return (j % columns) * frameWidth;
}

int32_t StripLayout::FrameY(int32_t j) const {
  return (j / columns) * frameHeight;
}

namespace {

// Adds n to a string of decimal digits, keeping its width and growing it on carry.

}  // namespace

QString FrameFileName(const QString& path, int32_t j) {
  if (j <= 0) return path;
  const storage::NameDigits d = storage::FindNameDigits(path);
  const QString head = path.left(d.start);
  const QString tail = path.mid(d.extension);
  if (d.start == d.extension) return head + QString::number(j) + tail;
  return head + storage::AddToDigits(path.mid(d.start, d.extension - d.start), j) + tail;
}

}  // namespace exports
