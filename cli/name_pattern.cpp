#include "cli/name_pattern.h"

#include <algorithm>

namespace cli {

namespace {

constexpr int kMaxFrameDigits = 9;

}  // namespace

std::optional<NamePattern> NamePattern::Parse(const QString& text, QString* error) {
  auto fail = [error](const QString& why) -> std::optional<NamePattern> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (text.contains(u'/') || text.contains(u'\\'))
    return fail(QStringLiteral("--name is a file name pattern without folders; give the folder with -o"));
  NamePattern p;
  p.m_text = text;
  qsizetype i = 0;
  while (i < text.size()) {
    const qsizetype open = text.indexOf(u'{', i);
    const qsizetype close = text.indexOf(u'}', i);
    if (close >= 0 && (open < 0 || close < open))
      return fail(QStringLiteral("--name: '}' without '{' in '%1'").arg(text));
    if (open < 0) {
      p.m_pieces.push_back({Field::kText, text.mid(i), 0});
      break;
    }
    if (open > i) p.m_pieces.push_back({Field::kText, text.mid(i, open - i), 0});
    if (close < 0) return fail(QStringLiteral("--name: '{' without '}' in '%1'").arg(text));
    const QString field = text.mid(open + 1, close - open - 1);
    if (field == u"name") {
      p.m_pieces.push_back({Field::kName, {}, 0});
    } else if (field == u"style") {
      p.m_pieces.push_back({Field::kStyle, {}, 0});
    } else if (field == u"scale") {
      p.m_pieces.push_back({Field::kScale, {}, 0});
    } else if (field == u"frames") {
      p.m_pieces.push_back({Field::kFrames, {}, 0});
    } else if (field == u"width") {
      p.m_pieces.push_back({Field::kWidth, {}, 0});
    } else if (field == u"height") {
      p.m_pieces.push_back({Field::kHeight, {}, 0});
    } else if (field.startsWith(u"frame") &&
               std::all_of(field.begin() + 5, field.end(), [](QChar c) { return c == u'0'; }) &&
               field.size() - 5 <= kMaxFrameDigits) {
      p.m_pieces.push_back({Field::kFrame, {}, static_cast<int>(field.size() - 5)});
    } else {
      return fail(QStringLiteral("--name: unknown field {%1}; the fields are {name}, {style}, {frame}, "
                                 "{frame000} (zero-padded), {scale}, {frames}, {width}, {height}")
                      .arg(field));
    }
    i = close + 1;
  }
  // The type of the files comes from the pattern's own extension.
  const qsizetype dot = text.lastIndexOf(u'.');
  if (dot <= 0 || text.indexOf(u'{', dot) >= 0 || text.indexOf(u'}', dot) >= 0 || dot == text.size() - 1)
    return fail(QStringLiteral("--name must end with the file's extension, e.g. '{name}_{frame000}.png'"));
  return p;
}

QString NamePattern::Expand(const NameFields& fields) const {
  QString out;
  for (const Piece& piece : m_pieces) {
    switch (piece.field) {
      case Field::kText:
        out += piece.text;
        break;
      case Field::kName:
        out += fields.name;
        break;
      case Field::kStyle:
        out += fields.style;
        break;
      case Field::kScale:
        out += fields.scale;
        break;
      case Field::kFrames:
        out += QString::number(fields.frames);
        break;
      case Field::kWidth:
        out += QString::number(fields.width);
        break;
      case Field::kHeight:
        out += QString::number(fields.height);
        break;
      case Field::kFrame:
        out += QStringLiteral("%1").arg(fields.frame, piece.width, 10, QChar(u'0'));
        break;
    }
  }
  return out;
}

bool NamePattern::Uses(Field f) const {
  return std::any_of(m_pieces.begin(), m_pieces.end(), [f](const Piece& p) { return p.field == f; });
}

}  // namespace cli
