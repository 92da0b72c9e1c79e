#pragma once
// Encoding and writing one image output from the rendered strip of its style at its
// scale: the frames it takes, laid out as planned, in the type its name asks for. All
// files of an output are written together: each to a temporary file first, renamed
// into place only when every one is complete. A file that holds the bytes already is
// left as it is.
#include <QString>

#include "cli/output_plan.h"
#include "export/export_image.h"

namespace cli {

// False when anything could not be encoded or written; *error then says what and why,
// and no file has been changed.
bool WriteImageJob(const exports::RenderedStrip& strip, const ImageJob& job, QString* error);

}  // namespace cli
