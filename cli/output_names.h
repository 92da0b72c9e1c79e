#pragma once
// File names of the command line's outputs: the default output beside a design, and
// the suffixes that tell styles and scales apart.
#include <QString>

namespace cli {

// "folder/name.png" -> "folder/name<suffix>.png"; only the file-name part is looked at.
QString InsertBeforeExtension(const QString& path, const QString& suffix);

// The design's path with its extension replaced by ".png".
QString DefaultOutputFor(const QString& designPath);

// The suffix of a scale: the first run of digits in the form replaced by the scale
// ("@2x" -> "@3x"); a form without digits gets the scale and "x" appended.
QString ScaleSuffix(const QString& form, int scale);

// "_<name>" for a named style (characters other than letters, digits, "-" and "_"
// become "_"), "_<number>" (1-based) otherwise.
QString StyleSuffix(const QString& name, int number);

// True when both paths name the same file (existing or not).
bool SameFile(const QString& a, const QString& b);

}  // namespace cli
