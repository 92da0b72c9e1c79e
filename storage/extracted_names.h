#pragma once
// Names of the files a document's embedded pictures and textures are extracted to during
// one open. A working folder holds one file per name, and two layers may embed different
// pictures under the same file name (two dial.png from different folders): the second then
// gets a numbered name ("dial-2.png") instead of overwriting the first, so that each layer
// shows, and saves again, its own picture.
#include <QByteArray>
#include <QHash>
#include <QString>

namespace storage {

class ExtractedNames {
 public:
  // The name to extract `bytes` under: `name`, unless this open already gave that name
  // other bytes; then the first of name-2, name-3, ... (numbered before the extension, cut
  // to maxChars) that is free or holds the same bytes.
  QString Claim(const QString& name, const QByteArray& bytes, int maxChars);

 private:
  QHash<QString, QByteArray> m_digests;  // SHA-256 of the bytes each name was given
};

}  // namespace storage
