#pragma once
// File names of the command line's outputs: the default output beside a design, the
// suffixes that tell styles and scales apart, and the file types the names ask for.
#include <QString>
#include <QStringList>
#include <optional>

#include "export/image_file_type.h"

namespace cli {

// "folder/name.png" -> "folder/name<suffix>.png"; only the file-name part is looked at.
QString InsertBeforeExtension(const QString& path, const QString& suffix);

// The same for the first file of a series of frame files, whose trailing digits count
// the frames: the suffix goes before those digits so that the counter stays last, and a
// "_" parts them, so that the digits of a suffix never count frames and two series
// never share a file. "f.png" + "_2" -> "f_2_0.png" (then "f_2_1.png", ...);
// "f000.png" + "_big" -> "f_big_000.png"; "f.png" + "@2x" -> "f@2x.png".
QString InsertBeforeFrameNumber(const QString& path, const QString& suffix);

// The files of one output named after `base`: one file (frameFiles 0) or a series of
// frameFiles frame files numbered as the editor numbers them ("f.png", "f1.png", ...).
// The style's suffix goes before the frame number; the scale's suffix comes last, just
// before the extension, where frameworks look for it ("f1@2x.png").
QStringList DefaultOutputFiles(const QString& base, const QString& styleSuffix, const QString& scaleSuffix,
                               int frameFiles);

// The design's path with its extension replaced by ".png".
QString DefaultOutputFor(const QString& designPath);

// The design's file name without its extension.
QString DesignBaseName(const QString& designPath);

// The suffix of a scale: the first run of digits in the form replaced by the scale
// ("@2x" -> "@3x"); a form without digits gets the scale and "x" appended.
QString ScaleSuffix(const QString& form, int scale);

// "_<name>" for a named style, "_<number>" (1-based) otherwise. The name keeps the
// letters, digits, marks and symbols of every script; blanks and other separators,
// control characters, direction overrides and the characters file systems reserve
// (/ \ < > : " | ? *) become "_".
QString StyleSuffix(const QString& name, int number);

// StyleSuffix of every style (names in style order), with the style's number added
// where a suffix repeats an earlier one (letter case aside), so that styles with the
// same name still get files of their own.
QStringList StyleSuffixes(const QStringList& names);

// The file type that a name's extension asks for (any case): ".png", ".apng" (an
// animated PNG), ".bmp" and ".bmp24", ".bmp32", ".tga", ".jpg" and ".jpeg", ".gif".
struct OutputFileType {
  exports::ImageFileType type;
  bool animation = false;  // the extension names an animation (".apng")
  QString format;          // "png", "bmp24", "bmp32", "tga", "jpeg" or "gif"
};
std::optional<OutputFileType> OutputFileTypeOf(const QString& path);

// "Unknown File Type", the name, and the accepted extensions.
QString UnknownTypeMessage(const QString& path);

}  // namespace cli
