#pragma once
// Keeps this editor's recovery copy (recovery_files.h) while the design has unsaved
// changes, so that a crash, a kill or a logout costs no work.
//
// - Written on the schedule of recovery_schedule.h: a copy of the document is taken on
//   this thread (core::CloneForWorker, as an export takes one) and written on a worker
//   thread, previews and embedded pictures included, so an edit never waits for it.
// - Removed once the design has no unsaved changes any more (a save that took every edit,
//   New, opening another design) and at a normal exit (Forget).
// - An interval of 0 seconds writes no copy; copies are still removed as above.
// Use it on the thread that edits the document; it must not outlive the document.
#include <QObject>
#include <QString>
#include <memory>
#include <thread>

#include "app/recovery_files.h"
#include "app/recovery_schedule.h"
#include "core/change_events.h"
#include "storage/folders.h"

class QTimer;

namespace core {
class Document;
}

namespace app {

// The copy of a design written as the recovery copy: what a save writes, for the design's
// own path (relative pictures are found beside the original file). False with the reason.
bool WriteRecoveryCopy(core::Document& copy, const storage::Folders& folders, const RecoveryFiles& files,
                       QString* error = nullptr);

class RecoveryKeeper : public QObject {
  Q_OBJECT

 public:
  // How long edits must have stopped before a copy is written.
  static constexpr int kQuietMs = 3000;

  // intervalMs: [Recovery] Seconds of the settings in milliseconds; 0 turns the copies off.
  RecoveryKeeper(core::Document& doc, const storage::Folders& folders, const RecoveryFiles& files,
                 int64_t intervalMs, int64_t quietMs = kQuietMs);
  ~RecoveryKeeper() override;  // waits for a write that runs
  RecoveryKeeper(const RecoveryKeeper&) = delete;
  RecoveryKeeper& operator=(const RecoveryKeeper&) = delete;

  bool Enabled() const { return m_intervalMs > 0; }
  const RecoveryFiles& Files() const { return m_files; }
  bool Writing() const { return m_worker != nullptr; }

  // For the end by a signal: once a write on the worker has ended, writes the copy here and
  // now when the design has changes the copy lacks. Whether a current copy is there.
  bool WriteNow();
  // The normal exit: waits for a write that runs, removes the copy and writes no more.
  void Forget();
  // An orphaned copy that the window has just opened becomes this editor's, as a current
  // copy (renamed). False when it is gone.
  bool Adopt(const OrphanedCopy& copy);
  // While held, no write starts (one that is due starts when the hold ends). The window
  // holds the copies while a save runs: a save tells edits made meanwhile by the edit
  // generation, which taking the copy raises too.
  void SetHeld(bool held);

 signals:
  // A write on the worker has ended.
  void written(bool ok);

 private:
  void OnChange(const core::Change& change);
  void Arm();
  void StartWrite();
  void Finished(bool ok, const QString& error);
  void JoinWorker();
  void RemoveCopy();
  static int64_t Now();

  core::Document& m_doc;
  storage::Folders m_folders;
  RecoveryFiles m_files;
  int64_t m_intervalMs;
  RecoverySchedule m_schedule;
  QTimer* m_timer;
  std::unique_ptr<std::thread> m_worker;
  bool m_removeAfterWrite = false;  // the copy went out of date while it was being written
  bool m_current = false;           // a copy with every edit is on disk
  bool m_failing = false;           // the last write failed (reported once)
  bool m_forgotten = false;
  bool m_held = false;
  core::Subscription m_changes;
};

}  // namespace app
