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

// Path data -> nodes, in the shape's text form ("/" starts a figure; then InX,InY,X,Y,
// OutX,OutY of each node), and what the import reports as skipped.
struct PathCase {
  const char* d;
  const char* nodes;
  QStringList skipped = {};
};

void ExpectImports(const std::vector<PathCase>& cases) {
  for (const PathCase& c : cases) {
    ShapePath path;
    const SvgImportResult r = ImportSvg(path, Svg(QByteArray("<path d=\"") + c.d + "\"/>"));
    EXPECT_TRUE(r.ok) << c.d;
    EXPECT_EQ(ShapeToText(path).toStdString(), c.nodes) << c.d;
    EXPECT_EQ(r.nodesAdded, path.NodeCount) << c.d;
    EXPECT_EQ(r.skipped.join(u'|').toStdString(), c.skipped.join(u'|').toStdString()) << c.d;
  }
}

TEST(SvgImport, PathDataReadAsBefore) {
  // Every form the reader has always taken, with the nodes it has always made.
  ExpectImports({
      {"M 0,0 L 256,0 L 256,256 L 0,256 Z",
       "/128,128,128,128,128,128:384,128,384,128,384,128:384,384,384,384,384,384:128,384,128,384,128,384"},
      {"M 10 20 L 30 40", "/138,148,138,148,138,148:158,168,158,168,158,168"},
      {"M-10.75,5.5L.5,1", "/117,133,117,133,117,133:128,129,128,129,128,129"},
      {"M-.5,-.5 L 1.,2.", "/127,127,127,127,127,127:129,130,129,130,129,130"},
      {"M0,0L5-5", "/128,128,128,128,128,128:133,123,133,123,133,123"},
      {"M\t1\n2\r\nL 3 , 4", "/129,130,129,130,129,130:131,132,131,132,131,132"},
      // A first lower-case move is the same point relative or absolute.
      {"m 10 20", "/138,148,138,148,138,148"},
      {"M 5,5", "/133,133,133,133,133,133"},
      // A curve sets the previous node's out-control; its end returning exactly to the
      // start folds into the start node (two nodes, not three).
      {"M 10,10 C 20,0 30,0 40,10 C 30,40 20,40 10,10 Z", "/148,168,138,138,148,128:158,128,168,138,158,168"},
      {"M 0,0 L 10,0 L 0,0", "/128,128,128,128,128,128:138,128,138,128,138,128"},
      {"M 0,0 L 10,0 L 0.5,0.5", "/128,128,128,128,128,128:138,128,138,128,138,128:128,128,128,128,128,128"},
      // A curve before any node has no node for its first control.
      {"C 1,1 2,2 3,3", "/130,130,131,131,130,130"},
      // Each move starts a figure; only a figure closed by Z, or the last one, folds.
      {"M 0,0 L 10,0 M 20,20 L 30,30",
       "/128,128,128,128,128,128:138,128,138,128,138,128/148,148,148,148,148,148:158,158,158,158,158,158"},
      {"M 0,0 L 10,0 L 0,0 M 20,20 L 30,20 L 20,20",
       "/128,128,128,128,128,128:138,128,138,128,138,128:128,128,128,128,128,128/148,148,148,148,148,148:"
       "158,148,158,148,158,148"},
  });
}

TEST(SvgImport, PathGrammarOfDrawingPrograms) {
  const QString arc = QStringLiteral("SVG path command A not supported; skipped");
  ExpectImports({
      // Relative commands, implicit repeats and H/V: the square of the frame.
      {"m 0,0 256,0 0,256 -256,0 z",
       "/128,128,128,128,128,128:384,128,384,128,384,128:384,384,384,384,384,384:128,384,128,384,128,384"},
      {"M0 0H256V256H0Z",
       "/128,128,128,128,128,128:384,128,384,128,384,128:384,384,384,384,384,384:128,384,128,384,128,384"},
      {"M 0,0 L 10,10 20,20", "/128,128,128,128,128,128:138,138,138,138,138,138:148,148,148,148,148,148"},
      // Lower case is relative to the current point (these were read as absolute before:
      // 158,168 and 168,138 with its controls at 148,128 and 158,128).
      {"m 10 20 l 30 40", "/138,148,138,148,138,148:168,188,168,188,168,188"},
      {"M 10,10 c 20,0 30,0 40,10", "/138,138,138,138,158,138:168,138,178,148,168,138"},
      // Exponents and plus signs.
      {"M1e2,0 L.5E+1,-2.5e-1", "/228,128,228,128,228,128:133,127,133,127,133,127"},
      {"M +5,5", "/133,133,133,133,133,133"},
      // Z closes a figure and reading goes on; a command after Z starts a figure at the
      // closed one's first point.
      {"M 0,0 Z M 50,50", "/128,128,128,128,128,128/178,178,178,178,178,178"},
      {"m 10,10 l 10,0 z l 0,10",
       "/138,138,138,138,138,138:148,138,148,138,148,138/138,138,138,138,138,138:138,148,138,148,138,148"},
      // Smooth curves mirror the previous control; quadratic curves become the cubic
      // curves they equal.
      {"M 0,0 C 10,0 20,10 20,20 S 30,40 40,40",
       "/128,128,128,128,138,128:148,138,148,148,148,158:158,168,168,168,158,168"},
      {"M 0,0 Q 30,0 30,30", "/128,128,128,128,148,128:158,138,158,158,158,138"},
      {"M 0,0 Q 10,0 10,10 T 20,20",
       "/128,128,128,128,134,128:138,131,138,138,138,144:141,148,148,148,141,148"},
      // Arcs are reported; their end point still moves the current point.
      {"M 1,1 A 5,5 0 0 1 10,10 L 20,20", "/129,129,129,129,129,129:148,148,148,148,148,148", {arc}},
      {"M 0,0 a 5,5 0 0110,10 l 1,1",
       "/128,128,128,128,128,128:139,139,139,139,139,139",
       {QStringLiteral("SVG path command a not supported; skipped")}},
      // Malformed data: what cannot be read is skipped and said.
      {"M 1 L 2,2",
       "/130,130,130,130,130,130",
       {QStringLiteral("SVG path command M with too few numbers; skipped")}},
      {"M 0,0 X 5 L 1,1",
       "/128,128,128,128,128,128:129,129,129,129,129,129",
       {QStringLiteral("SVG path command X not supported; skipped")}},
      {"10,10 M 5,5",
       "/133,133,133,133,133,133",
       {QStringLiteral("SVG path numbers without a command; skipped")}},
  });
}

TEST(SvgImport, TransformsAndAttributes) {
  using Anchor = std::pair<float, float>;
  struct Case {
    const char* element;
    std::vector<Anchor> anchors;
    QStringList skipped = {};
  };
  const std::vector<Case> cases = {
      {"<path transform=\"translate(10,20)\" d=\"M 0,0\"/>", {{138, 148}}},
      {"<path transform=\"translate(10)\" d=\"M 0,0\"/>", {{138, 128}}},
      {"<path transform=\"scale(2)\" d=\"M 3,4\"/>", {{134, 136}}},
      {"<path transform=\"scale(2,3)\" d=\"M 3,4\"/>", {{134, 140}}},
      {"<path transform=\"matrix(0,1,-1,0,5,6)\" d=\"M 3,4\"/>", {{129, 137}}},
      // Only the first transform form is read; the rest is reported.
      {"<path transform=\"translate(1,1) scale(9)\" d=\"M 3,4\"/>",
       {{132, 133}},
       {QStringLiteral("SVG transform scale after the first not supported; skipped")}},
      {"<path transform=\"rotate(90)\" d=\"M 3,4\"/>",
       {{131, 132}},
       {QStringLiteral("SVG transform rotate not supported; skipped")}},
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
    EXPECT_EQ(r.skipped.join(u'|').toStdString(), c.skipped.join(u'|').toStdString()) << c.element;
  }
}

TEST(SvgImport, AppendsAndStopsAtTheNodeLimit) {
  ShapePath path;
  AddNode(path, 1, 1, true);
  AddNode(path, 2, 2, false);
  path.Current = 0;
  ASSERT_TRUE(ImportSvg(path, Svg("<path d=\"M 0,0 L 1,0\"/>")).ok);
  EXPECT_EQ(Anchors(path), (std::vector<std::pair<float, float>>{{1, 1}, {2, 2}, {128, 128}, {129, 128}}));
  EXPECT_EQ(path.Nodes[2].StartsFigure, 1);

  QByteArray many = "<path d=\"M 0,0";
  for (int i = 0; i < 150; ++i) many += " L " + QByteArray::number(i) + ",1";
  many += " L 0,0\"/>";  // would close the figure, but that node is never added
  ShapePath full;
  const SvgImportResult r = ImportSvg(full, Svg(many));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.skipped, QStringList{"A shape holds at most 99 nodes; 53 further points skipped"});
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
