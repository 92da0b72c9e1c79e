#pragma once
// The text a float value is written as: "%f", six decimals and "." as the decimal point,
// whatever the locale.
//
// The reader (core::ParseNumber) accumulates the digits in single precision, so the text
// nearest to a value does not always read back as that value: -28.284271 reads as a float
// whose nearest six-decimal text is -28.284273, which reads as yet another float, and a
// design would drift with every save. The reader stays as it is (older files read exactly
// as they always did); the writer picks, among the six-decimal texts closest to the value,
// one that reads back as the very same float. A value that no six-decimal text reads back
// as (a float between two texts) is written as the text of the float its nearest text reads
// as, so a value read from a saved file is always written again as the same text.
#include <QString>

namespace storage {

// The text written for value; see above. Reads back (through ParseNumber) as value whenever
// some six-decimal text does. Infinity is written as a digit string that reads back as
// infinity; NaN as 0.000000.
QString FormatFloat(float value);

// The "%f" text of value widened to double (C locale): the six-decimal text nearest to it.
QString NearestFloatText(float value);

}  // namespace storage
