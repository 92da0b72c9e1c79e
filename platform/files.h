#pragma once
// Files by path and open descriptor: opening regular files only, what a path is without
// following a final link, removing, access rights, writing, private folders. Paths are in
// the system's encoding (QFile::encodeName on the Qt side).
#include <cstdint>
#include <string>

namespace platform {

enum class OpenOutcome {
  kOpened,
  kCannotOpen,
  kNotRegular,  // a folder, device, FIFO or socket, or a link where none may be followed
};

struct OpenedFile {
  OpenOutcome outcome = OpenOutcome::kCannotOpen;
  int descriptor = -1;  // open (blocking) when kOpened; the caller closes it
};

// Opens for reading, or creates (mode 0666 less the umask) / opens for writing without
// following a final symbolic link. A FIFO without a peer cannot hold the open, and anything
// but a regular file is refused and left as it is.
OpenedFile OpenRegularFile(const std::string& path, bool forWriting);
void CloseDescriptor(int descriptor);
// Closes and tells whether everything written reached the file (false with the error).
bool CloseChecked(int descriptor, int* error);
// Waits until what was written is on the disk (false with the error).
bool SyncToDisk(int descriptor, int* error);
// Writes everything, in pieces; false with the error number when a write fails.
bool WriteAll(int descriptor, const char* data, int64_t size, int* error);
// The same at a place of the file (its offset in bytes), leaving the file's position.
bool WriteAllAt(int descriptor, const char* data, int64_t size, int64_t offset, int* error);

// What a path names, without following a final link.
enum class PathKind { kMissing, kRegular, kFolder, kLink, kSocket, kOther };
PathKind KindOf(const std::string& path);
// What a path names after following links: whether it exists and is a regular file, or
// the system's error when it cannot be reached.
struct FollowedPath {
  bool exists = false;
  bool regular = false;
  int error = 0;  // when it does not exist
};
FollowedPath StatFollowingLinks(const std::string& path);

// Makes a new file that must not exist yet (never through a link), for writing: its
// descriptor, or -1. Mode 0666: the umask (and a default ACL of the folder) decides, as
// for any new file.
int CreateNewFile(const std::string& path);
// Gives `file` the permission bits of `target` when that is a regular file (a replaced
// file keeps its mode).
void CopyModeOf(const std::string& target, const std::string& file);
// Removes a file (not a folder); false when it could not.
bool RemoveFile(const std::string& path);

// Whether the process may create files in a folder, and run a file.
bool CanWriteInto(const std::string& folder);
bool CanRun(const std::string& path);

// A folder for this user only: made with mode 0700 when missing, then checked to be a real
// folder (not a link) that this user owns, of mode 0700. Empty on success, else why not
// ("belongs to another user").
std::string MakePrivateFolder(const std::string& path);

}  // namespace platform
