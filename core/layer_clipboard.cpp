#include "core/layer_clipboard.h"

#include <QtEndian>
#include <cstring>
#include <limits>

#include "core/document.h"
#include "core/layer_fields.h"
#include "core/text_value.h"

namespace core {

namespace {

constexpr char kTag[4] = {'P', 'V', 'L', '2'};
constexpr int32_t kVersion = 1;
constexpr int kTextArea = 2048;  // bytes of each fixed text area
// Largest picture accepted from a block: the block itself bounds it, this keeps the
// product of the dimensions far from overflow.
constexpr int64_t kMaxImageSide = 1 << 16;

class Writer {
 public:
  explicit Writer(QByteArray& out) : out_(out) {}
  void operator()(int32_t v) {
    const uint32_t le = qToLittleEndian(static_cast<uint32_t>(v));
    out_.append(reinterpret_cast<const char*>(&le), 4);
  }
  void operator()(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    (*this)(static_cast<int32_t>(bits));
  }
  void operator()(const QString& s) {
    (*this)(static_cast<int32_t>(s.size()));
    for (QChar c : s) {
      const uint16_t le = qToLittleEndian(c.unicode());
      out_.append(reinterpret_cast<const char*>(&le), 2);
    }
  }
  void TextArea(const QString& s) {
    QByteArray area(kTextArea, '\0');
    const qsizetype units = std::min<qsizetype>(s.size(), kTextArea / 2 - 1);
    for (qsizetype i = 0; i < units; ++i) qToLittleEndian(s[i].unicode(), area.data() + 2 * i);
    out_.append(area);
  }

 private:
  QByteArray& out_;
};

class Reader {
 public:
  explicit Reader(const QByteArray& in) : in_(in) {}
  bool ok() const { return ok_; }
  qsizetype remaining() const { return in_.size() - pos_; }
  const char* Take(qsizetype n) {
    if (!ok_ || n < 0 || remaining() < n) {
      ok_ = false;
      return nullptr;
    }
    const char* p = in_.constData() + pos_;
    pos_ += n;
    return p;
  }
  void operator()(int32_t& v) {
    const char* p = Take(4);
    v = p ? static_cast<int32_t>(qFromLittleEndian<uint32_t>(p)) : 0;
  }
  void operator()(float& v) {
    int32_t bits = 0;
    (*this)(bits);
    std::memcpy(&v, &bits, 4);
  }
  void operator()(QString& s) {
    int32_t n = 0;
    (*this)(n);
    if (n < 0 || n > remaining() / 2) {
      ok_ = false;
      return;
    }
    const char* p = Take(static_cast<qsizetype>(n) * 2);
    if (!p) return;
    s.resize(n);
    for (int32_t i = 0; i < n; ++i) s[i] = QChar(qFromLittleEndian<uint16_t>(p + 2 * i));
  }

 private:
  const QByteArray& in_;
  qsizetype pos_ = 0;
  bool ok_ = true;
};

// A block may come from another program: its texts are held to what a design can store
// (a picture path stays as it names the file).
void CleanTexts(LayerParams& p) {
  for (const LayerField& f : LayerFields()) {
    if (f.type != FieldType::kText) continue;
    QString& text = *f.textOf(p);
    text = CutToCapacity(f.file == FileForm::kFile ? text : CleanTextValue(text), f.capacity);
  }
}

}  // namespace

QByteArray BuildLayerBlock(const Document& doc, int index0) {
  QByteArray out;
  const Layer* layer = doc.LayerAt(index0);
  if (!layer) return out;
  Writer w(out);
  out.append(kTag, 4);
  w(kVersion);
  VisitLayerFields(layer->Params(), w);
  for (int s = 0; s < kMaxStyles; ++s) out.append(doc.prefs.styles.visibility[s][index0] != 0 ? '\1' : '\0');
  w.TextArea(layer->PrimShape);
  w.TextArea(layer->PrimText);
  const LayerBitmap& img = layer->ImageSurface;
  if (!img.Empty()) {
    w(img.width), w(img.height), w(layer->PictureFrameWidth), w(layer->PictureFrameHeight),
        w(layer->ImageHasAlpha);
    for (uint32_t px : img.pixels) w(static_cast<int32_t>(px));
  }
  return out;
}

std::optional<LayerBlock> ParseLayerBlock(const QByteArray& bytes) {
  Reader r(bytes);
  const char* tag = r.Take(4);
  if (!tag || std::memcmp(tag, kTag, 4) != 0) return std::nullopt;
  int32_t version = 0;
  r(version);
  if (version != kVersion) return std::nullopt;
  LayerBlock block;
  VisitLayerFields(block.params, r);
  const char* vis = r.Take(kMaxStyles);
  if (!vis || !r.Take(2 * kTextArea)) return std::nullopt;
  for (int s = 0; s < kMaxStyles; ++s) block.visibility[s] = vis[s] != 0 ? 1 : 0;
  if (r.remaining() > 0) {
    int32_t w = 0, h = 0;
    r(w), r(h), r(block.pictureFrameWidth), r(block.pictureFrameHeight), r(block.imageHasAlpha);
    if (!r.ok() || w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) return std::nullopt;
    const int64_t bytesNeeded = static_cast<int64_t>(w) * h * 4;
    if (bytesNeeded != r.remaining()) return std::nullopt;
    const char* px = r.Take(static_cast<qsizetype>(bytesNeeded));
    if (!px || !block.image.Allocate(w, h)) return std::nullopt;
    for (size_t i = 0; i < block.image.pixels.size(); ++i)
      block.image.pixels[i] = qFromLittleEndian<uint32_t>(px + 4 * i);
    block.hasImage = true;
  }
  if (!r.ok()) return std::nullopt;
  CleanTexts(block.params);
  return block;
}

}  // namespace core
