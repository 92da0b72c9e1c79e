#include "app/recovery_keeper.h"

#include <QMetaObject>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <new>

#include "core/document.h"
#include "core/edit_guard.h"
#include "core/prompt.h"
#include "export/preview_renderer.h"
#include "storage/document_writer.h"

namespace app {

namespace {

// The copy's messages (pictures that could not be embedded, a design too large for its
// previews) would repeat at every write: a failure is reported once, on standard error.
class SilentPrompt : public core::Prompt {
 public:
  void Message(const QString&) override {}
  bool Question(const QString&) override { return false; }
};

SilentPrompt g_silent;

void Report(const QString& error) {
  std::fprintf(stderr, "pivarel: the recovery copy could not be written: %s\n",
               error.toLocal8Bit().constData());
}

}  // namespace

bool WriteRecoveryCopy(core::Document& copy, const storage::Folders& folders, const RecoveryFiles& files,
                       QString* error) {
  exports::RenderedPreviewSource previews;
  const std::optional<QByteArray> bytes = storage::DocumentFileBytes(copy, folders, &previews);
  if (!bytes) {
    if (error) *error = QStringLiteral("out of memory");
    return false;
  }
  return WriteRecoveryFiles(files, *bytes, copy.filePath, error);
}

RecoveryKeeper::RecoveryKeeper(core::Document& doc, const storage::Folders& folders,
                               const RecoveryFiles& files, int64_t intervalMs, int64_t quietMs)
    : m_doc(doc),
      m_folders(folders),
      m_files(files),
      m_intervalMs(std::max<int64_t>(0, intervalMs)),
      m_schedule(m_intervalMs, quietMs),
      m_timer(new QTimer(this)) {
  m_timer->setSingleShot(true);
  connect(m_timer, &QTimer::timeout, this, [this] { StartWrite(); });
  m_changes = m_doc.Changes().Subscribe([this](const core::Change& c) { OnChange(c); });
}

RecoveryKeeper::~RecoveryKeeper() {
  m_changes.Reset();
  if (m_worker) m_worker->join();
}

int64_t RecoveryKeeper::Now() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void RecoveryKeeper::OnChange(const core::Change& change) {
  if (m_forgotten) return;
  if (!m_doc.modified) {
    // Saved (with every edit), new or replaced: no copy is needed.
    if (change.kind == core::ChangeKind::kModified) {
      m_schedule.Clear();
      m_timer->stop();
      RemoveCopy();
    }
    return;
  }
  m_current = false;
  m_schedule.Edited(Now());
  Arm();
}

void RecoveryKeeper::Arm() {
  if (!Enabled() || m_forgotten || m_worker || m_held) return;
  const std::optional<int64_t> due = m_schedule.Due();
  if (!due) {
    m_timer->stop();
    return;
  }
  m_timer->start(static_cast<int>(std::clamp<int64_t>(*due - Now(), 0, 24 * 3600 * 1000)));
}

void RecoveryKeeper::StartWrite() {
  if (m_worker || m_forgotten || m_held || !m_doc.modified || !m_schedule.Pending()) return;
  std::shared_ptr<core::Document> copy;
  try {
    copy = core::CloneForWorker(m_doc);
  } catch (const std::bad_alloc&) {
    Report(QStringLiteral("out of memory"));
    m_schedule.Written(Now());  // tried again after the interval
    Arm();
    return;
  }
  copy->prompt = &g_silent;
  m_schedule.Written(Now());
  m_removeAfterWrite = false;
  RecoveryKeeper* self = this;
  const storage::Folders folders = m_folders;
  const RecoveryFiles files = m_files;
  m_worker = std::make_unique<std::thread>([self, copy, folders, files] {
    QString error;
    bool ok = false;
    try {
      ok = WriteRecoveryCopy(*copy, folders, files, &error);
    } catch (const std::bad_alloc&) {
      error = QStringLiteral("out of memory");
    }
    // The keeper joins this thread before it goes away, so the queued call finds it.
    QMetaObject::invokeMethod(
        self, [self, ok, error] { self->Finished(ok, error); }, Qt::QueuedConnection);
  });
}

void RecoveryKeeper::JoinWorker() {
  if (!m_worker) return;
  m_worker->join();
  m_worker.reset();
  if (m_removeAfterWrite) {
    m_removeAfterWrite = false;
    RemoveRecoveryFiles(m_files);
  }
}

void RecoveryKeeper::Finished(bool ok, const QString& error) {
  if (!m_worker) return;  // already joined by WriteNow or Forget
  const bool removed = m_removeAfterWrite;
  JoinWorker();
  m_current = ok && !removed && !m_schedule.Pending();
  if (!ok && !m_failing) Report(error);
  m_failing = !ok;
  emit written(ok);
  Arm();
}

void RecoveryKeeper::RemoveCopy() {
  m_current = false;
  if (m_worker) {
    m_removeAfterWrite = true;
    return;
  }
  RemoveRecoveryFiles(m_files);
}

bool RecoveryKeeper::WriteNow() {
  JoinWorker();
  if (!Enabled() || m_forgotten || !m_doc.modified) return false;
  if (m_current) return true;
  m_timer->stop();
  QString error;
  bool ok = false;
  try {
    const std::unique_ptr<core::Document> copy = core::CloneForWorker(m_doc);
    copy->prompt = &g_silent;
    m_schedule.Written(Now());
    ok = WriteRecoveryCopy(*copy, m_folders, m_files, &error);
  } catch (const std::bad_alloc&) {
    error = QStringLiteral("out of memory");
  }
  if (!ok) Report(error);
  m_current = ok;
  return ok;
}

void RecoveryKeeper::Forget() {
  m_forgotten = true;
  m_timer->stop();
  m_changes.Reset();
  JoinWorker();
  m_schedule.Clear();
  m_current = false;
  RemoveRecoveryFiles(m_files);
}

void RecoveryKeeper::SetHeld(bool held) {
  m_held = held;
  if (held) {
    m_timer->stop();
  } else {
    Arm();
  }
}

bool RecoveryKeeper::Adopt(const OrphanedCopy& copy) {
  JoinWorker();
  if (!MoveRecoveryFiles(copy.files, m_files)) return false;
  m_schedule.Written(Now());
  m_current = true;
  m_timer->stop();
  return true;
}

}  // namespace app
