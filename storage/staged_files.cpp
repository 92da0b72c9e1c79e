#include "storage/staged_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace storage {

QString TemporaryNameTemplate(const QFileInfo& target) {
  QString base = target.fileName();
  while (!base.isEmpty() && QFile::encodeName(base).size() > 200) {
    base.chop(1);
    if (!base.isEmpty() && base.back().isHighSurrogate()) base.chop(1);
  }
  return target.absoluteDir().filePath(base + QStringLiteral(".XXXXXX.part"));
}

namespace {

QString SystemReason(int error) {
  return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace

StagedFiles::~StagedFiles() {
  for (const auto& f : m_files) {
    if (f->descriptor >= 0) ::close(f->descriptor);
    if (!m_committed) QFile::remove(f->temporary);
  }
}

bool StagedFiles::Fail(const File& f, const QString& reason) {
  std::lock_guard<std::mutex> lock(m_errorMutex);
  if (m_error.isEmpty()) m_error = QStringLiteral("%1: %2").arg(f.target, reason);
  return false;
}

QString StagedFiles::Error() const {
  std::lock_guard<std::mutex> lock(m_errorMutex);
  return m_error;
}

int StagedFiles::Add(const QString& target) {
  auto f = std::make_unique<File>();
  f->target = target;
  QTemporaryFile temp(TemporaryNameTemplate(QFileInfo(target)));
  temp.setAutoRemove(false);
  if (!temp.open()) {
    Fail(*f, temp.errorString());
    return -1;
  }
  f->temporary = temp.fileName();
  temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                      QFileDevice::ReadOther);
  // A descriptor of our own, open beyond the QTemporaryFile object.
  f->descriptor = ::fcntl(temp.handle(), F_DUPFD_CLOEXEC, 0);
  temp.close();
  if (f->descriptor < 0) {
    Fail(*f, SystemReason(errno));
    QFile::remove(f->temporary);
    return -1;
  }
  m_files.push_back(std::move(f));
  return static_cast<int>(m_files.size()) - 1;
}

bool StagedFiles::Append(int file, const char* data, size_t n) {
  File& f = *m_files[static_cast<size_t>(file)];
  if (!Overwrite(file, f.size, data, n)) return false;
  f.size += static_cast<int64_t>(n);
  return true;
}

bool StagedFiles::Overwrite(int file, int64_t offset, const char* data, size_t n) {
  const File& f = *m_files[static_cast<size_t>(file)];
  if (f.descriptor < 0) return Fail(f, QStringLiteral("already closed"));
  while (n > 0) {
    const ssize_t w = ::pwrite(f.descriptor, data, std::min<size_t>(n, size_t{1} << 30), offset);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return Fail(f, SystemReason(w < 0 ? errno : EIO));
    data += w;
    n -= static_cast<size_t>(w);
    offset += w;
  }
  return true;
}

int64_t StagedFiles::Size(int file) const {
  return m_files[static_cast<size_t>(file)]->size;
}

bool StagedFiles::Close(int file) {
  File& f = *m_files[static_cast<size_t>(file)];
  if (f.descriptor < 0) return true;
  const int result = ::close(f.descriptor);
  f.descriptor = -1;
  // A close that fails may have lost written data (NFS, full disks).
  return result == 0 || Fail(f, SystemReason(errno));
}

bool StagedFiles::Commit() {
  if (!Error().isEmpty()) return false;
  for (size_t i = 0; i < m_files.size(); ++i)
    if (!Close(static_cast<int>(i))) return false;
  for (const auto& f : m_files) {
    // rename() replaces an existing target in one step.
    if (std::rename(QFile::encodeName(f->temporary).constData(), QFile::encodeName(f->target).constData()) !=
        0)
      return Fail(*f, SystemReason(errno));
    f->temporary.clear();
  }
  m_committed = true;
  return true;
}

}  // namespace storage
