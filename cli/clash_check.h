#pragma once
// The one check of a run's outputs before anything is written: no file may be written
// twice (images, frame files, JSON sidecars, saved designs, across all designs), none
// may replace a design of the run (not even a design saved over itself), every file's
// folder must exist, and no name may be taken by a folder, FIFO, device or socket.
#include <QString>
#include <QStringList>
#include <vector>

namespace cli {

enum class OutputRole { kImage, kJson, kSavedDesign };

struct PlannedFile {
  QString path;
  OutputRole role = OutputRole::kImage;
  QString design;  // whose output it is
};

struct ClashResult {
  int exitCode = 0;  // 0: nothing in the way; 2: a clash; 1: a folder is missing or not writable,
                     // or a name is not a regular file
  QString message;
};

ClashResult CheckPlannedFiles(const std::vector<PlannedFile>& files, const QStringList& designs);

// The key under which two paths name the same file: the canonical path of an existing
// file, else the canonical folder with the file name, else the cleaned absolute path.
QString FileKey(const QString& path);

}  // namespace cli
