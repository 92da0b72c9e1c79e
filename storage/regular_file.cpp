#include "storage/regular_file.h"

#include "platform/files.h"
#include "storage/file_name_bytes.h"

namespace storage {
namespace {

FileStatus OpenChecked(const QString& path, bool forWriting, QFile& file, QIODevice::OpenMode mode) {
  const platform::OpenedFile opened =
      platform::OpenRegularFile(EncodeFileName(path).toStdString(), forWriting);
  switch (opened.outcome) {
    case platform::OpenOutcome::kOpened:
      break;
    case platform::OpenOutcome::kNotRegular:
      return FileStatus::NotRegular;
    case platform::OpenOutcome::kCannotOpen:
      return FileStatus::CannotOpen;
  }
  if (!file.open(opened.descriptor, mode, QFileDevice::AutoCloseHandle)) {
    platform::CloseDescriptor(opened.descriptor);
    return FileStatus::CannotOpen;
  }
  return FileStatus::Ok;
}

}  // namespace

QString FileStatusText(FileStatus status) {
  switch (status) {
    case FileStatus::Ok:
      return QString();
    case FileStatus::CannotOpen:
      return QStringLiteral("cannot be opened");
    case FileStatus::NotRegular:
      return QStringLiteral("not a regular file");
    case FileStatus::TooLarge:
      return QStringLiteral("too large");
    case FileStatus::ReadError:
      return QStringLiteral("read error");
  }
  return QString();
}

FileStatus OpenRegularFile(const QString& path, QFile& file) {
  return OpenChecked(path, false, file, QIODevice::ReadOnly);
}

FileStatus ReadRegularFile(const QString& path, qint64 maxBytes, QByteArray& out) {
  QFile file;
  const FileStatus status = OpenRegularFile(path, file);
  if (status != FileStatus::Ok) return status;
  if (file.size() > maxBytes) return FileStatus::TooLarge;
  // Read one byte more than allowed, so a file that grows meanwhile is noticed.
  QByteArray bytes;
  try {
    bytes = file.read(std::min(file.size(), maxBytes) + 1);
  } catch (const std::bad_alloc&) {
    return FileStatus::TooLarge;
  }
  if (file.error() != QFileDevice::NoError) return FileStatus::ReadError;
  if (bytes.size() > maxBytes) return FileStatus::TooLarge;
  out = std::move(bytes);
  return FileStatus::Ok;
}

FileStatus CreateRegularFile(const QString& path, QFile& file) {
  // Never through a symbolic link planted under the name.
  const FileStatus status = OpenChecked(path, true, file, QIODevice::WriteOnly);
  if (status == FileStatus::Ok && !file.resize(0)) {
    file.close();
    return FileStatus::CannotOpen;
  }
  return status;
}

FileStatus CheckOutputTarget(const QString& path) {
  switch (platform::KindOf(EncodeFileName(path).toStdString())) {
    case platform::PathKind::kMissing:
    case platform::PathKind::kRegular:
    case platform::PathKind::kLink:
      return FileStatus::Ok;
    case platform::PathKind::kFolder:
    case platform::PathKind::kSocket:
    case platform::PathKind::kOther:
      break;
  }
  return FileStatus::NotRegular;
}

QString NotRegularFileMessage(const QString& path) {
  return QStringLiteral("%1 is not a regular file").arg(path);
}

int CreateNewFile(const QString& path) {
  return platform::CreateNewFile(EncodeFileName(path).toStdString());
}

void KeepModeOf(const QString& target, const QString& file) {
  platform::CopyModeOf(EncodeFileName(target).toStdString(), EncodeFileName(file).toStdString());
}

}  // namespace storage
