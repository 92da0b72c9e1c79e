#pragma once
// Reading shapes from SVG files. The file is scanned as plain text (no XML parser): the
// first <svg ...> element, then every following <path ...> element's "transform" (only
// its first translate, scale or matrix) and "d" (the path grammar of svg_path_data.h).
// SVG units 0..256 land on the visible square 128..384 of the editor. What is not read
// (arcs, other transforms, points beyond the node limit) is reported, not dropped
// silently. Every read stays inside the given bytes; nothing recurses.
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include "render/primitives/shape_path.h"

namespace render {

// Files larger than this are not read: shapes hold at most 99 nodes.
constexpr qint64 kSvgFileLimit = qint64{64} << 20;

struct SvgImportResult {
  bool ok = false;
  int nodesAdded = 0;
  QString error;        // why nothing was imported, when !ok
  QStringList skipped;  // what was read but not imported, one message per kind
};

// Appends the paths of the SVG text to the existing nodes (up to kShapeNodeLimit nodes in
// all; the rest is dropped). Without an svg element, or without a path with path data,
// nothing is added and the result says why.
SvgImportResult ImportSvg(ShapePath& path, QByteArrayView bytes);

// ImportSvg over a file read whole. A file that cannot be opened (or is larger than
// kSvgFileLimit) leaves the path unchanged.
SvgImportResult ImportSvgFile(ShapePath& path, const QString& fileName);

}  // namespace render
