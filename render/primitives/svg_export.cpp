#include "render/primitives/svg_export.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "storage/atomic_file.h"

namespace render {
namespace {

// A coordinate as "%.2f" prints it in the C locale (exact rounding of the value).
void AppendCoord(QByteArray& out, float v) {
  const double d = v;
  if (!std::isfinite(d)) {
    out += std::isnan(d) ? "nan" : d < 0 ? "-inf" : "inf";
    return;
  }
  char buf[400];  // 309 integer digits at most, a sign, the point and two decimals
  const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, 2);
  out.append(buf, r.ptr - buf);
}

void AppendPair(QByteArray& out, float x, float y) {
  AppendCoord(out, x - 128);
  out += ',';
  AppendCoord(out, y - 128);
}

void AppendCurve(QByteArray& out, const ShapeNode& from, const ShapeNode& to) {
  out += "      C ";
  AppendPair(out, from.OutX, from.OutY);
  out += ' ';
  AppendPair(out, to.InX, to.InY);
  out += ' ';
  AppendPair(out, to.X, to.Y);
  out += "\r\n";
}

}  // namespace

QByteArray ExportSvg(const ShapePath& path) {
  QByteArray out;
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\r\n";
  out += "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 20010904//EN\"\r\n";
  out += "              \"http://www.w3.org/TR/2001/REC-SVG-20010904/DTD/svg10.dtd\">\r\n\r\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\">\r\n";
  out += path.Closed ? " <path id=\"Shape\" fill=\"red\" stroke=\"black\" stroke-width=\"1\"\r\n"
                     : " <path id=\"Shape\" fill=\"none\" stroke=\"black\" stroke-width=\"1\"\r\n";
  // An empty path writes its first slot, which holds the zero node.
  const int n = std::clamp(path.NodeCount, 0, kShapeNodeSlots);
  const ShapeNode& first = path.Nodes[0];
  out += "   d=\"M ";
  AppendPair(out, first.X, first.Y);
  out += "\r\n";
  for (int i = 1; i < n; ++i)
    AppendCurve(out, path.Nodes[static_cast<size_t>(i - 1)], path.Nodes[static_cast<size_t>(i)]);
  if (path.Closed && n > 0) AppendCurve(out, path.Nodes[static_cast<size_t>(n - 1)], first);
  out += "Z\" />\r\n</svg>\r\n";
  return out;
}

bool ExportSvgFile(const ShapePath& path, const QString& fileName) {
  return storage::WriteFileAtomically(fileName, ExportSvg(path));
}

}  // namespace render
