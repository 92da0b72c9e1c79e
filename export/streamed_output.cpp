#include "export/streamed_output.h"

#include <algorithm>
#include <new>
#include <utility>

#include "core/document.h"
#include "core/render_lock.h"
#include "export/animated_gif.h"
#include "export/animated_png.h"
#include "export/pixel_view.h"
#include "export/png_stream.h"
#include "export/still_encoder.h"
#include "storage/staged_files.h"

namespace exports {

namespace {

// Thrown from the sink's calls to end the render; the output keeps what failed.
struct OutputFailed {};

// The frames at the end of a render whose PNG bands are put aside (see Help).
constexpr int32_t kTailFrames = 16;

// A staged file as the PNG stream's output.
class StagedOutput : public ByteOutput {
 public:
  StagedOutput(storage::StagedFiles& files, int file) : m_files(files), m_file(file) {}
  bool Append(const char* data, size_t n) override { return m_files.Append(m_file, data, n); }
  bool Overwrite(int64_t offset, const char* data, size_t n) override {
    return m_files.Overwrite(m_file, offset, data, n);
  }
  int64_t Size() const override { return m_files.Size(m_file); }

 private:
  storage::StagedFiles& m_files;
  int m_file;
};

}  // namespace

// One row of frames of a PNG strip: the image's rows of those frames (unused places stay
// transparent) and the frames still to come.
struct StreamedOutput::SheetRow {
  std::vector<uint32_t> pixels;
  int32_t framesLeft = 0;
};

StreamedOutput::StreamedOutput(OutputRequest request) : m_request(std::move(request)) {}

StreamedOutput::~StreamedOutput() {
  // The stream writes into the staged files: it goes first.
  m_png.reset();
}

bool StreamedOutput::Open() {
  m_files = std::make_unique<storage::StagedFiles>();
  for (const QString& f : m_request.files) {
    if (m_files->Add(f) < 0) {
      Fail(Failure::kWrite, m_files->Error());
      return false;
    }
  }
  return true;
}

void StreamedOutput::Fail(Failure kind, const QString& why) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_failure != Failure::kNone) return;
  m_failure = kind;
  m_error = why;
}

void StreamedOutput::Throw() {
  throw OutputFailed{};
}

StreamedOutput::Failure StreamedOutput::Failed() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_failure;
}

QString StreamedOutput::Error() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_error;
}

int32_t StreamedOutput::OutputFrame(int32_t rendered) const {
  const int32_t j = rendered - m_request.firstFrame;
  return j >= 0 && j < m_request.Frames() ? j : -1;
}

void StreamedOutput::Begin(int32_t frames, int32_t w, int32_t h) {
  const StripLayout& l = m_request.layout;
  if (!m_files || w != l.frameWidth || h != l.frameHeight || m_request.firstFrame < 0 ||
      m_request.Frames() <= 0 || m_request.firstFrame + m_request.Frames() > frames ||
      (m_request.mode == ExportMode::kFrames && m_request.files.size() != m_request.Frames())) {
    Fail(Failure::kMismatch);
    Throw();
  }
  m_w = w;
  m_h = h;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_framesLeft = frames;
  }
  m_loose.assign(static_cast<size_t>(frames), {});
  if (m_request.mode == ExportMode::kAnimation) m_encoded.assign(static_cast<size_t>(m_request.Frames()), {});
  if (m_request.mode != ExportMode::kStrip) return;
  if (!l.Valid()) {
    Fail(Failure::kEncode);
    Throw();
  }
  m_pngStrip = m_request.type == ImageFileType::kPng;
  if (!m_pngStrip) {
    if (!m_sheet.Allocate(l.Width(), l.Height())) throw std::bad_alloc();
    return;
  }
  m_pngOut = std::make_unique<StagedOutput>(*m_files, 0);
  m_png = std::make_unique<PngStream>(l.Width(), l.Height(), *m_pngOut);
  if (!m_png->Valid()) {
    Fail(Failure::kEncode);
    Throw();
  }
  const size_t rows = static_cast<size_t>(l.Rows());
  m_rows.resize(rows);
  m_rowDone.assign(rows, 0);
  m_rowBandsLeft.assign(rows, 0);
  m_bandClaimed.assign(static_cast<size_t>(m_png->Bands()), 0);
  for (int32_t b = 0; b < m_png->Bands(); ++b) {
    const auto [r0, r1] = RowsOfBand(b);
    for (int32_t r = r0; r <= r1; ++r) ++m_rowBandsLeft[static_cast<size_t>(r)];
  }
}

std::pair<int32_t, int32_t> StreamedOutput::RowsOfBand(int32_t band) const {
  const int32_t first = std::max(0, m_png->FirstRow(band) - 1), last = m_png->EndRow(band) - 1;
  return {first / m_h, last / m_h};
}

bool StreamedOutput::Ready(int32_t band) const {
  if (m_bandClaimed[static_cast<size_t>(band)] != 0) return false;
  const auto [r0, r1] = RowsOfBand(band);
  for (int32_t r = r0; r <= r1; ++r)
    if (m_rowDone[static_cast<size_t>(r)] == 0) return false;
  return true;
}

render::FrameTarget StreamedOutput::Target(int32_t f) {
  const int32_t j = OutputFrame(f);
  const StripLayout& l = m_request.layout;
  if (j >= 0 && m_request.mode == ExportMode::kStrip) {
    if (!m_pngStrip)
      return {m_sheet.pixels.data() + static_cast<int64_t>(l.FrameY(j)) * m_sheet.width + l.FrameX(j),
              m_sheet.width};
    const size_t r = static_cast<size_t>(j / l.columns);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_rows[r]) {
      auto row = std::make_unique<SheetRow>();
      row->pixels.assign(static_cast<size_t>(l.Width()) * static_cast<size_t>(m_h), 0u);
      row->framesLeft = std::min(l.columns, l.frames - static_cast<int32_t>(r) * l.columns);
      m_rows[r] = std::move(row);
    }
    return {m_rows[r]->pixels.data() + l.FrameX(j), l.Width()};
  }
  std::vector<uint32_t>& loose = m_loose[static_cast<size_t>(f)];
  loose.resize(static_cast<size_t>(m_w) * static_cast<size_t>(m_h));
  return {loose.data(), m_w};
}

void StreamedOutput::Finished(int32_t f) {
  // The frame is taken (its bands encoded or put aside) before it counts as done: when
  // the count reaches 0 every band is encoded or waits in the put-aside list, which the
  // worker of the last frame drains with those that help.
  try {
    TakeFrame(f);
  } catch (...) {
    Abandon();
    throw;
  }
  bool last = false;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    last = --m_framesLeft == 0;
    if (last) m_putAsideChanged.notify_all();
  }
  if (last) EncodePutAside(false);
}

void StreamedOutput::TakeFrame(int32_t f) {
  const int32_t j = OutputFrame(f);
  std::vector<uint32_t>& loose = m_loose[static_cast<size_t>(f)];
  if (j < 0) {
    std::vector<uint32_t>().swap(loose);
    return;
  }
  switch (m_request.mode) {
    case ExportMode::kStrip:
      if (m_pngStrip) FinishedPngFrame(j);
      return;
    case ExportMode::kFrames: {
      const QByteArray bytes =
          EncodeStill(PixelView{loose.data(), m_w, m_h, m_w}, m_request.type, 1, m_request.jpegQuality);
      std::vector<uint32_t>().swap(loose);
      if (bytes.isEmpty()) {
        Fail(Failure::kEncode);
        Throw();
      }
      if (!m_files->Append(j, bytes.constData(), static_cast<size_t>(bytes.size())) || !m_files->Close(j)) {
        Fail(Failure::kWrite, m_files->Error());
        Throw();
      }
      return;
    }
    case ExportMode::kAnimation: {
      QByteArray bytes =
          EncodeStill(PixelView{loose.data(), m_w, m_h, m_w}, m_request.type, 1, m_request.jpegQuality);
      std::vector<uint32_t>().swap(loose);
      if (bytes.isEmpty()) {
        Fail(Failure::kEncode);
        Throw();
      }
      m_encoded[static_cast<size_t>(j)] = std::move(bytes);
      return;
    }
  }
}

void StreamedOutput::FinishedPngFrame(int32_t j) {
  const int32_t r = j / m_request.layout.columns;
  std::vector<int32_t> ready;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (--m_rows[static_cast<size_t>(r)]->framesLeft == 0) {
      m_rowDone[static_cast<size_t>(r)] = 1;
      // The bands that read this row's image rows, and the one that reads its last row
      // as the row above its own.
      const int32_t height = m_request.layout.Height();
      const int32_t y0 = r * m_h, y1 = std::min(height - 1, (r + 1) * m_h);
      const int32_t b0 = y0 / (m_png->EndRow(0) - m_png->FirstRow(0));
      for (int32_t b = b0; b < m_png->Bands() && m_png->FirstRow(b) <= y1; ++b)
        if (Ready(b)) {
          m_bandClaimed[static_cast<size_t>(b)] = 1;
          ready.push_back(b);
        }
    }
    // Within the last frames a worker renders first and deflates later (as it helps, or
    // with the last frame): the last band can start only once the last frame is in.
    if (m_framesLeft <= kTailFrames && !ready.empty()) {
      m_putAside.insert(m_putAside.end(), ready.begin(), ready.end());
      ready.clear();
      m_putAsideChanged.notify_all();
    }
  }
  for (int32_t b : ready) EncodeBand(b);
}

void StreamedOutput::EncodePutAside(bool wait) {
  for (;;) {
    int32_t band = 0;
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      if (wait)
        m_putAsideChanged.wait(lock, [&] { return !m_putAside.empty() || m_framesLeft == 0 || m_abandoned; });
      if (m_abandoned || m_putAside.empty()) return;
      band = m_putAside.front();
      m_putAside.pop_front();
    }
    try {
      EncodeBand(band);
    } catch (...) {
      Abandon();
      throw;
    }
  }
}

void StreamedOutput::Help() {
  EncodePutAside(true);
}

void StreamedOutput::Abandon() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_abandoned = true;
  m_putAsideChanged.notify_all();
}

void StreamedOutput::EncodeBand(int32_t band) {
  const int32_t width = m_request.layout.Width();
  const bool ok = m_png->Encode(band, [&](int32_t y) {
    return m_rows[static_cast<size_t>(y / m_h)]->pixels.data() + static_cast<size_t>(y % m_h) * width;
  });
  if (!ok) {
    const QString why = m_files->Error();
    Fail(why.isEmpty() ? Failure::kEncode : Failure::kWrite, why);
    Throw();
  }
  std::lock_guard<std::mutex> lock(m_mutex);
  const auto [r0, r1] = RowsOfBand(band);
  for (int32_t r = r0; r <= r1; ++r)
    if (--m_rowBandsLeft[static_cast<size_t>(r)] == 0) m_rows[static_cast<size_t>(r)].reset();
}

bool StreamedOutput::Finish() {
  if (!m_files || Failed() != Failure::kNone) return false;
  auto writeWhole = [this](const QByteArray& bytes) {
    if (bytes.isEmpty()) {
      Fail(Failure::kEncode);
      return false;
    }
    if (!m_files->Append(0, bytes.constData(), static_cast<size_t>(bytes.size()))) {
      Fail(Failure::kWrite, m_files->Error());
      return false;
    }
    return true;
  };
  switch (m_request.mode) {
    case ExportMode::kStrip:
      if (m_pngStrip) {
        if (!m_png || !m_png->Finish()) {
          const QString why = m_files->Error();
          Fail(why.isEmpty() ? Failure::kEncode : Failure::kWrite, why);
          return false;
        }
        return true;
      }
      return writeWhole(EncodeStill(PixelView::Of(m_sheet), m_request.type, 0, m_request.jpegQuality));
    case ExportMode::kFrames:
      return true;
    case ExportMode::kAnimation: {
      const int32_t w = m_request.layout.frameWidth, h = m_request.layout.frameHeight;
      if (std::any_of(m_encoded.begin(), m_encoded.end(), [](const QByteArray& b) { return b.isEmpty(); })) {
        Fail(Failure::kEncode);
        return false;
      }
      return writeWhole(m_request.type == ImageFileType::kGif
                            ? AssembleAnimatedGif(m_encoded, m_request.order, w, h, m_request.timing)
                            : AssembleAnimatedPng(m_encoded, m_request.order, w, h, m_request.timing));
    }
  }
  return false;
}

bool StreamedOutput::Commit() {
  if (!m_files || Failed() != Failure::kNone) return false;
  m_png.reset();
  if (!m_files->Commit(m_request.keepUnchanged)) {
    Fail(Failure::kWrite, m_files->Error());
    return false;
  }
  return true;
}

bool RenderCopyInto(core::Document& copy, bool opaqueBackground, StreamedOutput& out,
                    render::ExportProgress* progress, render::ExportMethod method) {
  return render::RenderCopyIntoSink(copy, render::ExportRenderRequest::AllFrames(opaqueBackground, method),
                                    out, progress);
}

bool RenderInto(const core::Document& doc, bool opaqueBackground, StreamedOutput& out,
                render::ExportProgress* progress, render::ExportMethod method) {
  std::unique_ptr<core::Document> copy;
  try {
    std::lock_guard<std::recursive_mutex> lock(core::RenderLock(doc));
    copy = core::CloneDocument(doc);
  } catch (const std::bad_alloc&) {
    return false;
  }
  copy->prompt = doc.prompt;
  return RenderCopyInto(*copy, opaqueBackground, out, progress, method);
}

bool FeedStrip(const RenderedStrip& strip, StreamedOutput& out) {
  try {
    const StripLayout rendered = strip.Layout();
    out.Begin(strip.frames, strip.frameWidth, strip.frameHeight);
    for (int32_t f = 0; f < strip.frames; ++f) {
      const render::FrameTarget t = out.Target(f);
      const PixelView from =
          PixelView::Of(strip.pixels)
              .Sub(rendered.FrameX(f), rendered.FrameY(f), strip.frameWidth, strip.frameHeight);
      for (int32_t y = 0; y < strip.frameHeight; ++y)
        std::copy_n(from.Row(y), strip.frameWidth, t.pixels + static_cast<int64_t>(y) * t.stride);
      out.Finished(f);
    }
  } catch (...) {
    return false;
  }
  return true;
}

}  // namespace exports
