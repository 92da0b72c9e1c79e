#pragma once
// File-name patterns of --name, such as "{name}_{frame000}{scale}.png": the fields
//   {name}      the design's file name without its extension
//   {style}     the style's name (cleaned for file names) or its number
//   {frame}     the frame's number in the output, from 0
//   {frame000}  the same, zero-padded to as many digits as there are zeros
//   {scale}     the scale suffix ("@2x"); empty at scale 1
//   {frames}    the number of frames the output holds
//   {width}, {height}  the size of one frame in pixels, at the output's scale
// and any other text kept as it is. A pattern names files in one folder: it has no
// "/", and it ends with the file's extension.
#include <QString>
#include <optional>
#include <vector>

namespace cli {

struct NameFields {
  QString name;
  QString style;
  int frame = 0;
  QString scale;
  int frames = 0;
  int width = 0;
  int height = 0;
};

class NamePattern {
 public:
  // Nothing and *error set when the pattern is not one.
  static std::optional<NamePattern> Parse(const QString& text, QString* error);

  QString Expand(const NameFields& fields) const;
  const QString& Text() const { return m_text; }
  bool UsesFrame() const { return Uses(Field::kFrame); }
  bool UsesStyle() const { return Uses(Field::kStyle); }
  bool UsesScale() const { return Uses(Field::kScale); }
  bool UsesFrameSize() const { return Uses(Field::kWidth) || Uses(Field::kHeight); }

 private:
  enum class Field { kText, kName, kStyle, kFrame, kScale, kFrames, kWidth, kHeight };
  struct Piece {
    Field field = Field::kText;
    QString text;   // kText
    int width = 0;  // kFrame: zero-padded to this many digits
  };
  bool Uses(Field f) const;

  QString m_text;
  std::vector<Piece> m_pieces;
};

}  // namespace cli
