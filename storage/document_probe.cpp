#include "storage/document_probe.h"

#include <QFile>
#include <cerrno>
#include <cstring>

#include "storage/path_status.h"
#include "storage/regular_file.h"
#include "storage/text_store.h"

namespace storage {

DocumentProbeResult ProbeDocument(const QString& path) {
  const PathStatus status = StatPath(path);
  if (!status.exists) return {DocumentProbe::kMissing, status.reason};
  if (!status.regular) return {DocumentProbe::kNotAFile, QStringLiteral("not a file")};
  QFile probe;
  errno = 0;
  if (OpenRegularFile(path, probe) != FileStatus::Ok) {
    // The open's own failure ("Permission denied"), which the status does not keep.
    const int error = errno;
    return {DocumentProbe::kUnreadable,
            error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : QStringLiteral("cannot be opened")};
  }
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
