#pragma once
// Text values that cannot change the structure of a saved design.
//
// A design is stored as one "Key=value" line per value, and the reader ends a value at its
// first character below a blank. A line feed or carriage return inside a value would start
// a line of its own in the file ("[Layer9]", "Zoom1=5"), and a tab or any other control
// character would cut the value short when it is read back. So every text value is
// cleaned where it enters the design (the protocol's SetValue, the panels, a paste, the
// reader) and again by the writer:
//   - tab, line feed, vertical tab, form feed, carriage return and next line (U+0085)
//     separate words: each becomes one blank, a CR LF pair one blank in all;
//   - every other control character (U+0000..U+001F, DEL, U+0080..U+009F) has no visible
//     form and is removed.
// Everything else, every script and emoji, is kept as it is.
#include <QString>

namespace core {

// Whether c is removed or replaced by CleanTextValue.
bool IsTextValueControl(char16_t c);

// s cleaned as above; s itself (shared, not copied) when it has nothing to clean.
QString CleanTextValue(const QString& s);

}  // namespace core
