#pragma once
// Well-formed UTF-8, byte by byte, for text whose bytes may not all be UTF-8.
#include <QByteArray>

namespace storage {

// The length of the well-formed UTF-8 sequence that starts at bytes[i] (1 for ASCII), or
// 0 when none starts there: an overlong form, a surrogate, a code point past U+10FFFF, a
// stray continuation byte or a sequence cut short.
qsizetype Utf8SequenceAt(const QByteArray& bytes, qsizetype i);

}  // namespace storage
