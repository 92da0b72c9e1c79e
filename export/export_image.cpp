#include "export/export_image.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "core/document.h"
#include "core/parallel_for.h"
#include "core/prefs.h"
#include "core/prompt.h"
#include "core/render_lock.h"
#include "export/animated_gif.h"
#include "export/animated_png.h"
#include "export/frame_sequence.h"
#include "export/gif_encoder.h"
#include "export/still_encoder.h"
#include "render/effects/export_progress.h"
#include "render/effects/render_settings.h"
#include "storage/atomic_file.h"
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

render::ExportRenderRequest StripRequest(bool opaque_background, render::ExportMethod method) {
  render::ExportRenderRequest request;
  request.opaqueBackground = opaque_background;
  request.method = method;
  return request;
}

}  // namespace

RenderedStrip RenderCopyStrip(core::Document& copy, bool opaque_background, render::ExportProgress* progress,
                              render::ExportMethod method) {
  core::LayerBitmap pixels =
      render::RenderCopyForExport(copy, StripRequest(opaque_background, method), progress);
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

PixelView FrameOf(const RenderedStrip& strip, int32_t j) {
  const StripLayout layout = strip.Layout();
  return PixelView::Of(strip.pixels)
      .Sub(layout.FrameX(j), layout.FrameY(j), strip.frameWidth, strip.frameHeight);
}

// The frames copied into rows of `columns` frames (unused places stay transparent).
core::LayerBitmap Relayout(const RenderedStrip& strip, const StripLayout& to) {
  core::LayerBitmap out;
  if (!to.Valid() || !out.Allocate(to.Width(), to.Height())) return out;
  for (int32_t j = 0; j < strip.frames; ++j) {
    const PixelView frame = FrameOf(strip, j);
    for (int32_t y = 0; y < frame.height; ++y)
      std::copy(frame.Row(y), frame.Row(y) + frame.width, out.Row(to.FrameY(j) + y) + to.FrameX(j));
  }
  return out;
}

bool Cancelled(const render::ExportProgress* progress) {
  return progress != nullptr && progress->Cancelled();
}

// Every frame encoded on its own, the frames spread over the render threads. A cancel
// leaves the frames not started empty.
bool EncodeFrames(const RenderedStrip& strip, ImageFileType type, std::vector<QByteArray>& encoded,
                  const render::ExportProgress* progress) {
  encoded.assign(static_cast<size_t>(strip.frames), QByteArray());
  core::ParallelFor(encoded.size(), render::ResolveThreadCount(render::DefaultRenderSettings()),
                    [&](size_t j, int32_t) {
                      if (Cancelled(progress)) return;
                      encoded[j] = EncodeStill(FrameOf(strip, static_cast<int32_t>(j)), type, 1);
                    });
  return std::none_of(encoded.begin(), encoded.end(), [](const QByteArray& b) { return b.isEmpty(); });
}

QByteArray EncodeAnimation(const RenderedStrip& strip, ImageFileType type, const ExportSettings& settings,
                           const render::ExportProgress* progress) {
  std::vector<QByteArray> encoded;
  if (!EncodeFrames(strip, type, encoded, progress)) return {};
  const std::vector<int> order = AnimationFrameSequence(strip.frames, settings.bidirectional);
  return type == ImageFileType::kGif
             ? AssembleAnimatedGif(encoded, order, strip.frameWidth, strip.frameHeight, settings.timing)
             : AssembleAnimatedPng(encoded, order, strip.frameWidth, strip.frameHeight, settings.timing);
}

}  // namespace

namespace {

bool EncodeAndWrite(const RenderedStrip& strip, ImageFileType type, const ExportSettings& settings,
                    const QString& path, QStringList* written, const render::ExportProgress* progress) {
  std::vector<std::pair<QString, QByteArray>> files;
  switch (settings.mode) {
    case ExportMode::kStrip: {
      QByteArray bytes;
      if (settings.columns > 0) {
        const core::LayerBitmap grid = Relayout(
            strip, StripLayout::Grid(strip.frameWidth, strip.frameHeight, strip.frames, settings.columns));
        bytes = EncodeStill(PixelView::Of(grid), type);
      } else {
        bytes = EncodeStill(PixelView::Of(strip.pixels), type);
      }
      if (bytes.isEmpty()) return false;
      files.emplace_back(path, std::move(bytes));
      break;
    }
    case ExportMode::kFrames: {
      std::vector<QByteArray> encoded;
      if (!EncodeFrames(strip, type, encoded, progress)) return false;
      for (int32_t j = 0; j < strip.frames; ++j)
        files.emplace_back(FrameFileName(path, j), std::move(encoded[static_cast<size_t>(j)]));
      break;
    }
    case ExportMode::kAnimation: {
      if (!SupportsAnimation(type)) return false;
      QByteArray bytes = EncodeAnimation(strip, type, settings, progress);
      if (bytes.isEmpty()) return false;
      files.emplace_back(path, std::move(bytes));
      break;
    }
  }
  if (Cancelled(progress) || !storage::WriteFilesAtomically(files)) return false;
  if (written)
    for (const auto& f : files) written->append(f.first);
  return true;
}

}  // namespace

bool WriteRenderedStrip(const RenderedStrip& strip, ImageFileType type, const ExportSettings& settings,
                        const QString& path, QStringList* written, const render::ExportProgress* progress) {
  if (strip.pixels.Empty() || strip.frames <= 0) return false;
  try {
    return EncodeAndWrite(strip, type, settings, path, written, progress);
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
  // The path is looked at before the render and every frame file's name once the frames are
  // known: a folder, FIFO or device under a name is refused and left as it is.
  if (!TargetsAreFiles(copy, {path})) return ExportStatus::kRefused;
  QElapsedTimer clock;
  clock.start();
  const RenderedStrip strip =
      RenderCopyStrip(copy, NeedsOpaqueBackground(*choice.type), progress, settings.method);
  if (timings) timings->renderMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
  if (Cancelled(progress)) return ExportStatus::kCancelled;
  if (strip.pixels.Empty()) return ExportStatus::kNotRendered;
  if (settings.mode == ExportMode::kFrames) {
    QStringList frames;
    for (int32_t j = 1; j < strip.frames; ++j) frames.append(FrameFileName(path, j));
    if (!TargetsAreFiles(copy, frames)) return ExportStatus::kRefused;
  }
  clock.restart();
  const bool ok = WriteRenderedStrip(strip, *choice.type, settings, path, written, progress);
  if (timings) timings->writeMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
  if (!ok && Cancelled(progress)) return ExportStatus::kCancelled;
  return ok ? ExportStatus::kWritten : ExportStatus::kNotWritten;
}

}  // namespace exports
