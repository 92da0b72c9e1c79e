#pragma once
// "Register Thumbarel" and "Unregister Thumbarel": install or remove, for the current
// user, the desktop thumbnailer entry (pointing at the pivarel-thumbnailer beside the
// editor) and the MIME package of the design files, under the user's data folder
// ($XDG_DATA_HOME, normally ~/.local/share), then refresh the user's MIME database.
#include <QString>

namespace app {

struct RegistrationOutcome {
  bool ok = false;
  QString message;  // what the message box says
};

struct RegistrationPaths {
  QString dataHome;     // the user's data folder
  QString thumbnailer;  // absolute path of pivarel-thumbnailer
  QString mimeUpdater = QStringLiteral("update-mime-database");
};

// The user's data folder and the thumbnailer beside the editor.
RegistrationPaths DefaultRegistrationPaths();

// dataHome/thumbnailers/pivarel.thumbnailer and dataHome/mime/packages/pivarel.xml, then
// "update-mime-database dataHome/mime" (started from an argument list).
RegistrationOutcome RegisterThumbnailer(const RegistrationPaths& paths);
RegistrationOutcome UnregisterThumbnailer(const RegistrationPaths& paths);

// The thumbnailer entry for a thumbnailer program at `program`, written by the desktop
// entry rules: TryExec as a string value, the program in Exec quoted as an argument, so
// that any folder name (blanks, quotes, "%", "$", backslashes) names the program.
QByteArray ThumbnailerEntry(const QString& program);

}  // namespace app
