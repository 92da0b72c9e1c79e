#pragma once
// Writing a shape as an SVG file: one path through all nodes (figure starts are not
// written), "Z" at the end whether the shape is closed or not, coordinates with two
// decimals in the C locale, lines ended by CR LF. Editor units 128..384 become SVG units
// 0..256 of a 256 x 256 picture.
#include <QByteArray>
#include <QString>

#include "render/primitives/shape_path.h"

namespace render {

QByteArray ExportSvg(const ShapePath& path);

// Writes ExportSvg's bytes to the file through a temporary file renamed into place, so a
// failed write never destroys an existing file; a folder, FIFO or device under the name is
// left as it is. Returns false when it cannot be written.
bool ExportSvgFile(const ShapePath& path, const QString& fileName);

}  // namespace render
