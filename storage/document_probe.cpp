#include "storage/document_probe.h"

#include <QFile>
#include <QFileInfo>

#include "storage/text_store.h"

namespace storage {

DocumentProbeResult ProbeDocument(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return {DocumentProbe::kMissing, QStringLiteral("no such file")};
  if (!info.isFile()) return {DocumentProbe::kNotAFile, QStringLiteral("not a file")};
  QFile probe(path);
  if (!probe.open(QIODevice::ReadOnly)) return {DocumentProbe::kUnreadable, probe.errorString()};
  probe.close();
  TextStoreReader text;
  if (!text.Open(path) || !text.FindSection(QStringLiteral("Prefs")))
    return {DocumentProbe::kNotADocument, QStringLiteral("not a design file")};
  return {DocumentProbe::kDocument, QString()};
}

bool HasDocumentExtension(const QString& path) {
  return path.endsWith(QStringLiteral(".pvrl"), Qt::CaseInsensitive);
}

}  // namespace storage
