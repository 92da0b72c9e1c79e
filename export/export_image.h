#pragma once
// Export of a design as image files: the frames rendered at the render frame count and
// reduced to output size, written as one stitched strip, as one file per frame, or as an
// animated GIF or PNG. Every file is written through a temporary file beside it and
// renamed into place when complete, so a failure or a cancel never leaves a partial file
// and never touches a previous one.
//
// Threading: an export renders a copy of the design with a renderer of its own, so it may
// run on any thread beside the editor's render thread; only the copy is made under the
// document lock.
#include <QString>
#include <QStringList>
#include <optional>

#include "core/layer_bitmap.h"
#include "export/animation_timing.h"
#include "export/image_file_type.h"
#include "export/strip_layout.h"
#include "render/effects/export_render.h"

namespace core {
class Document;
struct Prefs;
}  // namespace core

namespace exports {

enum class ExportMode { kStrip = 0, kFrames = 1, kAnimation = 2 };

// Everything that decides what the files look like. FromPrefs takes it from the design;
// the command line overrides single fields.
struct ExportSettings {
  ExportMode mode = ExportMode::kStrip;
  int32_t columns = 0;  // strip written in rows of this many frames; 0 = as rendered
  AnimationTiming timing;
  bool bidirectional = false;
  // How the frames are rendered (the pixels are the same): in bands, or every layer's
  // strip as the reference.
  render::ExportMethod method = render::ExportMethod::kBands;

  static ExportSettings FromPrefs(const core::Prefs& prefs);
};

// A rendered strip at output size: frames of frameWidth x frameHeight laid out in one
// row (horizontal) or one column.
struct RenderedStrip {
  core::LayerBitmap pixels;
  int32_t frameWidth = 0;
  int32_t frameHeight = 0;
  int32_t frames = 0;
  bool horizontal = false;

  StripLayout Layout() const;
};

// Renders every frame of the design for export (opaque background for the types without
// alpha) from a copy of the document taken under its lock, with a renderer of its own
// (see render::RenderForExport): the document and the editor's renderer are not touched
// and edits are not held up. Empty pixels when the design cannot be rendered (a message
// has been shown where the renderer gives one) or the render was cancelled.
RenderedStrip RenderStrip(const core::Document& doc, bool opaque_background,
                          render::ExportProgress* progress = nullptr,
                          render::ExportMethod method = render::ExportMethod::kBands);
// The same on a copy the caller made (core::CloneDocument), which this changes (see
// render::RenderCopyForExport).
RenderedStrip RenderCopyStrip(core::Document& copy, bool opaque_background,
                              render::ExportProgress* progress = nullptr,
                              render::ExportMethod method = render::ExportMethod::kBands);

// Encodes and writes a rendered strip. `written` receives the files made, in order.
// False when anything could not be encoded or written, or when `progress` was cancelled
// before the files were written; then no file has been changed.
bool WriteRenderedStrip(const RenderedStrip& strip, ImageFileType type, const ExportSettings& settings,
                        const QString& path, QStringList* written = nullptr,
                        const render::ExportProgress* progress = nullptr);

// The file type asked for: the forced type (".bmp32", ".bmp24", ".png", ".tga", ".jpg"
// or ".gif", as the export dialog's filters give it) when not empty, else the extension
// of the path's file name. On failure the message to show ("Unknown File Type", also for a
// file name without ".").
struct TypeChoice {
  std::optional<ImageFileType> type;
  QString message;
};
TypeChoice ChooseImageFileType(const QString& path, const QString& forced_type);

enum class ExportStatus {
  kWritten,
  kRefused,      // unknown type, animation in a type without animation, or a file name that
                 // is a folder, FIFO, device or socket: message shown
  kNotRendered,  // the design could not be rendered
  kNotWritten,   // an encoder or the file system failed: no file changed, no message
  kCancelled,    // the progress token was cancelled: no file changed
};

// Where the time of an export went: rendering (with the copy of the document and the
// reduction to output size) and encoding with writing.
struct ExportTimings {
  double renderMs = 0.0;
  double writeMs = 0.0;
};

// Export(path, forced type) as the editor's command and the control protocol call it:
// type and mode from the path and the design's settings, messages through the
// document's prompt. The design is copied under the document lock and the copy is
// rendered and written on the calling thread, so the lock is held only for the copy.
ExportStatus Export(core::Document& doc, const QString& path, const QString& forced_type = {},
                    QStringList* written = nullptr);

// The same with explicit settings (the command line's overrides). `progress` (may be
// null) is told the frames rendered; its cancel stops the export between work items
// (rendering, reducing, encoding frames) and writes nothing. A cancel that comes once the
// files are being written is too late: the export completes.
ExportStatus Export(core::Document& doc, const QString& path, const QString& forced_type,
                    const ExportSettings& settings, QStringList* written = nullptr,
                    ExportTimings* timings = nullptr, render::ExportProgress* progress = nullptr);

// The same on a copy the caller made (core::CloneDocument on the editing thread, with the
// prompt it may use set), so that the export may run on another thread. The copy is
// changed (see render::RenderCopyForExport).
ExportStatus ExportCopy(core::Document& copy, const QString& path, const QString& forced_type,
                        const ExportSettings& settings, QStringList* written = nullptr,
                        ExportTimings* timings = nullptr, render::ExportProgress* progress = nullptr);

}  // namespace exports
