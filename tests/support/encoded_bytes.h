#pragma once
// Bytes that several test programs build the same way: UTF-16 text as files hold it, and
// pictures encoded in memory.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QString>

namespace test_support {

// The text as UTF-16 little-endian code units, without a byte-order mark.
inline QByteArray Utf16(const QString& s) {
  QByteArray b;
  b.reserve(s.size() * 2);
  for (QChar c : s) {
    b.append(static_cast<char>(c.unicode() & 0xFF));
    b.append(static_cast<char>(c.unicode() >> 8));
  }
  return b;
}

// The picture encoded in memory by Qt's writer (PNG unless another format is named).
inline QByteArray Encode(const QImage& image, const char* format = "PNG") {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

// A w x h PNG of one colour.
inline QByteArray SolidPng(int w, int h, QRgb colour) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(colour);
  return Encode(image);
}

}  // namespace test_support
