#pragma once
// At start-up, the recovery copies that editors which no longer run have left, offered one
// by one, newest first: "Recover unsaved changes to [name] from [time]?" with the answers
// Recover, Discard and Later (the default Recover; closing the question is Later).
//  - Recover opens the copy in the window as the design it stands for (modified, under
//    the original file's path, or unnamed), and the copy becomes this editor's; further
//    copies wait for the next start (the window holds one design).
//  - Discard deletes the copy; Later keeps it for the next start.
#include <QString>

namespace app {

class MainWindow;
class RecoveryKeeper;

// Returns whether a copy was recovered.
bool OfferRecovery(MainWindow& window, RecoveryKeeper& keeper, const QString& folder);

// The question for one copy.
QString RecoveryQuestion(const QString& originalPath, const QString& time);

}  // namespace app
