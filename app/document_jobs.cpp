#include "app/document_jobs.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "core/document.h"
#include "core/prompt.h"
#include "export/export_image.h"
#include "export/preview_renderer.h"
#include "storage/atomic_file.h"
#include "storage/document_writer.h"
#include "storage/file_name_bytes.h"
#include "storage/regular_file.h"

namespace app {

namespace {

// The preview pictures of a save, one per style, counted as its progress; once cancelled
// the remaining pictures are skipped (the file is then thrown away).
class CountingPreviews : public storage::PreviewSource {
 public:
  explicit CountingPreviews(JobProgress* progress) : m_progress(progress) {}
  QByteArray PreviewPng(core::Document& doc, int style) override {
    const int total = std::max(1, doc.prefs.styles.Styles);
    if (m_progress != nullptr) {
      if (m_progress->Cancelled()) return QByteArray();
      m_progress->Report(style, total);
    }
    QByteArray png = m_inner.PreviewPng(doc, style);
    if (m_progress != nullptr) m_progress->Report(style + 1, total);
    return png;
  }

 private:
  JobProgress* m_progress;
  exports::RenderedPreviewSource m_inner;
};

// Beside the target, named after it; the name cut so that the temporary name stays within
// the 255 bytes a file name may have where the target's own name is long.
QString TemporaryPath(const QString& path) {
  const QFileInfo info(path);
  QString name = info.fileName();
  while (storage::EncodeFileName(name).size() > 200) {
    name.chop(1);
    if (!name.isEmpty() && name.back().isHighSurrogate()) name.chop(1);
  }
  return info.absolutePath() +
         QStringLiteral("/.%1.saving-%2.pvrl").arg(name).arg(QCoreApplication::applicationPid());
}

}  // namespace

JobOutcome ExportCopy(core::Document& copy, const QString& path, const QString& forcedType,
                      JobProgress* progress, QStringList* written) {
  if (progress != nullptr && progress->Cancelled()) return JobOutcome::kCancelled;
  const exports::ExportStatus status = exports::ExportCopy(
      copy, path, forcedType, exports::ExportSettings::FromPrefs(copy.prefs), written, nullptr, progress);
  switch (status) {
    case exports::ExportStatus::kWritten:
      return JobOutcome::kDone;
    case exports::ExportStatus::kRefused:
      return JobOutcome::kRefused;
    case exports::ExportStatus::kNotRendered:
      return JobOutcome::kNotRendered;
    case exports::ExportStatus::kCancelled:
      return JobOutcome::kCancelled;
    case exports::ExportStatus::kNotWritten:
      break;
  }
  return JobOutcome::kFailed;
}

JobOutcome SaveCopy(core::Document& copy, const QString& path, const storage::Folders& folders,
                    JobProgress* progress) {
  if (progress != nullptr && progress->Cancelled()) return JobOutcome::kCancelled;
  const QString temporary = TemporaryPath(path);
  CountingPreviews previews(progress);
  const storage::SaveResult result = storage::SaveDocument(copy, temporary, folders, &previews);
  if (result != storage::SaveResult::Saved) {
    QFile::remove(temporary);
    return result == storage::SaveResult::Cancelled ? JobOutcome::kCancelled : JobOutcome::kFailed;
  }
  if (progress != nullptr && progress->Cancelled()) {
    QFile::remove(temporary);
    return JobOutcome::kCancelled;
  }
  // The replaced file's mode is kept; a folder, FIFO or device put under the name meanwhile
  // is left as it is.
  if (!storage::ReplaceFile(temporary, path)) {
    copy.GetPrompt().Message(storage::CheckOutputTarget(path) == storage::FileStatus::Ok
                                 ? QStringLiteral("File Open Error")
                                 : storage::NotRegularFileMessage(path));
    return JobOutcome::kFailed;
  }
  copy.filePath = path;
  return JobOutcome::kDone;
}

}  // namespace app
