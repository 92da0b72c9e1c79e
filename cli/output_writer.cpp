#include "cli/output_writer.h"

#include <new>

#include "core/document.h"
#include "export/frame_sequence.h"

namespace cli {

exports::OutputRequest OutputRequestOf(const ImageJob& job) {
  exports::OutputRequest request;
  request.mode = job.kind == OutputKind::kFrames      ? exports::ExportMode::kFrames
                 : job.kind == OutputKind::kAnimation ? exports::ExportMode::kAnimation
                                                      : exports::ExportMode::kStrip;
  request.type = job.type.type;
  request.layout = job.kind == OutputKind::kStrip
                       ? job.Layout()
                       : exports::StripLayout::Vertical(job.frameWidth, job.frameHeight, job.frameCount);
  request.firstFrame = job.firstFrame;
  request.files = job.files;
  if (job.kind == OutputKind::kAnimation)
    request.order = exports::AnimationFrameSequence(job.frameCount, job.bidirectional);
  request.timing = job.timing;
  request.jpegQuality = job.jpegQuality;
  // Unchanged files keep their time, so a build tool rebuilds nothing that depends on them.
  request.keepUnchanged = true;
  return request;
}

bool RenderImageJob(const core::Document& doc, const ImageJob& job, render::ExportProgress* progress,
                    render::ExportMethod method, QString* error) {
  using Failure = exports::StreamedOutput::Failure;
  QString why;
  try {
    exports::StreamedOutput out(OutputRequestOf(job));
    if (!out.Open()) {
      why = QStringLiteral("cannot write %1").arg(out.Error());
    } else if (!exports::RenderInto(doc, job.background.has_value(), out, progress, method) ||
               !out.Finish() || !out.Commit()) {
      switch (out.Failed()) {
        case Failure::kNone:
          why = QStringLiteral("%1: the design could not be rendered").arg(doc.filePath);
          break;
        case Failure::kMismatch:
          why = QStringLiteral("%1: the rendered frames do not match the output").arg(job.files.value(0));
          break;
        case Failure::kEncode:
          why = QStringLiteral("cannot encode %1 as %2 (too large for the format, or out of memory)")
                    .arg(job.files.value(0), job.type.format);
          break;
        case Failure::kWrite:
          why = QStringLiteral("cannot write %1").arg(out.Error());
          break;
      }
    } else {
      return true;
    }
  } catch (const std::bad_alloc&) {
    why = QStringLiteral("cannot write %1: out of memory").arg(job.files.value(0));  // nothing renamed
  }
  if (error) *error = why;
  return false;
}

}  // namespace cli
