#pragma once
// Small documents and skin files built in memory for the preview tests.
#include <QByteArray>
#include <QImage>
#include <QString>

#include "support/encoded_bytes.h"

namespace fixtures {

using test_support::Utf16;

inline QByteArray Png(int w, int h, QColor colour) {
  return test_support::SolidPng(w, h, colour.rgba());
}

inline void PutLe32(QByteArray& b, int at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// "PV", V, the pictures with the first one's signature replaced, then some text.
inline QByteArray Document(const QList<QByteArray>& pngs, const QByteArray& text = "[Pal]\n") {
  QByteArray doc;
  for (const QByteArray& p : pngs) doc.append(p);
  const uint32_t v = static_cast<uint32_t>(doc.size());
  doc[0] = 'P';
  doc[1] = 'V';
  PutLe32(doc, 2, v);
  doc.append(text);
  return doc;
}

// Encodes bytes as one skin value: plain units, one byte each.
inline QString PlainSkinValue(const QByteArray& bytes) {
  QString s;
  for (char c : bytes) s.append(QChar(static_cast<char16_t>(0x100 | static_cast<uint8_t>(c))));
  return s;
}

// A skin file "\xFEFF\r\n[Skin]\r\n" + body lines (each ended with "\r\n").
inline QByteArray Skin(const QStringList& lines) {
  QString text = QString(QChar(0xFEFF)) + "\r\n[Skin]\r\n";
  for (const QString& l : lines) text += l + "\r\n";
  return Utf16(text);
}

// Splits bytes into T0, T1, ... lines of at most 200 bytes.
inline QStringList ThumbnailSection(const QByteArray& image) {
  QStringList lines{"[Thumbnail]"};
  for (int i = 0, k = 0; i < image.size(); i += 200, ++k) {
    lines << QString("T%1=").arg(k) + PlainSkinValue(image.mid(i, 200));
  }
  return lines;
}

}  // namespace fixtures
