#include "render/primitives/svg_import.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <random>
#include <tuple>
#include <vector>

#include "render/primitives/svg_export.h"

namespace render {
namespace {

QByteArray Svg(const QByteArray& pathElements) {
  return "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" "
         "height=\"256\">\n" +
         pathElements + "\n</svg>\n";
}

std::vector<std::pair<float, float>> Anchors(const ShapePath& p) {
  std::vector<std::pair<float, float>> out;
  for (int i = 0; i < p.NodeCount; ++i) out.emplace_back(p.Nodes[i].X, p.Nodes[i].Y);
  return out;
}

using Anchor = std::pair<float, float>;

TEST(SvgImport, PathCommandsAndTransforms) {
  struct Case {
    const char* element;
    std::vector<Anchor> anchors;
  };
  const std::vector<Case> cases = {
      {"<path d=\"M 0,0 L 256,0 L 256,256 L 0,256 Z\"/>", {{128, 128}, {384, 128}, {384, 384}, {128, 384}}},
      // Lower-case commands are absolute too; blanks work as separators.
      {"<path d=\"m 10 20 l 30 40\"/>", {{138, 148}, {158, 168}}},
      {"<path d=\"M-10.75,5.5L.5,1\"/>", {{117, 133}, {128, 129}}},
      {"<path transform=\"translate(10,20)\" d=\"M 0,0\"/>", {{138, 148}}},
      {"<path transform=\"translate(10)\" d=\"M 0,0\"/>", {{138, 128}}},
      {"<path transform=\"scale(2)\" d=\"M 3,4\"/>", {{134, 136}}},
      {"<path transform=\"scale(2,3)\" d=\"M 3,4\"/>", {{134, 140}}},
      {"<path transform=\"matrix(0,1,-1,0,5,6)\" d=\"M 3,4\"/>", {{129, 137}}},
      // Only the first transform form is read.
      {"<path transform=\"translate(1,1) scale(9)\" d=\"M 3,4\"/>", {{132, 133}}},
      // Numbers without a command letter are skipped.
      {"<path d=\"M 0,0 L 10,10 20,20\"/>", {{128, 128}, {138, 138}}},
      // "Z" ends the path data; other letters are skipped.
      {"<path d=\"M 0,0 Z M 50,50\"/>", {{128, 128}}},
      {"<path d=\"M 0,0 H 5 z L 1,1\"/>", {{128, 128}, {129, 129}}},
      // Attribute names: exact names win over names that merely start with them.
      {"<path display=\"inline\" d=\"M 1,1\" transformX=\"scale(5)\" transform=\"translate(1,0)\"/>",
       {{130, 129}}},
      {"<path transformX=\"scale(5)\" d=\"M 1,1\"/>", {{133, 133}}},
      {"<path d='M 1,2' transform='translate(1,1)'/>", {{130, 131}}},
      {"<path d=M1,2 />", {{129, 130}}},
      // Two path elements append.
      {"<path d=\"M 1,1\"/><path d=\"M 2,2 L 3,3\"/>", {{129, 129}, {130, 130}, {131, 131}}},
  };
  for (const Case& c : cases) {
    ShapePath path;
    const SvgImportResult r = ImportSvg(path, Svg(c.element));
    EXPECT_TRUE(r.ok) << c.element;
    EXPECT_EQ(Anchors(path), c.anchors) << c.element;
    EXPECT_EQ(r.nodesAdded, static_cast<int>(c.anchors.size())) << c.element;
  }
}

TEST(SvgImport, CurvesAndClosingAtTheStart) {
  ShapePath path;
  ASSERT_TRUE(ImportSvg(path, Svg("<path d=\"M 10,10 C 20,0 30,0 40,10 C 30,40 20,40 10,10 Z\"/>")).ok);
  // The return to the start point is folded into the start node: two nodes, not three.
  ASSERT_EQ(path.NodeCount, 2);
  EXPECT_EQ(path.Current, 1);
  const ShapeNode& a = path.Nodes[0];
  const ShapeNode& b = path.Nodes[1];
  EXPECT_EQ(std::make_tuple(a.StartsFigure, a.X, a.Y, a.OutX, a.OutY, a.InX, a.InY),
            std::make_tuple(1, 138.f, 138.f, 148.f, 128.f, 148.f, 168.f));
  EXPECT_EQ(std::make_tuple(b.StartsFigure, b.InX, b.InY, b.X, b.Y, b.OutX, b.OutY),
            std::make_tuple(0, 158.f, 128.f, 168.f, 138.f, 158.f, 168.f));

  // A curve before any node has no node for its first control.
  ShapePath first;
  ASSERT_TRUE(ImportSvg(first, Svg("<path d=\"C 1,1 2,2 3,3\"/>")).ok);
  ASSERT_EQ(first.NodeCount, 1);
  EXPECT_EQ(std::make_tuple(first.Nodes[0].StartsFigure, first.Nodes[0].InX, first.Nodes[0].X),
            std::make_tuple(1, 130.f, 131.f));

  // A lone "M" keeps its node.
  ShapePath lone;
  ImportSvg(lone, Svg("<path d=\"M 5,5\"/>"));
  EXPECT_EQ(lone.NodeCount, 1);
}

TEST(SvgImport, AppendsAndStopsAtTheNodeLimit) {
  ShapePath path;
  AddNode(path, 1, 1, true);
  AddNode(path, 2, 2, false);
  path.Current = 0;
  ASSERT_TRUE(ImportSvg(path, Svg("<path d=\"M 0,0 L 1,0\"/>")).ok);
  EXPECT_EQ(Anchors(path), (std::vector<Anchor>{{1, 1}, {2, 2}, {128, 128}, {129, 128}}));
  EXPECT_EQ(path.Nodes[2].StartsFigure, 1);

  QByteArray many = "<path d=\"M 0,0";
  for (int i = 0; i < 150; ++i) many += " L " + QByteArray::number(i) + ",1";
  many += " L 0,0\"/>";  // would close the figure, but that node is never added
  ShapePath full;
  ASSERT_TRUE(ImportSvg(full, Svg(many)).ok);
  EXPECT_EQ(full.NodeCount, kShapeNodeLimit);
  EXPECT_EQ(full.Nodes[kShapeNodeLimit - 1].X, 128.f + kShapeNodeLimit - 2);
}

TEST(SvgImport, MalformedInputFailsCleanly) {
  struct Case {
    QByteArray bytes;
    bool ok;
  };
  std::mt19937 rng(1234);
  QByteArray garbage(4096, '\0');
  for (char& ch : garbage) ch = static_cast<char>(rng());
  QByteArray nested = "<svg>";
  for (int i = 0; i < 100000; ++i) nested += "<g>";
  nested += "<path d=\"M 1,1\"/>";
  const QByteArray hugeNumber = Svg("<path d=\"M " + QByteArray(5000, '9') + ",-" + QByteArray(400, '9') +
                                    ".5 L 0." + QByteArray(400, '0') + "1,1e999\"/>");
  const std::vector<Case> cases = {
      {"", false},
      {"<html><path d=\"M 1,1\"/></html>", false},
      {"<svg width=\"256\">", false},
      {"<svg><path fill=\"red\"/></svg>", false},
      {garbage, false},
      {"<svg><path d=\"M 1,1 L 2", true},  // truncated inside the value
      {"<svg><path d=", true},
      {"<svg><path d=\"", true},
      {"<svg><path", false},
      {"<", false},
      {"< svg><path transform=\"matrix(1,2\" d=\"M 1\"", true},
      {QByteArray("<svg><path d=\"M 1,1\0 L 2,2\"/></svg>", 35), true},
      {nested, true},
      {hugeNumber, true},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    ShapePath path;
    const SvgImportResult r = ImportSvg(path, cases[i].bytes);
    EXPECT_EQ(r.ok, cases[i].ok) << "case " << i;
    if (!r.ok) {
      EXPECT_FALSE(r.error.isEmpty()) << "case " << i;
      EXPECT_EQ(path.NodeCount, 0) << "case " << i;
    }
  }
  // Huge numbers saturate instead of overflowing.
  ShapePath path;
  ImportSvg(path, hugeNumber);
  ASSERT_EQ(path.NodeCount, 2);
  EXPECT_EQ(path.Nodes[0].X, 2147483647.f);
  EXPECT_EQ(path.Nodes[0].Y, -2147483648.f);
  EXPECT_EQ(path.Nodes[1].X, 128.f);
}

TEST(SvgImport, FilesThatCannotBeReadLeaveThePathAlone) {
  QTemporaryDir dir;
  ShapePath path;
  AddNode(path, 5, 5, true);
  EXPECT_FALSE(ImportSvgFile(path, dir.filePath(QStringLiteral("missing.svg"))).ok);
  EXPECT_EQ(path.NodeCount, 1);
  const QString file = dir.filePath(QStringLiteral("shape.svg"));
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(Svg("<path d=\"M 0,0 L 1,1\"/>"));
  out.close();
  EXPECT_TRUE(ImportSvgFile(path, file).ok);
  EXPECT_EQ(path.NodeCount, 3);
}

}  // namespace
}  // namespace render
