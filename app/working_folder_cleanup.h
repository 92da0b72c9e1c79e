#pragma once
// Deletes the pictures and textures that opened documents left in the working folders
// (Temp and Temp/Texture of the settings folder). Only regular files directly inside
// those two folders are removed, by their absolute paths; links are neither followed
// nor removed, sub-folders are left alone, and a missing folder (or one that is itself a
// link) is skipped, so nothing outside the two folders can ever be touched.
#include <QString>

namespace storage {
struct Folders;
}

namespace app {

class InstanceLock;

// Returns the number of files removed.
int CleanWorkingFolders(const storage::Folders& folders);

// At exit: cleans the working folders when this editor is the last one running (its
// instance lock can be had exclusively at once). Returns the files removed, or -1 when
// another editor still runs.
int CleanUpIfLastEditor(InstanceLock& lock, const storage::Folders& folders);

}  // namespace app
