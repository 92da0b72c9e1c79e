#pragma once
// The program's own decimal reader, used for every floating-point value read from a
// document and for numbers in control requests: white space (codes 1..32) is skipped,
// then an optional "-" (and white space again), digits, and an optional "." with more
// digits. No exponent and no "+". Digits accumulate in 32-bit float (v = v * 10 + d;
// fraction digits add d * w with w = 1.0 multiplied by 0.1 before each digit), and the
// result is widened to double. Text without digits reads as 0. Reading stops at the
// first other character, or at a NUL.
#include <QString>
#include <QStringView>
#include <cstdint>

namespace core {

// stop (optional) receives the index where reading stopped.
double ParseNumber(QStringView text, qsizetype* stop = nullptr);

// ParseNumber followed by the conversion of an int field: truncation toward zero,
// saturated at the int32 range (NaN cannot occur; infinities saturate).
int32_t ParseNumberToInt(QStringView text);

}  // namespace core
