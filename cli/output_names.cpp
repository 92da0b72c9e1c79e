#include "cli/output_names.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace cli {

QString InsertBeforeExtension(const QString& path, const QString& suffix) {
  const qsizetype nameStart = path.lastIndexOf(u'/') + 1;
  qsizetype dot = path.lastIndexOf(u'.');
  if (dot < nameStart || dot == nameStart) dot = path.size();
  return path.left(dot) + suffix + path.mid(dot);
}

QString InsertBeforeFrameNumber(const QString& path, const QString& suffix) {
  // The digits are found where the frame names look for them: before the last "." of
  // the file name, or at its end.
  const qsizetype nameStart = path.lastIndexOf(u'/') + 1;
  qsizetype dot = path.lastIndexOf(u'.');
  if (dot < nameStart) dot = path.size();
  qsizetype digits = dot;
  while (digits > nameStart && path[digits - 1] >= u'0' && path[digits - 1] <= u'9') --digits;
  QString counter = path.mid(digits, dot - digits);
  const bool suffixEndsInDigit = !suffix.isEmpty() && suffix.back() >= u'0' && suffix.back() <= u'9';
  if (counter.isEmpty() && suffixEndsInDigit) counter = QStringLiteral("0");
  const QString separator = counter.isEmpty() ? QString() : QStringLiteral("_");
  return path.left(digits) + suffix + separator + counter + path.mid(dot);
}

QString DefaultOutputFor(const QString& designPath) {
  const QFileInfo info(designPath);
  const QString name = info.fileName();
  const qsizetype dot = name.lastIndexOf(u'.');
  const QString base = dot > 0 ? name.left(dot) : name;
  return QDir(info.path()).filePath(base + QStringLiteral(".png"));
}

QString ScaleSuffix(const QString& form, int scale) {
  static const QRegularExpression digits(QStringLiteral("\\d+"));
  const QRegularExpressionMatch m = digits.match(form);
  if (!m.hasMatch()) return form + QString::number(scale) + u'x';
  QString out = form;
  out.replace(m.capturedStart(), m.capturedLength(), QString::number(scale));
  return out;
}

QString StyleSuffix(const QString& name, int number) {
  if (name.trimmed().isEmpty()) return u'_' + QString::number(number);
  QString clean;
  for (QChar c : name.trimmed()) {
    const bool keep = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                      c == u'-' || c == u'_';
    clean += keep ? c : QChar(u'_');
  }
  return u'_' + clean;
}

QStringList StyleSuffixes(const QStringList& names) {
  QStringList out;
  for (qsizetype i = 0; i < names.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    QString suffix = StyleSuffix(names[i], number);
    while (out.contains(suffix, Qt::CaseInsensitive)) suffix += u'_' + QString::number(number);
    out.append(suffix);
  }
  return out;
}

bool SameFile(const QString& a, const QString& b) {
  const QFileInfo fa(a), fb(b);
  if (fa.exists() && fb.exists()) return fa.canonicalFilePath() == fb.canonicalFilePath();
  return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

}  // namespace cli
