#pragma once
// The vector path of a Shape layer: figures of cubic Bezier segments through anchor nodes,
// in editor units (both axes 0..512; the output frame is the centre square 128..384).
//
// Text form (the layer's PrimShape value): per node a marker, "/" when the node starts a
// figure and ":" otherwise, then InX,InY,X,Y,OutX,OutY as integers, e.g.
// "/10,20,10,20,40,20:60,80,90,80,90,80".
#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <vector>

namespace render {

constexpr int kShapeNodeSlots = 100;
// AddNode stops at this many nodes, and text and SVG input are cut at the same count, so
// every path the program holds can be edited, stored and read back unchanged.
constexpr int kShapeNodeLimit = 99;

struct ShapeNode {
  int32_t StartsFigure = 0;  // 1: this node begins a new figure
  float X = 0, Y = 0;        // anchor
  float InX = 0, InY = 0;    // control of the segment arriving here
  float OutX = 0, OutY = 0;  // control of the segment leaving here
};

struct ShapePath {
  std::array<ShapeNode, kShapeNodeSlots> Nodes{};
  int32_t NodeCount = 0;
  int32_t Current = -1;  // selected node; new nodes go after it; -1 without nodes
  int32_t GridSize = 16;
  int32_t GridEnable = 1;
  int32_t GridVisible = 1;
  bool Closed = false;  // figures are closed (the layer's PrimFill)
};

// One cubic segment p0 -> c1 -> c2 -> p1.
struct ShapeSegment {
  float x0, y0, c1x, c1y, c2x, c2y, x1, y1;
};

struct ShapeFigure {
  float startX = 0, startY = 0;  // the figure's first anchor
  std::vector<ShapeSegment> segments;
};

QString ShapeToText(const ShapePath& path);

// Replaces all nodes from the text form. Reading stops at the first character that is
// neither "/" nor ":", and after kShapeNodeLimit nodes.
void ShapeFromText(ShapePath& path, QStringView text);

// Inserts a node at (x, y) (controls on the anchor) after Current and selects it; a new
// figure is appended after the last node. Does nothing once the path has kShapeNodeLimit
// nodes. Returns whether a node was added.
bool AddNode(ShapePath& path, float x, float y, bool startsFigure);

// Moves a control of the Current node: mode 0 sets the in-control and mirrors the out-
// control through the anchor, mode 1 the reverse, mode 2 only the in-control, mode 3 only
// the out-control.
void SetHandle(ShapePath& path, float x, float y, int mode);

// The figures of the path; with Closed every figure gets a segment back to its start.
std::vector<ShapeFigure> BuildOutline(const ShapePath& path);

}  // namespace render
