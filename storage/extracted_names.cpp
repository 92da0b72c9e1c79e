#include "storage/extracted_names.h"

#include <QCryptographicHash>

namespace storage {
namespace {

// name with "-n" before its extension (the part from the last "." on, when short), cut so
// that the result has at most maxChars characters.
QString Numbered(const QString& name, int n, int maxChars) {
  const QString suffix = u'-' + QString::number(n);
  qsizetype dot = name.lastIndexOf(u'.');
  if (dot <= 0 || name.size() - dot > 16) dot = name.size();
  const QString extension = name.mid(dot);
  const qsizetype room = std::max<qsizetype>(0, maxChars - suffix.size() - extension.size());
  return name.left(std::min(dot, room)) + suffix + extension;
}

}  // namespace

QString ExtractedNames::Claim(const QString& name, const QByteArray& bytes, int maxChars) {
  const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
  for (int n = 1;; ++n) {
    const QString candidate = n == 1 ? name : Numbered(name, n, maxChars);
    const auto it = m_digests.constFind(candidate);
    if (it == m_digests.constEnd()) {
      m_digests.insert(candidate, digest);
      return candidate;
    }
    if (*it == digest) return candidate;
  }
}

}  // namespace storage
