#include "cli/output_writer.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "cli/unchanged_files.h"
#include "core/parallel_for.h"
#include "export/animated_gif.h"
#include "export/animated_png.h"
#include "export/frame_sequence.h"
#include "export/pixel_view.h"
#include "export/still_encoder.h"
#include "render/effects/render_settings.h"
#include "storage/atomic_file.h"

namespace cli {

namespace {

using exports::PixelView;

// Frame j of the output: frame firstFrame + j of the rendered strip.
PixelView FrameView(const exports::RenderedStrip& strip, const ImageJob& job, int j) {
  const exports::StripLayout rendered = strip.Layout();
  const int f = job.firstFrame + j;
  return PixelView::Of(strip.pixels)
      .Sub(rendered.FrameX(f), rendered.FrameY(f), strip.frameWidth, strip.frameHeight);
}

// The frames of a strip output in their planned rows. Where they already lie so in the
// rendered strip (a run of it in its own direction), the view points into it and
// `sheet` stays empty.
PixelView SheetView(const exports::RenderedStrip& strip, const ImageJob& job, core::LayerBitmap& sheet) {
  const exports::StripLayout to = job.Layout();
  const int w = strip.frameWidth, h = strip.frameHeight;
  const PixelView all = PixelView::Of(strip.pixels);
  if (strip.horizontal && to.columns == job.frameCount)
    return all.Sub(job.firstFrame * w, 0, job.frameCount * w, h);
  if (!strip.horizontal && to.columns == 1) return all.Sub(0, job.firstFrame * h, w, job.frameCount * h);
  if (!to.Valid() || !sheet.Allocate(to.Width(), to.Height())) return {};
  for (int j = 0; j < job.frameCount; ++j) {
    const PixelView frame = FrameView(strip, job, j);
    for (int y = 0; y < h; ++y)
      std::copy(frame.Row(y), frame.Row(y) + w, sheet.Row(to.FrameY(j) + y) + to.FrameX(j));
  }
  return PixelView::Of(sheet);
}

// Every frame of the output encoded on its own, the frames spread over the render threads.
bool EncodeFrames(const exports::RenderedStrip& strip, const ImageJob& job,
                  std::vector<QByteArray>& encoded) {
  encoded.assign(static_cast<size_t>(job.frameCount), QByteArray());
  core::ParallelFor(encoded.size(), render::ResolveThreadCount(render::DefaultRenderSettings()),
                    [&](size_t j, int32_t) {
                      encoded[j] = exports::EncodeStill(FrameView(strip, job, static_cast<int>(j)),
                                                        job.type.type, 1, job.jpegQuality);
                    });
  return std::none_of(encoded.begin(), encoded.end(), [](const QByteArray& b) { return b.isEmpty(); });
}

QString CannotEncode(const ImageJob& job) {
  return QStringLiteral("cannot encode %1 as %2 (too large for the format, or out of memory)")
      .arg(job.files.value(0), job.type.format);
}

bool Write(const exports::RenderedStrip& strip, const ImageJob& job, QString* error) {
  std::vector<std::pair<QString, QByteArray>> files;
  switch (job.kind) {
    case OutputKind::kStrip: {
      core::LayerBitmap sheet;
      const PixelView view = SheetView(strip, job, sheet);
      QByteArray bytes =
          view.Empty() ? QByteArray() : exports::EncodeStill(view, job.type.type, 0, job.jpegQuality);
      if (bytes.isEmpty()) {
        *error = CannotEncode(job);
        return false;
      }
      files.emplace_back(job.files.value(0), std::move(bytes));
      break;
    }
    case OutputKind::kFrames: {
      std::vector<QByteArray> encoded;
      if (!EncodeFrames(strip, job, encoded)) {
        *error = CannotEncode(job);
        return false;
      }
      for (int j = 0; j < job.frameCount; ++j)
        files.emplace_back(job.files.value(j), std::move(encoded[static_cast<size_t>(j)]));
      break;
    }
    case OutputKind::kAnimation: {
      std::vector<QByteArray> encoded;
      QByteArray bytes;
      if (EncodeFrames(strip, job, encoded)) {
        const std::vector<int> order = exports::AnimationFrameSequence(job.frameCount, job.bidirectional);
        bytes =
            job.type.type == exports::ImageFileType::kGif
                ? exports::AssembleAnimatedGif(encoded, order, job.frameWidth, job.frameHeight, job.timing)
                : exports::AssembleAnimatedPng(encoded, order, job.frameWidth, job.frameHeight, job.timing);
      }
      if (bytes.isEmpty()) {
        *error = CannotEncode(job);
        return false;
      }
      files.emplace_back(job.files.value(0), std::move(bytes));
      break;
    }
  }
  QString why;
  if (!storage::WriteFilesAtomically(ChangedFiles(std::move(files)), &why)) {
    *error = QStringLiteral("cannot write %1").arg(why);
    return false;
  }
  return true;
}

}  // namespace

bool WriteImageJob(const exports::RenderedStrip& strip, const ImageJob& job, QString* error) {
  QString why;
  bool ok = false;
  if (strip.pixels.Empty() || strip.frameWidth != job.frameWidth || strip.frameHeight != job.frameHeight ||
      job.firstFrame + job.frameCount > strip.frames || job.frameCount <= 0) {
    why = QStringLiteral("%1: the rendered frames do not match the output").arg(job.files.value(0));
  } else {
    try {
      ok = Write(strip, job, &why);
    } catch (const std::bad_alloc&) {
      why = QStringLiteral("cannot write %1: out of memory").arg(job.files.value(0));  // nothing renamed yet
    }
  }
  if (!ok && error) *error = why;
  return ok;
}

}  // namespace cli
