#pragma once
// The fixed table of primitive types: index (the layer's Primitive value), the name
// stored in files and used by the control protocol, and the older integer form that
// readers still accept.
#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>

namespace core {

enum PrimitiveType : int32_t {
  kPrimNone = 0,
  kPrimImage = 1,
  kPrimCircle = 2,
  kPrimCircleFill = 3,
  kPrimMetalCircle = 4,
  kPrimWaveCircle = 5,
  kPrimSphere = 6,
  kPrimRect = 7,
  kPrimRectFill = 8,
  kPrimTriangle = 9,
  kPrimLine = 10,
  kPrimRadiateLine = 11,
  kPrimHLines = 12,
  kPrimVLines = 13,
  kPrimText = 14,
  kPrimShape = 15,
};

constexpr int kPrimitiveCount = 16;

struct PrimitiveInfo {
  int32_t code;
  const char* name;
  int32_t legacyCode;
};

const std::array<PrimitiveInfo, kPrimitiveCount>& PrimitiveTable();

// Exact, case-sensitive match; -1 when no entry has that name.
int PrimitiveByName(QStringView name);
// -1 when no entry has that legacy code.
int PrimitiveByLegacyCode(int32_t legacyCode);
// Empty for a code outside 0..15.
QString PrimitiveName(int code);

}  // namespace core
