#pragma once
// What a path names, looked up by the bytes the name stands for (file_name_bytes.h), with
// the reason in a few words when it names nothing.
#include <QString>

namespace storage {

struct PathStatus {
  bool exists = false;
  bool regular = false;  // a regular file (after symbolic links)
  // Empty when the entry exists. Otherwise "no such file", the system's words for
  // another failure ("File name too long", "Permission denied", ...), or, for a missing
  // name in which Qt's decoding may have left U+FFFD, that the name cannot be decoded:
  // the file may well exist under bytes that name no longer holds.
  QString reason;
};

PathStatus StatPath(const QString& path);

// What the editor says when the file at path cannot be opened: "File Not Found.", or,
// where the name itself is the trouble (too long, not decodable), why.
QString CannotOpenMessage(const QString& path);

}  // namespace storage
