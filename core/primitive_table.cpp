#include "core/primitive_table.h"

namespace core {

const std::array<PrimitiveInfo, kPrimitiveCount>& PrimitiveTable() {
  static constexpr std::array<PrimitiveInfo, kPrimitiveCount> table = {{
      {kPrimNone, "None", 1315925605},
      {kPrimImage, "Image", 4812135},
      {kPrimCircle, "Circle", 4417906},
      {kPrimCircleFill, "CircleFill", 1178823026},
      {kPrimMetalCircle, "MetalCircle", 1296263538},
      {kPrimWaveCircle, "WaveCircle", 22339},
      {kPrimSphere, "Sphere", 1399875685},
      {kPrimRect, "Rect", 1382376308},
      {kPrimRectFill, "RectFill", 1179805027},
      {kPrimTriangle, "Triangle", 5534313},
      {kPrimLine, "Line", 1281977957},
      {kPrimRadiateLine, "RadiateLine", 1380739438},
      {kPrimHLines, "H-Lines", 18508},
      {kPrimVLines, "V-Lines", 22092},
      {kPrimText, "Text", 21592},
      {kPrimShape, "Shape", 21320},
  }};
  return table;
}

int PrimitiveByName(QStringView name) {
  for (const PrimitiveInfo& p : PrimitiveTable())
    if (name == QLatin1String(p.name)) return p.code;
  return -1;
}

int PrimitiveByLegacyCode(int32_t legacyCode) {
  for (const PrimitiveInfo& p : PrimitiveTable())
    if (p.legacyCode == legacyCode) return p.code;
  return -1;
}

QString PrimitiveName(int code) {
  if (code < 0 || code >= kPrimitiveCount) return QString();
  return QString::fromLatin1(PrimitiveTable()[static_cast<size_t>(code)].name);
}

}  // namespace core
