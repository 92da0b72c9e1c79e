#include "app/recovery_offer.h"

#include <QFileInfo>

#include "app/main_window.h"
#include "app/recovery_files.h"
#include "app/recovery_keeper.h"
#include "core/document.h"
#include "core/prompt.h"
#include "storage/file_name_bytes.h"

namespace app {

namespace {

enum Answer { kRecover, kDiscard, kLater };

}  // namespace

QString RecoveryQuestion(const QString& originalPath, const QString& time) {
  const QString name = originalPath.isEmpty() ? QStringLiteral("an untitled design")
                                              : storage::DisplayFileName(QFileInfo(originalPath).fileName());
  return QStringLiteral("Recover unsaved changes to %1 from %2?").arg(name, time);
}

bool OfferRecovery(MainWindow& window, RecoveryKeeper& keeper, const QString& folder) {
  core::Prompt& prompt = window.Doc().GetPrompt();
  const QStringList answers = {QStringLiteral("Recover"), QStringLiteral("Discard"), QStringLiteral("Later")};
  for (const OrphanedCopy& copy : OrphanedCopies(folder)) {
    const QString time = copy.written.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    switch (prompt.Choose(RecoveryQuestion(copy.originalPath, time), answers, kLater)) {
      case kRecover:
        // A copy that cannot be opened stays for another try (or a Discard).
        if (!window.OpenRecovered(copy.files.copy, copy.originalPath)) break;
        keeper.Adopt(copy);
        return true;
      case kDiscard:
        RemoveRecoveryFiles(copy.files);
        break;
      default:
        break;
    }
  }
  return false;
}

}  // namespace app
