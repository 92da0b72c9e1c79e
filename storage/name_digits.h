#pragma once
// The decimal digits that end a file name, just before its extension: frame files of an
// export count with them ("dial009.png", "dial010.png"), and so do numbered picture
// series. Only the file-name part counts: a dot or digits in a folder name never do.
#include <QString>
#include <cstdint>

namespace storage {

struct NameDigits {
  qsizetype start = 0;      // where the digits begin (== extension when there are none)
  qsizetype extension = 0;  // where the extension (from the file name's last ".") begins,
                            // or the end of the path without one
};

// With backslashes the file name also starts after the last "\" (paths from documents).
NameDigits FindNameDigits(const QString& path, bool backslashSeparates = false);

// Decimal addition of n >= 0 on a digit string, so that no run is too long to count: a
// run starting with "0" keeps its width until it overflows, a plain number grows by a
// digit after all nines, and the empty string counts from 0.
QString AddToDigits(QString digits, int64_t n);

}  // namespace storage
