#include "render/primitives/svg_export.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "render/primitives/svg_import.h"

namespace render {
namespace {

const QByteArray kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\r\n"
    "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 20010904//EN\"\r\n"
    "              \"http://www.w3.org/TR/2001/REC-SVG-20010904/DTD/svg10.dtd\">\r\n"
    "\r\n"
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\">\r\n";

ShapePath TwoNodes(bool closed) {
  ShapePath path;
  ShapeFromText(path, QStringLiteral("/10,20,138,148,40,20:60,80,90,80,300,81"));
  path.Nodes[1].X = 90.125f;  // %.2f rounds the exact value: 90.125 - 128 = -37.875 -> -37.88
  path.Closed = closed;
  return path;
}

TEST(SvgExport, WritesTheExactBytes) {
  EXPECT_EQ(ExportSvg(TwoNodes(true)),
            kHeader +
                " <path id=\"Shape\" fill=\"red\" stroke=\"black\" stroke-width=\"1\"\r\n"
                "   d=\"M 10.00,20.00\r\n"
                "      C -88.00,-108.00 -68.00,-48.00 -37.88,-48.00\r\n"
                "      C 172.00,-47.00 -118.00,-108.00 10.00,20.00\r\n"
                "Z\" />\r\n</svg>\r\n");
  // Open shapes get no closing curve but still end with "Z"; figure starts are not kept.
  ShapePath open = TwoNodes(false);
  open.Nodes[1].StartsFigure = 1;
  EXPECT_EQ(ExportSvg(open), kHeader +
                                 " <path id=\"Shape\" fill=\"none\" stroke=\"black\" stroke-width=\"1\"\r\n"
                                 "   d=\"M 10.00,20.00\r\n"
                                 "      C -88.00,-108.00 -68.00,-48.00 -37.88,-48.00\r\n"
                                 "Z\" />\r\n</svg>\r\n");
}

TEST(SvgExport, ReimportKeepsTheAnchorsOfAClosedShape) {
  ShapePath path;
  ShapeFromText(path,
                QStringLiteral("/150,300,200,250,250,200:300,150,350,200,400,250:330,330,300,350,270,370"));
  path.Closed = true;
  ShapePath back;
  ASSERT_TRUE(ImportSvg(back, ExportSvg(path)).ok);
  // The closing curve returns to the start point, so no duplicate node appears, and the
  // start node gets its in-control back from it.
  EXPECT_EQ(ShapeToText(back), ShapeToText(path));
}

TEST(SvgExport, FileIsWrittenWhole) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("shape.svg"));
  ASSERT_TRUE(ExportSvgFile(TwoNodes(true), file));
  QFile in(file);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  EXPECT_EQ(in.readAll(), ExportSvg(TwoNodes(true)));
  EXPECT_FALSE(ExportSvgFile(TwoNodes(true), dir.filePath(QStringLiteral("no/such/folder/shape.svg"))));
}

}  // namespace
}  // namespace render
