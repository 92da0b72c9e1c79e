#include "storage/file_name_bytes.h"

#include "storage/utf8_sequence.h"

namespace storage {

namespace {

constexpr char16_t kCarriedFirst = 0xDC80;
constexpr char16_t kCarriedLast = 0xDCFF;

bool IsCarried(QChar c) {
  return c.unicode() >= kCarriedFirst && c.unicode() <= kCarriedLast;
}

}  // namespace

QString DecodeFileName(const QByteArray& bytes) {
  QString out;
  qsizetype run = 0;  // start of the valid UTF-8 not yet decoded
  qsizetype i = 0;
  while (i < bytes.size()) {
    const qsizetype n = Utf8SequenceAt(bytes, i);
    if (n > 0) {
      i += n;
      continue;
    }
    out += QString::fromUtf8(bytes.constData() + run, i - run);
    out += QChar(char16_t(0xDC00 + static_cast<unsigned char>(bytes[i])));
    run = ++i;
  }
  out += QString::fromUtf8(bytes.constData() + run, i - run);
  return out;
}

QByteArray EncodeFileName(const QString& name) {
  if (!CarriesRawBytes(name)) return name.toUtf8();
  QByteArray out;
  qsizetype run = 0;
  for (qsizetype i = 0; i < name.size(); ++i) {
    if (!IsCarried(name[i])) continue;
    out += QStringView(name).mid(run, i - run).toUtf8();
    out += static_cast<char>(name[i].unicode() - 0xDC00);
    run = i + 1;
  }
  out += QStringView(name).mid(run).toUtf8();
  return out;
}

bool CarriesRawBytes(const QString& name) {
  for (QChar c : name)
    if (IsCarried(c)) return true;
  return false;
}

bool LostBytesInDecoding(const QString& name) {
  return name.contains(QChar(QChar::ReplacementCharacter));
}

QString DisplayFileName(const QString& name) {
  if (!CarriesRawBytes(name)) return name;
  QString out;
  for (QChar c : name) {
    if (IsCarried(c)) {
      out += QStringLiteral("\\x%1").arg(c.unicode() - 0xDC00, 2, 16, QLatin1Char('0'));
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace storage
