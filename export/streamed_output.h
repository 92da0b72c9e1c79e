#pragma once
// One image output written while its frames render, so that a run holds neither all the
// frames nor the whole file: a FrameSink for the band render that encodes as the frames
// arrive. The files go to temporary files beside their targets and are renamed into place
// together by Commit once complete.
//  - A PNG strip (any layout): the image's bands of rows are deflated as soon as the frames
//    that fill them are in, on the worker that brought the last of them, and written out
//    in order; only the rows of frames not yet written are held.
//  - Frame files: each frame is encoded and written when it arrives.
//  - Animations: each frame is encoded when it arrives; the file is put together from the
//    encoded frames at the end.
//  - Strips of the other types: the image is held whole and encoded at the end.
// The bytes are those of encoding the whole strip (EncodeStill) or each frame on its own.
#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "core/layer_bitmap.h"
#include "export/animation_timing.h"
#include "export/export_image.h"
#include "export/image_file_type.h"
#include "export/strip_layout.h"
#include "render/effects/frame_sink.h"
#include "storage/image_io.h"

namespace storage {
class StagedFiles;
}

namespace exports {

class ByteOutput;
class PngStream;

// What an output takes from the rendered frames and how it writes them.
struct OutputRequest {
  ExportMode mode = ExportMode::kStrip;
  ImageFileType type = ImageFileType::kPng;
  // Output frame j (0 .. frames - 1) is rendered frame firstFrame + j; strips lay them
  // out so (layout.frames is the output's frame count).
  StripLayout layout;
  int32_t firstFrame = 0;
  QStringList files;       // strips and animations: one; frame files: one per frame
  std::vector<int> order;  // animations: the output's frames as played
  AnimationTiming timing;
  int jpegQuality = storage::kDefaultJpegQuality;
  // A file whose target holds its bytes already is not put in place: the target keeps its
  // time.
  bool keepUnchanged = false;

  int32_t Frames() const { return layout.frames; }
};

class StreamedOutput : public render::FrameSink {
 public:
  explicit StreamedOutput(OutputRequest request);
  ~StreamedOutput() override;

  // Opens the temporary files. False (with Error()) when one cannot be made.
  bool Open();

  void Begin(int32_t frames, int32_t w, int32_t h) override;
  render::FrameTarget Target(int32_t f) override;
  void Finished(int32_t f) override;
  // A PNG strip's bands that become ready within the last frames are put aside, so that
  // their workers take the last frames first, and deflated here by the workers that are
  // out of frames (and by the worker of the last frame).
  void Help() override;
  void Abandon() override;

  // Once the render has given every frame: the files completed, still temporary. False
  // with Error() when anything could not be encoded or written.
  bool Finish();
  // Every file renamed over its target. False with Error() when a rename failed.
  bool Commit();

  enum class Failure { kNone, kEncode, kWrite, kMismatch };
  Failure Failed() const;
  // What failed: the file and the system's reason for a write; empty for an encoding
  // failure (the caller names the output).
  QString Error() const;
  const QStringList& Files() const { return m_request.files; }

 private:
  struct SheetRow;
  int32_t OutputFrame(int32_t rendered) const;  // -1: not taken
  void Fail(Failure kind, const QString& why = {});
  [[noreturn]] void Throw();
  void TakeFrame(int32_t f);  // Finished without the count of frames left
  void FinishedPngFrame(int32_t j);
  void EncodeBand(int32_t band);
  // Encodes bands put aside until there are none (waiting for more while frames are still
  // to come when `wait` is set).
  void EncodePutAside(bool wait);
  // The sheet rows band `band` reads: its rows and the row above them.
  std::pair<int32_t, int32_t> RowsOfBand(int32_t band) const;
  bool Ready(int32_t band) const;  // with m_mutex held

  OutputRequest m_request;
  std::unique_ptr<storage::StagedFiles> m_files;
  mutable std::mutex m_mutex;
  Failure m_failure = Failure::kNone;
  QString m_error;
  int32_t m_w = 0, m_h = 0;
  bool m_pngStrip = false;

  // Rendered frames that the output does not take, and frames of frame files and
  // animations: a buffer each until they are finished.
  std::vector<std::vector<uint32_t>> m_loose;
  // Strips other than PNG: the whole image.
  core::LayerBitmap m_sheet;
  // PNG strips: the rows of frames of the image, made when their first frame comes and
  // dropped once every band that reads them is written.
  std::vector<std::unique_ptr<SheetRow>> m_rows;
  std::vector<int32_t> m_rowBandsLeft;  // bands still to read each row of frames
  std::vector<char> m_rowDone;          // every frame of the row is in
  std::unique_ptr<ByteOutput> m_pngOut;
  std::unique_ptr<PngStream> m_png;
  std::vector<char> m_bandClaimed;
  std::deque<int32_t> m_putAside;  // ready bands not yet taken by a worker
  int32_t m_framesLeft = 0;        // frames still to be finished
  bool m_abandoned = false;
  std::condition_variable m_putAsideChanged;
  // Animations: every frame encoded.
  std::vector<QByteArray> m_encoded;
};

// Renders the design for export from a copy of the document, as RenderStrip does, into
// `out` (opened): the render's frames go to it as they are finished. True when every
// frame went in; false when the design could not be rendered or the render was stopped
// (out.Failed() tells whether the output itself failed).
bool RenderInto(const core::Document& doc, bool opaqueBackground, StreamedOutput& out,
                render::ExportProgress* progress = nullptr,
                render::ExportMethod method = render::ExportMethod::kBands);
// The same on a copy the caller made (core::CloneDocument), which this changes.
bool RenderCopyInto(core::Document& copy, bool opaqueBackground, StreamedOutput& out,
                    render::ExportProgress* progress = nullptr,
                    render::ExportMethod method = render::ExportMethod::kBands);

// Hands every frame of a rendered strip to `out`, as a render would.
bool FeedStrip(const RenderedStrip& strip, StreamedOutput& out);

}  // namespace exports
