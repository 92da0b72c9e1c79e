#pragma once
// The folder of the control socket: $XDG_RUNTIME_DIR/pivarel, or /tmp/pivarel-<uid> when
// XDG_RUNTIME_DIR is not set. It is created with mode 0700 and, before the editor listens
// in it, checked to be a folder (not a link) owned by the user with mode 0700; only then
// can no other user reach the socket or put one in its place.
#include <QString>

namespace plugin_host {

QString DefaultSocketFolder();

// Creates the folder (the last component only) when it is missing, then checks it.
// False with the reason in *error when the folder cannot be made or is not safe.
bool PrepareSocketFolder(const QString& folder, QString* error);

// Removes the sockets ctl-<pid> in a prepared folder (one this user alone can write to)
// whose process no longer runs: editors killed before they could remove their own, which
// plug-ins would otherwise find and fail to reach. Returns how many were removed.
int RemoveStaleSockets(const QString& folder);

}  // namespace plugin_host
