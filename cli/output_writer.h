#pragma once
// Rendering and writing one image output of a design: the frames of its style at its
// scale, laid out as planned, in the type its name asks for, encoded while later frames
// render. All files of an output are written together: each to a temporary file first,
// renamed into place only when every one is complete. A file that holds the bytes already
// is left as it is.
#include <QString>

#include "cli/output_plan.h"
#include "export/streamed_output.h"
#include "render/effects/export_progress.h"

namespace core {
class Document;
}

namespace cli {

// What the job writes, as the streamed output takes it.
exports::OutputRequest OutputRequestOf(const ImageJob& job);

// Renders the document (its current style and frame size set for the job) from a copy and
// writes the job's files. False when the design could not be rendered or anything could
// not be encoded or written; *error then says what and why, and no file has been changed.
bool RenderImageJob(const core::Document& doc, const ImageJob& job, render::ExportProgress* progress,
                    render::ExportMethod method, QString* error);

}  // namespace cli
