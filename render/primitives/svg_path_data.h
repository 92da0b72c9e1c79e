#pragma once
// The path data of an SVG "d" attribute, read as the files of drawing programs write it:
// the commands M, L, H, V, C, S, Q, T and Z in both cases (lower case relative to the
// current point), coordinates parted by blanks, commas or nothing at all ("5-5", "0.5.5"),
// numbers with a sign and an exponent, and further coordinate groups after a command
// letter repeating it (after M: as L). Everything reaches the sink in absolute
// coordinates; quadratic curves arrive as the cubic curves they equal.
//
// What is not read is reported, one message per kind: arcs (A; their end point still
// becomes the current point, so what follows stays in place), unknown letters, numbers
// without a command, and a command whose numbers are incomplete. Reading ends at the end
// of the bytes, a NUL or a quote. Nothing recurses and every read stays inside the bytes.
#include <QByteArrayView>
#include <QStringList>

namespace render {

class SvgPathSink {
 public:
  virtual ~SvgPathSink() = default;
  virtual void MoveTo(double x, double y) = 0;
  virtual void LineTo(double x, double y) = 0;
  virtual void CubicTo(double x1, double y1, double x2, double y2, double x, double y) = 0;
  virtual void ClosePath() = 0;
};

// Numbers are kept within +-1e18: far beyond any coordinate, and small enough that sums
// and a transform's products stay finite.
constexpr double kSvgNumberLimit = 1e18;

// Reads the path data into the sink; returns what was skipped.
QStringList ReadSvgPathData(QByteArrayView d, SvgPathSink& sink);

// One SVG number at *pos (after blanks and commas), within +-kSvgNumberLimit. False, and
// *pos past the blanks and commas only, when none starts there.
bool ReadSvgNumber(QByteArrayView text, qsizetype* pos, double* value);

}  // namespace render
