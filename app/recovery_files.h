#pragma once
// The recovery copies of unsaved designs, in the folder Recovery inside the settings
// folder. Each editor process keeps at most one, as two files named after the process:
//
//   recovery-<pid>-<start>.pvrl    the copy: an ordinary design file, what a save writes
//   recovery-<pid>-<start>.origin  the path of the design file it stands for, as the
//                                  system's bytes (empty for a design never saved)
//
// The process id with the process's start mark (platform::ProcessStartMark) names one
// process: a later process that gets the same id, after the editor ended or after a
// restart of the machine, has another mark, so a copy is never taken for a running
// editor's by mistake. The original path lives beside the copy rather than inside it, so
// the copy stays a design that every reader opens as it is, and the path may be as long
// and hold whatever bytes the file system allows.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <vector>

#include "platform/process.h"

namespace app {

// Recovery inside the settings folder.
QString RecoveryFolder(const QString& settingsFolder);

// Who wrote a copy: a process id and its start mark (0 where the system has none).
struct RecoveryOwner {
  platform::ProcessId process = 0;
  uint64_t start = 0;
  // This process.
  static RecoveryOwner Current();
  // Whether that very process still runs.
  bool Runs() const;
};

// The two files of one owner in a recovery folder.
struct RecoveryFiles {
  QString copy;
  QString origin;
  static RecoveryFiles Of(const QString& folder, const RecoveryOwner& owner);
};

// Writes the original path, then the copy, each through a temporary file (the folder is
// made when missing). False with the reason when either could not be written.
bool WriteRecoveryFiles(const RecoveryFiles& files, const QByteArray& design, const QString& originalPath,
                        QString* error = nullptr);
void RemoveRecoveryFiles(const RecoveryFiles& files);

struct OrphanedCopy {
  RecoveryOwner owner;
  RecoveryFiles files;
  QString originalPath;  // empty: a design that was never saved
  QDateTime written;     // when the copy was last written
};

// The copies in the folder whose editor no longer runs, newest first. What such an editor
// left without a copy (an origin file alone) is removed on the way.
std::vector<OrphanedCopy> OrphanedCopies(const QString& folder);

// Makes an orphaned copy the files of another owner (renamed, the copy last). False when
// it is gone (another editor took it first).
bool MoveRecoveryFiles(const RecoveryFiles& from, const RecoveryFiles& to);

}  // namespace app
