#include "storage/document_probe.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/limits.h"
#include "storage/path_status.h"
#include "storage/regular_file.h"
#include "storage/text_store.h"

namespace storage {

namespace {

constexpr qsizetype kSignatureBytes = 8;

// "PV", four bytes of offset, then the last two bytes of the PNG signature.
bool HasDesignSignature(const QByteArray& head) {
  return head.size() >= kSignatureBytes && head.startsWith("PV") && head[6] == '\x1a' && head[7] == '\n';
}

DocumentProbe Judge(TextStoreReader& text, bool signature) {
  if (!text.FindSection(QStringLiteral("Prefs")))
    return signature ? DocumentProbe::kDamaged : DocumentProbe::kNotADocument;
  if (!signature || text.ReadInt(QStringLiteral("Version"), 0) < kDocumentVersion)
    return DocumentProbe::kDocument;
  const int declared = std::min(text.ReadInt(QStringLiteral("Layers"), 0), core::kMaxLayers);
  if (!text.FindSection(QStringLiteral("End"))) return DocumentProbe::kDamaged;
  for (int n = 1; n <= declared; ++n)
    if (!text.FindSection(QStringLiteral("Layer%1").arg(n))) return DocumentProbe::kDamaged;
  return DocumentProbe::kDocument;
}

}  // namespace

DocumentProbe ProbeDocumentBytes(const QByteArray& file) {
  TextStoreReader text;
  text.OpenBytes(file);
  return Judge(text, HasDesignSignature(file.left(kSignatureBytes)));
}

DocumentProbeResult ProbeDocument(const QString& path) {
  const PathStatus status = StatPath(path);
  if (!status.exists) return {DocumentProbe::kMissing, status.reason};
  if (!status.regular) return {DocumentProbe::kNotAFile, QStringLiteral("not a file")};
  // Opened as a regular file only and without waiting: the entry may have changed since.
  QFile probe;
  errno = 0;
  if (OpenRegularFile(path, probe) != FileStatus::Ok) {
    // The open's own failure ("Permission denied"), which the status does not keep.
    const int error = errno;
    return {DocumentProbe::kUnreadable,
            error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : QStringLiteral("cannot be opened")};
  }
  const QByteArray head = probe.read(kSignatureBytes);
  probe.close();
  TextStoreReader text;
  if (!text.Open(path)) return {DocumentProbe::kUnreadable, FileStatusText(FileStatus::CannotOpen)};
  switch (Judge(text, HasDesignSignature(head))) {
    case DocumentProbe::kDamaged:
      return {DocumentProbe::kDamaged, QStringLiteral("damaged or incomplete")};
    case DocumentProbe::kNotADocument:
      return {DocumentProbe::kNotADocument, QStringLiteral("not a Pivarel design")};
    default:
      return {DocumentProbe::kDocument, QString()};
  }
}

bool HasDocumentExtension(const QString& path) {
  return path.endsWith(QStringLiteral(".pvrl"), Qt::CaseInsensitive);
}

}  // namespace storage
