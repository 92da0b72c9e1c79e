#include "export/export_image.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <memory>
#include <mutex>
#include <new>
#include <utility>

#include "core/document.h"
#include "core/prefs.h"
#include "core/prompt.h"
#include "core/render_lock.h"
#include "export/frame_sequence.h"
#include "export/streamed_output.h"
#include "render/effects/export_progress.h"
#include "storage/regular_file.h"

namespace exports {

ExportSettings ExportSettings::FromPrefs(const core::Prefs& prefs) {
  ExportSettings s;
  // A value outside 0..2 (from a hand-edited document) writes a strip rather than nothing.
  s.mode = prefs.ImageType == 1   ? ExportMode::kFrames
           : prefs.ImageType == 2 ? ExportMode::kAnimation
                                  : ExportMode::kStrip;
  s.timing.durationMs = prefs.AnimDuration;
  s.timing.loops = prefs.AnimLoop;
  s.bidirectional = prefs.AnimBiDir != 0;
  return s;
}

StripLayout RenderedStrip::Layout() const {
  return horizontal ? StripLayout::Horizontal(frameWidth, frameHeight, frames)
                    : StripLayout::Vertical(frameWidth, frameHeight, frames);
}

namespace {

RenderedStrip StripOf(const core::Document& doc, core::LayerBitmap pixels) {
  RenderedStrip out;
  out.pixels = std::move(pixels);
  const core::Prefs& p = doc.prefs;
  out.frameWidth = p.OutputSizeX();
  out.frameHeight = p.OutputSizeY();
  out.frames = p.RenderFrames;
  out.horizontal = p.AlignHorizontal == 1;  // any other value stacks the frames, as the renderer does
  const StripLayout layout = out.Layout();
  if (!layout.Valid() || out.pixels.width != layout.Width() || out.pixels.height != layout.Height())
    out.pixels.Release();
  return out;
}

}  // namespace

RenderedStrip RenderCopyStrip(core::Document& copy, bool opaque_background, render::ExportProgress* progress,
                              render::ExportMethod method) {
  core::LayerBitmap pixels = render::RenderCopyForExport(
      copy, render::ExportRenderRequest::AllFrames(opaque_background, method), progress);
  return StripOf(copy, std::move(pixels));
}

RenderedStrip RenderStrip(const core::Document& doc, bool opaque_background, render::ExportProgress* progress,
                          render::ExportMethod method) {
  std::unique_ptr<core::Document> copy;
  try {
    std::lock_guard<std::recursive_mutex> lock(core::RenderLock(doc));
    copy = core::CloneDocument(doc);
  } catch (const std::bad_alloc&) {
    return RenderedStrip();
  }
  copy->prompt = doc.prompt;
  return RenderCopyStrip(*copy, opaque_background, progress, method);
}

namespace {

bool Cancelled(const render::ExportProgress* progress) {
  return progress != nullptr && progress->Cancelled();
}

// What the export writes of `frames` frames of fw x fh laid out as the design lays them.
OutputRequest RequestOf(int32_t frames, int32_t fw, int32_t fh, bool horizontal, ImageFileType type,
                        const ExportSettings& settings, const QString& path) {
  OutputRequest request;
  request.mode = settings.mode;
  request.type = type;
  request.timing = settings.timing;
  request.layout = settings.mode == ExportMode::kStrip && settings.columns > 0
                       ? StripLayout::Grid(fw, fh, frames, settings.columns)
                   : settings.mode == ExportMode::kStrip && horizontal
                       ? StripLayout::Horizontal(fw, fh, frames)
                       : StripLayout::Vertical(fw, fh, frames);
  if (settings.mode == ExportMode::kFrames) {
    for (int32_t j = 0; j < frames; ++j) request.files.append(FrameFileName(path, j));
  } else {
    request.files.append(path);
  }
  if (settings.mode == ExportMode::kAnimation)
    request.order = AnimationFrameSequence(frames, settings.bidirectional);
  return request;
}

}  // namespace

bool WriteRenderedStrip(const RenderedStrip& strip, ImageFileType type, const ExportSettings& settings,
                        const QString& path, QStringList* written, const render::ExportProgress* progress) {
  if (strip.pixels.Empty() || strip.frames <= 0) return false;
  if (settings.mode == ExportMode::kAnimation && !SupportsAnimation(type)) return false;
  try {
    StreamedOutput out(
        RequestOf(strip.frames, strip.frameWidth, strip.frameHeight, strip.horizontal, type, settings, path));
    if (!out.Open() || !FeedStrip(strip, out) || Cancelled(progress) || !out.Finish() ||
        Cancelled(progress) || !out.Commit())
      return false;
    if (written) written->append(out.Files());
    return true;
  } catch (const std::bad_alloc&) {
    return false;  // nothing has been renamed into place yet
  }
}

TypeChoice ChooseImageFileType(const QString& path, const QString& forced_type) {
  TypeChoice choice;
  if (!forced_type.isEmpty()) {
    const QString ext = forced_type.startsWith(u'.') ? forced_type.mid(1) : forced_type;
    choice.type = ImageFileTypeFromExtension(ext);
    if (!choice.type) choice.message = QStringLiteral("Unknown File Type");
    return choice;
  }
  // Only the file-name part counts: a dot in a folder name is not an extension.
  const QString name = QFileInfo(path).fileName();
  const qsizetype dot = name.lastIndexOf(u'.');
  if (dot < 0) {
    choice.message = QStringLiteral("Unknown File Type");
    return choice;
  }
  choice.type = ImageFileTypeFromExtension(name.mid(dot + 1));
  if (!choice.type) choice.message = QStringLiteral("Unknown File Type");
  return choice;
}

ExportStatus Export(core::Document& doc, const QString& path, const QString& forced_type,
                    QStringList* written) {
  return Export(doc, path, forced_type, ExportSettings::FromPrefs(doc.prefs), written);
}

ExportStatus Export(core::Document& doc, const QString& path, const QString& forced_type,
                    const ExportSettings& settings, QStringList* written, ExportTimings* timings,
                    render::ExportProgress* progress) {
  QElapsedTimer clock;
  clock.start();
  std::unique_ptr<core::Document> copy;
  try {
    std::lock_guard<std::recursive_mutex> lock(core::RenderLock(doc));
    copy = core::CloneDocument(doc);
  } catch (const std::bad_alloc&) {
    return ExportStatus::kNotRendered;
  }
  copy->prompt = doc.prompt;
  const ExportStatus status = ExportCopy(*copy, path, forced_type, settings, written, timings, progress);
  if (timings) timings->renderMs = static_cast<double>(clock.nsecsElapsed()) / 1e6 - timings->writeMs;
  return status;
}

namespace {

// False (and the message shown) when a file of the export would replace something that is
// not a regular file.
bool TargetsAreFiles(core::Document& copy, const QStringList& files) {
  for (const QString& f : files) {
    if (storage::CheckOutputTarget(f) == storage::FileStatus::Ok) continue;
    copy.GetPrompt().Message(storage::NotRegularFileMessage(QDir::toNativeSeparators(f)));
    return false;
  }
  return true;
}

}  // namespace

ExportStatus ExportCopy(core::Document& copy, const QString& path, const QString& forced_type,
                        const ExportSettings& settings, QStringList* written, ExportTimings* timings,
                        render::ExportProgress* progress) {
  const TypeChoice choice = ChooseImageFileType(path, forced_type);
  if (!choice.type) {
    copy.GetPrompt().Message(choice.message);
    return ExportStatus::kRefused;
  }
  if (settings.mode == ExportMode::kAnimation && !SupportsAnimation(*choice.type)) {
    copy.GetPrompt().Message(copy.MessageText(QStringLiteral("AnimNotSupport"),
                                              QStringLiteral("Only .gif/.png support Animation")));
    return ExportStatus::kRefused;
  }
  const core::Prefs& p = copy.prefs;
  const OutputRequest request = RequestOf(p.RenderFrames, p.OutputSizeX(), p.OutputSizeY(),
                                          p.AlignHorizontal == 1, *choice.type, settings, path);
  // Every file's name is looked at before the render: a folder, FIFO or device under a name
  // is refused and left as it is.
  if (!TargetsAreFiles(copy, request.files)) return ExportStatus::kRefused;
  QElapsedTimer clock;
  clock.start();
  try {
    StreamedOutput out(request);
    // The files are written while the frames render.
    const bool rendered = out.Open() && RenderCopyInto(copy, NeedsOpaqueBackground(*choice.type), out,
                                                       progress, settings.method);
    if (timings) timings->renderMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    if (Cancelled(progress)) return ExportStatus::kCancelled;
    if (!rendered)
      return out.Failed() == StreamedOutput::Failure::kNone ? ExportStatus::kNotRendered
                                                            : ExportStatus::kNotWritten;
    clock.restart();
    const bool ok = out.Finish() && out.Commit();
    if (timings) timings->writeMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    if (!ok) return ExportStatus::kNotWritten;
    if (written) written->append(out.Files());
    return ExportStatus::kWritten;
  } catch (const std::bad_alloc&) {
    return ExportStatus::kNotWritten;  // nothing has been renamed into place yet
  }
}

}  // namespace exports
