#include "render/primitives/shape_path.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "render/primitives/primitive_helpers.h"

namespace render {
namespace {

// An optionally signed decimal integer, saturated to 32 bits; no digits read as 0.
int32_t ReadInt(QStringView s, qsizetype& p) {
  bool negative = false;
  if (p < s.size() && (s[p] == u'-' || s[p] == u'+')) negative = s[p++] == u'-';
  int64_t v = 0;
  for (; p < s.size() && s[p] >= u'0' && s[p] <= u'9'; ++p)
    v = std::min<int64_t>(v * 10 + (s[p].unicode() - u'0'), int64_t{1} << 32);
  if (negative) v = -v;
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

QString ShapeToText(const ShapePath& path) {
  QString out;
  const int n = std::clamp(path.NodeCount, 0, kShapeNodeSlots);
  for (int i = 0; i < n; ++i) {
    const ShapeNode& node = path.Nodes[static_cast<size_t>(i)];
    out += node.StartsFigure ? u'/' : u':';
    out += QStringLiteral("%1,%2,%3,%4,%5,%6")
               .arg(TruncToInt(node.InX))
               .arg(TruncToInt(node.InY))
               .arg(TruncToInt(node.X))
               .arg(TruncToInt(node.Y))
               .arg(TruncToInt(node.OutX))
               .arg(TruncToInt(node.OutY));
  }
  return out;
}

void ShapeFromText(ShapePath& path, QStringView text) {
  path.NodeCount = 0;
  qsizetype p = 0;
  while (p < text.size() && path.NodeCount < kShapeNodeLimit && (text[p] == u'/' || text[p] == u':')) {
    ShapeNode node;
    node.StartsFigure = text[p] == u'/' ? 1 : 0;
    float* fields[6] = {&node.InX, &node.InY, &node.X, &node.Y, &node.OutX, &node.OutY};
    for (float* f : fields) {
      if (p < text.size()) ++p;  // the marker or the comma before each number
      *f = static_cast<float>(ReadInt(text, p));
    }
    path.Nodes[static_cast<size_t>(path.NodeCount++)] = node;
  }
  path.Current = path.NodeCount - 1;
}

bool AddNode(ShapePath& path, float x, float y, bool startsFigure) {
  if (path.NodeCount >= kShapeNodeLimit) return false;
  if (startsFigure && path.NodeCount > 0) path.Current = path.NodeCount - 1;
  const int at = std::clamp(path.Current + 1, 0, path.NodeCount);
  std::copy_backward(path.Nodes.begin() + at, path.Nodes.begin() + path.NodeCount,
                     path.Nodes.begin() + path.NodeCount + 1);
  ShapeNode& node = path.Nodes[static_cast<size_t>(at)];
  node.StartsFigure = (startsFigure || at == 0) ? 1 : 0;
  node.X = node.InX = node.OutX = x;
  node.Y = node.InY = node.OutY = y;
  ++path.NodeCount;
  path.Current = at;
  return true;
}

void SetHandle(ShapePath& path, float x, float y, int mode) {
  if (path.Current < 0 || path.Current >= path.NodeCount) return;
  ShapeNode& n = path.Nodes[static_cast<size_t>(path.Current)];
  const float mx = 2 * n.X - x, my = 2 * n.Y - y;
  switch (mode) {
    case 0:
      n.InX = x, n.InY = y, n.OutX = mx, n.OutY = my;
      break;
    case 1:
      n.OutX = x, n.OutY = y, n.InX = mx, n.InY = my;
      break;
    case 2:
      n.InX = x, n.InY = y;
      break;
    case 3:
      n.OutX = x, n.OutY = y;
      break;
    default:
      break;
  }
}

std::vector<ShapeFigure> BuildOutline(const ShapePath& path) {
  std::vector<ShapeFigure> figures;
  const int n = std::clamp(path.NodeCount, 0, kShapeNodeSlots);
  int first = 0;
  for (int i = 0; i < n; ++i) {
    const ShapeNode& node = path.Nodes[static_cast<size_t>(i)];
    if (i == 0 || node.StartsFigure) {
      first = i;
      figures.push_back(ShapeFigure{node.X, node.Y, {}});
    } else {
      const ShapeNode& prev = path.Nodes[static_cast<size_t>(i - 1)];
      figures.back().segments.push_back(
          {prev.X, prev.Y, prev.OutX, prev.OutY, node.InX, node.InY, node.X, node.Y});
    }
    const bool figureEnds = i + 1 == n || path.Nodes[static_cast<size_t>(i + 1)].StartsFigure;
    if (figureEnds && path.Closed) {
      const ShapeNode& start = path.Nodes[static_cast<size_t>(first)];
      figures.back().segments.push_back(
          {node.X, node.Y, node.OutX, node.OutY, start.InX, start.InY, start.X, start.Y});
    }
  }
  return figures;
}

}  // namespace render
