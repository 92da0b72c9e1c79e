#pragma once
// File names of the command line's outputs: the default output beside a design, and
// the suffixes that tell styles and scales apart.
#include <QString>
#include <QStringList>

namespace cli {

// "folder/name.png" -> "folder/name<suffix>.png"; only the file-name part is looked at.
QString InsertBeforeExtension(const QString& path, const QString& suffix);

// The same for the first file of a series of frame files, whose trailing digits count
// the frames: the suffix goes before those digits so that the counter stays last, and a
// "_" parts them, so that the digits of a suffix never count frames and two series
// never share a file. "f.png" + "_2" -> "f_2_0.png" (then "f_2_1.png", ...);
// "f000.png" + "_big" -> "f_big_000.png"; "f.png" + "@2x" -> "f@2x.png".
QString InsertBeforeFrameNumber(const QString& path, const QString& suffix);

// The design's path with its extension replaced by ".png".
QString DefaultOutputFor(const QString& designPath);

// The suffix of a scale: the first run of digits in the form replaced by the scale
// ("@2x" -> "@3x"); a form without digits gets the scale and "x" appended.
QString ScaleSuffix(const QString& form, int scale);

// "_<name>" for a named style (characters other than letters, digits, "-" and "_"
// become "_"), "_<number>" (1-based) otherwise.
QString StyleSuffix(const QString& name, int number);

// StyleSuffix of every style (names in style order), with the style's number added
// where a suffix repeats an earlier one (letter case aside), so that styles with the
// same name still get files of their own.
QStringList StyleSuffixes(const QStringList& names);

// True when both paths name the same file (existing or not).
bool SameFile(const QString& a, const QString& b);

}  // namespace cli
