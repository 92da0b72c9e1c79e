#pragma once
// Exports and saves that run on a worker thread from a copy of the design
// (core::CloneDocument, taken on the editing thread), so that the window stays usable and
// edits go on meanwhile. Each reports its progress to a JobProgress and stops when it is
// cancelled; a cancelled or failed job leaves no partial file and never touches a file
// that was there before.
#include <QString>
#include <QStringList>

#include "render/effects/export_progress.h"
#include "storage/folders.h"

namespace core {
class Document;
}

namespace app {

// Progress (frames or pictures done of a total) and cancel, shared between the job and
// the thread that watches it.
using JobProgress = render::ExportProgress;

enum class JobOutcome {
  kDone,
  kRefused,      // the export type was refused (message shown through the copy's prompt)
  kNotRendered,  // the design could not be rendered (message shown where there is one)
  kFailed,       // the files could not be written
  kCancelled,
};

// Export of the copy to path (forcedType as the export dialog's filters give it). The
// copy's prompt receives the messages.
JobOutcome ExportCopy(core::Document& copy, const QString& path, const QString& forcedType,
                      JobProgress* progress, QStringList* written = nullptr);

// Saves the copy as a document at path: the file is written beside the target under a
// temporary name and renamed over it only when complete and not cancelled. The copy's
// prompt answers the extension question (ask it on the editing thread first).
JobOutcome SaveCopy(core::Document& copy, const QString& path, const storage::Folders& folders,
                    JobProgress* progress);

}  // namespace app
