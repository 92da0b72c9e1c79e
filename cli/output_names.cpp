#include "cli/output_names.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "export/strip_layout.h"
#include "storage/name_digits.h"

namespace cli {

QString InsertBeforeExtension(const QString& path, const QString& suffix) {
  const qsizetype nameStart = path.lastIndexOf(u'/') + 1;
  qsizetype dot = path.lastIndexOf(u'.');
  if (dot < nameStart || dot == nameStart) dot = path.size();
  return path.left(dot) + suffix + path.mid(dot);
}

QString InsertBeforeFrameNumber(const QString& path, const QString& suffix) {
  // The digits are found where the frame names look for them: before the last "." of
  // the file name, or at its end.
  const storage::NameDigits d = storage::FindNameDigits(path);
  const qsizetype digits = d.start, dot = d.extension;
  QString counter = path.mid(digits, dot - digits);
  const bool suffixEndsInDigit = !suffix.isEmpty() && suffix.back() >= u'0' && suffix.back() <= u'9';
  if (counter.isEmpty() && suffixEndsInDigit) counter = QStringLiteral("0");
  const QString separator = counter.isEmpty() ? QString() : QStringLiteral("_");
  return path.left(digits) + suffix + separator + counter + path.mid(dot);
}

QStringList DefaultOutputFiles(const QString& base, const QString& styleSuffix, const QString& scaleSuffix,
                               int frameFiles) {
  if (frameFiles <= 0) return {InsertBeforeExtension(base, styleSuffix + scaleSuffix)};
  const QString first = styleSuffix.isEmpty() ? base : InsertBeforeFrameNumber(base, styleSuffix);
  QStringList files;
  files.reserve(frameFiles);
  for (int j = 0; j < frameFiles; ++j)
    files.append(InsertBeforeExtension(exports::FrameFileName(first, j), scaleSuffix));
  return files;
}

QString DesignBaseName(const QString& designPath) {
  const QString name = QFileInfo(designPath).fileName();
  const qsizetype dot = name.lastIndexOf(u'.');
  return dot > 0 ? name.left(dot) : name;
}

QString DefaultOutputFor(const QString& designPath) {
  const QString name = DesignBaseName(designPath) + QStringLiteral(".png");
  const qsizetype slash = designPath.lastIndexOf(u'/');
  return slash < 0 ? name : designPath.left(slash + 1) + name;
}

QString ScaleSuffix(const QString& form, int scale) {
  static const QRegularExpression digits(QStringLiteral("\\d+"));
  const QRegularExpressionMatch m = digits.match(form);
  if (!m.hasMatch()) return form + QString::number(scale) + u'x';
  QString out = form;
  out.replace(m.capturedStart(), m.capturedLength(), QString::number(scale));
  return out;
}

namespace {

// Whether a character of a style name may stand in a file name: not a blank or other
// separator, not a control or a direction override (which would make the name read
// differently from its bytes), not a lone surrogate, not one of the characters that
// path syntax or common file systems reserve.
bool KeptInFileName(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
  if ((c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069)) return false;
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  switch (c) {
    case u'/':
    case u'\\':
    case u'<':
    case u'>':
    case u':':
    case u'"':
    case u'|':
    case u'?':
    case u'*':
      return false;
    default:
      break;
  }
  switch (QChar::category(c)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
      return false;
    default:
      return true;
  }
}

}  // namespace

QString StyleSuffix(const QString& name, int number) {
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty()) return u'_' + QString::number(number);
  QString clean(u'_');
  for (qsizetype i = 0; i < trimmed.size(); ++i) {
    char32_t c = trimmed[i].unicode();
    qsizetype units = 1;
    if (QChar::isHighSurrogate(c) && i + 1 < trimmed.size() && trimmed[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(trimmed[i], trimmed[i + 1]);
      units = 2;
    }
    if (KeptInFileName(c)) {
      clean += trimmed.mid(i, units);
    } else {
      clean += u'_';
    }
    i += units - 1;
  }
  return clean;
}

QStringList StyleSuffixes(const QStringList& names) {
  QStringList out;
  for (qsizetype i = 0; i < names.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    QString suffix = StyleSuffix(names[i], number);
    while (out.contains(suffix, Qt::CaseInsensitive)) suffix += u'_' + QString::number(number);
    out.append(suffix);
  }
  return out;
}

std::optional<OutputFileType> OutputFileTypeOf(const QString& path) {
  using T = exports::ImageFileType;
  const QString name = QFileInfo(path).fileName();
  const qsizetype dot = name.lastIndexOf(u'.');
  if (dot < 0) return std::nullopt;
  const QString ext = name.mid(dot + 1).toLower();
  if (ext == u"png") return OutputFileType{T::kPng, false, QStringLiteral("png")};
  if (ext == u"apng") return OutputFileType{T::kPng, true, QStringLiteral("png")};
  if (ext == u"bmp" || ext == u"bmp24") return OutputFileType{T::kBmp24, false, QStringLiteral("bmp24")};
  if (ext == u"bmp32") return OutputFileType{T::kBmp32, false, QStringLiteral("bmp32")};
  if (ext == u"tga") return OutputFileType{T::kTga, false, QStringLiteral("tga")};
  if (ext == u"jpg" || ext == u"jpeg") return OutputFileType{T::kJpeg, false, QStringLiteral("jpeg")};
  if (ext == u"gif") return OutputFileType{T::kGif, false, QStringLiteral("gif")};
  return std::nullopt;
}

QString UnknownTypeMessage(const QString& path) {
  return QStringLiteral(
             "Unknown File Type: %1 (the extension chooses the type: .png, .apng, .bmp, .bmp24, .bmp32, "
             ".tga, .jpg, .jpeg, .gif)")
      .arg(path);
}

}  // namespace cli
