#include "render/primitives/svg_import.h"

#include <QFile>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "render/primitives/primitive_helpers.h"

namespace render {
namespace {

// A cursor over the bytes: reads past the end see NUL, so every scan stops there.
struct Cursor {
  const char* data;
  qsizetype size;
  qsizetype p = 0;

  char At(qsizetype i) const { return i >= 0 && i < size ? data[i] : '\0'; }
  char Peek() const { return At(p); }
  bool AtEnd() const { return p >= size; }
};

bool IsXmlSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsNameChar(char c) {
  return c != '\0' && !IsXmlSpace(c) && c != '=' && c != '>' && c != '/' && c != '<';
}

// Numbers are kept within +-1e18: far beyond any coordinate, and small enough that the
// transform's products and sums stay finite (no infinity times zero).
constexpr double kNumberLimit = 1e18;

double ReadNumberUnbounded(Cursor& c);

// SVG numbers as this reader takes them: blanks, optional "-", digits, optional "." and
// digits; no exponent. Without digits the value is 0 and only the blanks are consumed.
double ReadNumber(Cursor& c) {
  return std::clamp(ReadNumberUnbounded(c), -kNumberLimit, kNumberLimit);
}

double ReadNumberUnbounded(Cursor& c) {
  while (IsXmlSpace(c.Peek())) ++c.p;
  const qsizetype afterBlanks = c.p;
  std::string digits;
  if (c.Peek() == '-') {
    digits.push_back('-');
    ++c.p;
  }
  bool any = false, nonZeroInteger = false;
  while (IsDigit(c.Peek())) {
    nonZeroInteger = nonZeroInteger || c.Peek() != '0';
    digits.push_back(c.data[c.p++]);
    any = true;
  }
  if (c.Peek() == '.' && (any || IsDigit(c.At(c.p + 1)))) {
    digits.push_back('.');
    ++c.p;
    while (IsDigit(c.Peek())) {
      digits.push_back(c.data[c.p++]);
      any = true;
    }
  }
  if (!any) {
    c.p = afterBlanks;
    return 0.0;
  }
  if (digits.back() == '.') digits.pop_back();
  double v = 0.0;
  const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  if (r.ec == std::errc::result_out_of_range) {
    // Too large for a double, or so small that it is 0.
    v = nonZeroInteger ? std::numeric_limits<double>::infinity() : 0.0;
    if (digits[0] == '-') v = -v;
  }
  return v;
}

// Separators between coordinates: blanks and commas.
void SkipSeparators(Cursor& c) {
  while (IsXmlSpace(c.Peek()) || c.Peek() == ',') ++c.p;
}

struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};

// Editor point of an SVG point: transformed, plus 128, truncated toward zero.
struct Point {
  float x, y;
};
Point ToEditor(const Affine& t, double x, double y) {
  const double tx = t.a * x + t.c * y + t.e + 128, ty = t.b * x + t.d * y + t.f + 128;
  return {static_cast<float>(TruncToInt(tx)), static_cast<float>(TruncToInt(ty))};
}

// One attribute value of an element: the bytes between its quotes (or up to a blank or
// ">" when unquoted).
struct Attribute {
  QByteArrayView name, value;
};

// Reads the attributes of the element whose name ends at c.p, up to its ">" (or the end
// of the bytes). Leaves c.p after the ">".
template <typename F>
void ReadAttributes(Cursor& c, F&& onAttribute) {
  for (;;) {
    while (IsXmlSpace(c.Peek()) || c.Peek() == '/') ++c.p;
    if (c.AtEnd() || c.Peek() == '>') break;
    if (c.Peek() == '<') return;  // an unterminated element: the next one starts here
    const qsizetype nameStart = c.p;
    while (IsNameChar(c.Peek())) ++c.p;
    Attribute attr{QByteArrayView(c.data + nameStart, c.p - nameStart), {}};
    while (IsXmlSpace(c.Peek())) ++c.p;
    if (c.Peek() == '=') {
      ++c.p;
      while (IsXmlSpace(c.Peek())) ++c.p;
      const char quote = c.Peek();
      if (quote == '"' || quote == '\'') {
        const qsizetype from = ++c.p;
        while (!c.AtEnd() && c.Peek() != quote) ++c.p;
        attr.value = QByteArrayView(c.data + from, c.p - from);
        if (!c.AtEnd()) ++c.p;
      } else {
        const qsizetype from = c.p;
        while (!c.AtEnd() && !IsXmlSpace(c.Peek()) && c.Peek() != '>') ++c.p;
        attr.value = QByteArrayView(c.data + from, c.p - from);
      }
    } else if (c.p == nameStart) {
      ++c.p;  // a stray character: step over it
      continue;
    }
    onAttribute(attr);
  }
  if (!c.AtEnd()) ++c.p;
}

// Moves to just after the name of the next element whose name starts with `prefix`
// ("<", optional blanks, name). Returns false at the end of the bytes.
bool FindElement(Cursor& c, const char* prefix) {
  const QByteArrayView want(prefix);
  while (!c.AtEnd()) {
    if (c.data[c.p++] != '<') continue;
    qsizetype q = c.p;
    while (IsXmlSpace(c.At(q))) ++q;
    if (QByteArrayView(c.data + std::min(q, c.size), c.size - std::min(q, c.size)).startsWith(want)) {
      c.p = q + want.size();
      while (IsNameChar(c.Peek())) ++c.p;
      return true;
    }
  }
  return false;
}

// The first form of a transform attribute: translate, scale or matrix.
Affine ParseTransform(QByteArrayView text) {
  Affine t;
  Cursor c{text.data(), text.size()};
  while (IsXmlSpace(c.Peek())) ++c.p;
  const QByteArrayView rest = text.sliced(c.p);
  auto openArgs = [&](qsizetype nameLength) {
    c.p += nameLength;
    while (IsXmlSpace(c.Peek())) ++c.p;
    if (c.Peek() == '(') ++c.p;
  };
  // An optional second value: present unless the arguments end first.
  auto hasMore = [&] {
    SkipSeparators(c);
    return c.Peek() != ')' && c.Peek() != '\0';
  };
  if (rest.startsWith("translate")) {
    openArgs(9);
    t.e = ReadNumber(c);
    if (hasMore()) t.f = ReadNumber(c);
  } else if (rest.startsWith("scale")) {
    openArgs(5);
    t.a = ReadNumber(c);
    t.d = hasMore() ? ReadNumber(c) : t.a;
  } else if (rest.startsWith("matrix")) {
    openArgs(6);
    double* fields[6] = {&t.a, &t.b, &t.c, &t.d, &t.e, &t.f};
    for (double* v : fields) {
      SkipSeparators(c);
      *v = ReadNumber(c);
    }
  }
  return t;
}

// The commands of one path's data. Returns the number of nodes added.
int ParsePathData(ShapePath& path, QByteArrayView d, const Affine& t) {
  Cursor c{d.data(), d.size()};
  const int before = path.NodeCount;
  int figureStart = -1;           // node of the last "M"
  double startX = 0, startY = 0;  // its SVG point
  double lastX = 0, lastY = 0;
  bool lastPointAdded = false;  // the last point read made its node
  bool anyPoint = false;
  auto readPoint = [&](double& x, double& y) {
    SkipSeparators(c);
    x = ReadNumber(c);
    SkipSeparators(c);
    y = ReadNumber(c);
  };
  while (!c.AtEnd()) {
    const char cmd = c.Peek();
    if (cmd == '\0' || cmd == 'Z' || cmd == '"' || cmd == '\'') break;
    ++c.p;
    double x = 0, y = 0;
    switch (cmd) {
      case 'M':
      case 'm': {
        readPoint(x, y);
        const Point e = ToEditor(t, x, y);
        lastPointAdded = AddNode(path, e.x, e.y, true);
        if (lastPointAdded) {
          figureStart = path.Current;
          startX = x, startY = y;
        }
        break;
      }
      case 'L':
      case 'l': {
        readPoint(x, y);
        const Point e = ToEditor(t, x, y);
        lastPointAdded = AddNode(path, e.x, e.y, false);
        break;
      }
      case 'C':
      case 'c': {
        double x1, y1, x2, y2;
        readPoint(x1, y1);
        readPoint(x2, y2);
        readPoint(x, y);
        const Point c1 = ToEditor(t, x1, y1), c2 = ToEditor(t, x2, y2), end = ToEditor(t, x, y);
        // Without a node there is nothing to take the first control.
        if (path.Current >= 0 && path.Current < path.NodeCount) {
          ShapeNode& from = path.Nodes[static_cast<size_t>(path.Current)];
          from.OutX = c1.x, from.OutY = c1.y;
        }
        lastPointAdded = AddNode(path, c2.x, c2.y, false);
        if (lastPointAdded) {
          ShapeNode& to = path.Nodes[static_cast<size_t>(path.Current)];
          to.X = end.x, to.Y = end.y;
        }
        break;
      }
      default:
        continue;  // anything else, also numbers without a command, one character at a time
    }
    lastX = x, lastY = y;
    anyPoint = true;
  }
  // A path that returns exactly to its start becomes a closed figure without a duplicate
  // node: the last node's out-control moves to the start node's in-control.
  const int last = path.Current;
  if (anyPoint && lastPointAdded && figureStart >= 0 && last > figureStart && last < path.NodeCount &&
      lastX == startX && lastY == startY) {
    ShapeNode& start = path.Nodes[static_cast<size_t>(figureStart)];
    const ShapeNode& end = path.Nodes[static_cast<size_t>(last)];
    start.InX = end.OutX, start.InY = end.OutY;
    std::copy(path.Nodes.begin() + last + 1, path.Nodes.begin() + path.NodeCount, path.Nodes.begin() + last);
    --path.NodeCount;
    --path.Current;
  }
  return path.NodeCount - before;
}

// Prefers the attribute named exactly `name`, else the first whose name starts with it.
struct PathAttributes {
  QByteArrayView d, transform;
  bool exactD = false, exactTransform = false, haveD = false, haveTransform = false;

  void Take(const Attribute& a) {
    Consider(a, "d", d, haveD, exactD);
    Consider(a, "transform", transform, haveTransform, exactTransform);
  }
  static void Consider(const Attribute& a, const char* key, QByteArrayView& slot, bool& have, bool& exact) {
    if (exact || !a.name.startsWith(key)) return;
    const bool isExact = a.name == QByteArrayView(key);
    if (have && !isExact) return;
    slot = a.value;
    have = true;
    exact = isExact;
  }
};

}  // namespace

SvgImportResult ImportSvg(ShapePath& path, QByteArrayView bytes) {
  SvgImportResult result;
  Cursor c{bytes.data(), bytes.size()};
  if (bytes.isEmpty() || !FindElement(c, "svg")) {
    result.error = QStringLiteral("The file holds no svg element.");
    return result;
  }
  ReadAttributes(c, [](const Attribute&) {});  // width and height are not used
  bool anyPath = false;
  while (FindElement(c, "path")) {
    PathAttributes attrs;
    ReadAttributes(c, [&](const Attribute& a) { attrs.Take(a); });
    if (!attrs.haveD) continue;
    anyPath = true;
    const Affine t = attrs.haveTransform ? ParseTransform(attrs.transform) : Affine{};
    result.nodesAdded += ParsePathData(path, attrs.d, t);
  }
  if (!anyPath) {
    result.error = QStringLiteral("The file holds no path with path data.");
    return result;
  }
  result.ok = true;
  return result;
}

SvgImportResult ImportSvgFile(ShapePath& path, const QString& fileName) {
  SvgImportResult result;
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    result.error = QStringLiteral("The file cannot be opened.");
    return result;
  }
  if (file.size() > kSvgFileLimit) {
    result.error = QStringLiteral("The file is too large for a shape.");
    return result;
  }
  const QByteArray bytes = file.read(kSvgFileLimit);
  return ImportSvg(path, bytes);
}

}  // namespace render
