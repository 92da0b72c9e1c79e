#include "render/primitives/svg_import.h"

#include <QFile>
#include <algorithm>

#include "render/primitives/primitive_helpers.h"
#include "render/primitives/svg_path_data.h"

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
bool IsNameChar(char c) {
  return c != '\0' && !IsXmlSpace(c) && c != '=' && c != '>' && c != '/' && c != '<';
}

// A number of a transform's arguments; 0 where none is.
double ReadNumber(Cursor& c) {
  double v = 0.0;
  ReadSvgNumber(QByteArrayView(c.data, c.size), &c.p, &v);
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

// The first form of a transform attribute: translate, scale or matrix. Further forms, and
// a first form of another kind, are reported as skipped.
Affine ParseTransform(QByteArrayView text, QStringList* skipped) {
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
  auto skip = [&](QByteArrayView from, const char* which) {
    qsizetype n = 0;
    while (n < from.size() && ((from[n] >= 'a' && from[n] <= 'z') || (from[n] >= 'A' && from[n] <= 'Z'))) ++n;
    if (n == 0) return;
    const QString message = QStringLiteral("SVG transform %1%2 not supported; skipped")
                                .arg(QString::fromLatin1(from.first(n)), QLatin1String(which));
    if (!skipped->contains(message)) skipped->append(message);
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
  } else {
    skip(rest, "");
    return t;
  }
  // Only the first form counts; a second one would have to be multiplied in.
  while (!c.AtEnd() && c.Peek() != ')') ++c.p;
  if (!c.AtEnd()) ++c.p;
  while (IsXmlSpace(c.Peek()) || c.Peek() == ',') ++c.p;
  if (!c.AtEnd()) skip(text.sliced(c.p), " after the first");
  return t;
}

// Builds the nodes of one path's data: a move starts a figure, a line adds a node, a
// curve sets the previous node's out-control and adds a node at its second control whose
// anchor is the curve's end. A figure that returns exactly to its first point (closed by
// Z, or the path's last one) loses that duplicate node: its out-control becomes the first
// node's in-control.
class NodeBuilder : public SvgPathSink {
 public:
  NodeBuilder(ShapePath& path, const Affine& t) : m_path(path), m_t(t) {}
  int dropped = 0;  // points that found no free node

  void MoveTo(double x, double y) override {
    const Point e = ToEditor(m_t, x, y);
    Added(AddNode(m_path, e.x, e.y, true), x, y);
    if (m_lastAdded) {
      m_figureStart = m_path.Current;
      m_startX = x, m_startY = y;
    }
  }
  void LineTo(double x, double y) override {
    const Point e = ToEditor(m_t, x, y);
    Added(AddNode(m_path, e.x, e.y, false), x, y);
  }
  void CubicTo(double x1, double y1, double x2, double y2, double x, double y) override {
    const Point c1 = ToEditor(m_t, x1, y1), c2 = ToEditor(m_t, x2, y2), end = ToEditor(m_t, x, y);
    // Without a node there is nothing to take the first control.
    if (m_path.Current >= 0 && m_path.Current < m_path.NodeCount) {
      ShapeNode& from = m_path.Nodes[static_cast<size_t>(m_path.Current)];
      from.OutX = c1.x, from.OutY = c1.y;
    }
    Added(AddNode(m_path, c2.x, c2.y, false), x, y);
    if (m_lastAdded) {
      ShapeNode& to = m_path.Nodes[static_cast<size_t>(m_path.Current)];
      to.X = end.x, to.Y = end.y;
    }
  }
  void ClosePath() override {
    FoldReturnToStart();
    m_figureStart = -1;
  }
  void FoldReturnToStart() {
    const int last = m_path.Current;
    if (!m_lastAdded || m_figureStart < 0 || last <= m_figureStart || last >= m_path.NodeCount ||
        m_lastX != m_startX || m_lastY != m_startY)
      return;
    ShapeNode& start = m_path.Nodes[static_cast<size_t>(m_figureStart)];
    const ShapeNode& end = m_path.Nodes[static_cast<size_t>(last)];
    start.InX = end.OutX, start.InY = end.OutY;
    std::copy(m_path.Nodes.begin() + last + 1, m_path.Nodes.begin() + m_path.NodeCount,
              m_path.Nodes.begin() + last);
    --m_path.NodeCount;
    --m_path.Current;
  }

 private:
  void Added(bool added, double x, double y) {
    m_lastAdded = added;
    if (!added) ++dropped;
    m_lastX = x, m_lastY = y;
  }

  ShapePath& m_path;
  const Affine& m_t;
  int m_figureStart = -1;             // node of the figure's move
  double m_startX = 0, m_startY = 0;  // its SVG point
  double m_lastX = 0, m_lastY = 0;    // the last point read
  bool m_lastAdded = false;           // the last point read made its node
};

// The commands of one path's data. Returns the number of nodes added.
int ParsePathData(ShapePath& path, QByteArrayView d, const Affine& t, int* dropped, QStringList* skipped) {
  const int before = path.NodeCount;
  NodeBuilder nodes(path, t);
  for (const QString& message : ReadSvgPathData(d, nodes))
    if (!skipped->contains(message)) skipped->append(message);
  nodes.FoldReturnToStart();
  *dropped += nodes.dropped;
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
  int dropped = 0;
  while (FindElement(c, "path")) {
    PathAttributes attrs;
    ReadAttributes(c, [&](const Attribute& a) { attrs.Take(a); });
    if (!attrs.haveD) continue;
    anyPath = true;
    const Affine t = attrs.haveTransform ? ParseTransform(attrs.transform, &result.skipped) : Affine{};
    result.nodesAdded += ParsePathData(path, attrs.d, t, &dropped, &result.skipped);
  }
  if (!anyPath) {
    result.error = QStringLiteral("The file holds no path with path data.");
    return result;
  }
  if (dropped > 0)
    result.skipped.append(QStringLiteral("A shape holds at most %1 nodes; %2 further points skipped")
                              .arg(kShapeNodeLimit)
                              .arg(dropped));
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
