#pragma once
// Test helpers over the whole layer record.
#include <QVariant>
#include <vector>

#include "core/layer_fields.h"

namespace core::testing {

// Every field of p, in declaration order.
inline std::vector<QVariant> Fields(const LayerParams& p) {
  std::vector<QVariant> out;
  VisitLayerFields(p, [&](const auto& v) { out.push_back(QVariant::fromValue(v)); });
  return out;
}

// A record that differs from the defaults in every field (seeded so two calls with
// different seeds differ from each other too).
inline LayerParams AllFieldsChanged(int seed = 1) {
  LayerParams p;
  int k = 0;
  VisitLayerFields(p, [&](auto& v) {
    ++k;
    using T = std::decay_t<decltype(v)>;
    if constexpr (std::is_same_v<T, QString>)
      v += QStringLiteral("~%1.%2").arg(seed).arg(k);
    else if constexpr (std::is_same_v<T, float>)
      v += 0.25f * static_cast<float>(k + 100 * seed);
    else
      v += k + 1000 * seed;
  });
  return p;
}

// Indices of the fields in which a and b differ.
inline std::vector<size_t> DifferingFields(const LayerParams& a, const LayerParams& b) {
  const std::vector<QVariant> fa = Fields(a), fb = Fields(b);
  std::vector<size_t> out;
  for (size_t i = 0; i < fa.size(); ++i)
    if (fa[i] != fb[i]) out.push_back(i);
  return out;
}

}  // namespace core::testing
