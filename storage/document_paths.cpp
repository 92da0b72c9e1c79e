#include "storage/document_paths.h"

#include <QDir>
#include <QFileInfo>

namespace storage {

QString FileNamePart(const QString& path) {
  const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
  return path.mid(cut + 1);
}

bool IsParenthesised(const QString& value) {
  return value.size() >= 2 && value.startsWith(u'(') && value.endsWith(u')');
}

QString ParenthesisedName(const QString& value) {
  return IsParenthesised(value) ? value.mid(1, value.size() - 2) : QString();
}

QString SafeBaseName(const QString& name, const QString& fallback) {
  QString base;
  for (QChar c : FileNamePart(name)) {
    if (c.unicode() >= 0x20 && c.unicode() != 0x7F && c.category() != QChar::Other_Control) base.append(c);
  }
  if (base.size() > kSafeNameChars) base.truncate(kSafeNameChars);
  if (base.isEmpty() || base == QStringLiteral(".") || base == QStringLiteral("..")) return fallback;
  return base;
}

QString WorkingPictureName(const QString& parenthesised) {
  const QString inner = ParenthesisedName(parenthesised);
  return inner.isEmpty() ? QString() : SafeBaseName(inner, QStringLiteral("picture"));
}

QString ResolvePicturePath(const QString& value, const QString& documentPath, const QString& workFolder) {
  if (IsParenthesised(value)) {
    const QString name = WorkingPictureName(value);
    return name.isEmpty() ? QString() : workFolder + u'/' + name;
  }
  QString path = value;
  path.replace(u'\\', u'/');
  const bool drive = value.size() >= 3 && value[1] == u':' && (value[2] == u'\\' || value[2] == u'/');
  if (drive || QDir::isAbsolutePath(path)) return path;
  return QDir::cleanPath(QFileInfo(documentPath).absolutePath() + u'/' + path);
}

}  // namespace storage
