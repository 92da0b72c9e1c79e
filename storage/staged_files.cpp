#include "storage/staged_files.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

#include "platform/error_text.h"
#include "platform/files.h"
#include "storage/atomic_file.h"

namespace storage {

namespace {

QString SystemReason(int error) {
  return QString::fromLocal8Bit(platform::ErrorText(error).c_str());
}

// Whether two regular files hold the same bytes.
bool SameBytes(const QString& a, const QString& b) {
  const QFileInfo ia(a), ib(b);
  if (!ia.isFile() || !ib.isFile() || ia.isSymLink() || ib.isSymLink() || ia.size() != ib.size())
    return false;
  QFile fa(a), fb(b);
  if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly)) return false;
  if (ia.size() == 0) return true;
  // Mapped, the two files (most often just written and still in memory) are compared
  // without copying them.
  const uchar* ma = fa.map(0, ia.size());
  const uchar* mb = ma != nullptr ? fb.map(0, ib.size()) : nullptr;
  if (ma != nullptr && mb != nullptr) return std::memcmp(ma, mb, static_cast<size_t>(ia.size())) == 0;
  constexpr qint64 kChunk = qint64{1} << 20;
  while (!fa.atEnd()) {
    const QByteArray ca = fa.read(kChunk), cb = fb.read(kChunk);
    if (ca.isEmpty() || ca != cb) return false;
  }
  return fb.atEnd();
}

}  // namespace

StagedFiles::~StagedFiles() {
  for (const auto& f : m_files) {
    if (f->descriptor >= 0) platform::CloseDescriptor(f->descriptor);
    if (!f->temporary.isEmpty()) QFile::remove(f->temporary);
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
  QString reason;
  f->temporary = CreateTemporaryBeside(target, &f->descriptor, &reason);
  if (f->temporary.isEmpty()) {
    Fail(*f, reason);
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
  int failure = 0;
  if (!platform::WriteAllAt(f.descriptor, data, static_cast<int64_t>(n), offset, &failure))
    return Fail(f, SystemReason(failure));
  return true;
}

int64_t StagedFiles::Size(int file) const {
  return m_files[static_cast<size_t>(file)]->size;
}

bool StagedFiles::Close(int file) {
  File& f = *m_files[static_cast<size_t>(file)];
  if (f.descriptor < 0) return true;
  int failure = 0;
  const bool ok = platform::CloseChecked(f.descriptor, &failure);
  f.descriptor = -1;
  // A close that fails may have lost written data (NFS, full disks).
  return ok || Fail(f, SystemReason(failure));
}

bool StagedFiles::Commit(bool keepUnchanged) {
  if (!Error().isEmpty()) return false;
  for (size_t i = 0; i < m_files.size(); ++i)
    if (!Close(static_cast<int>(i))) return false;
  for (const auto& f : m_files) {
    QString reason;
    if (keepUnchanged && SameBytes(f->temporary, f->target)) {
      QFile::remove(f->temporary);
    } else if (!ReplaceFile(f->temporary, f->target, &reason)) {
      f->temporary.clear();  // removed by ReplaceFile
      return Fail(*f, reason);
    }
    f->temporary.clear();
  }
  return true;
}

}  // namespace storage
