// The field table against every key set it drives: the record's memory, the protocol's
// keys, the paste groups and the animated groups.
#include <gtest/gtest.h>

#include <QSet>
#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "core/edit_operations.h"
#include "core/field_table.h"
#include "core/layer_fields.h"
#include "core/param_access.h"
#include "layer_fields_util.h"

namespace core {
namespace {

// The byte range a row's field occupies inside LayerParams.
std::pair<size_t, size_t> RangeOf(const LayerField& f, LayerParams& p) {
  const char* base = reinterpret_cast<const char*>(&p);
  switch (f.type) {
    case FieldType::kInt:
      return {reinterpret_cast<const char*>(f.intOf(p)) - base, sizeof(int32_t)};
    case FieldType::kFloat:
      return {reinterpret_cast<const char*>(f.floatOf(p)) - base, sizeof(float)};
    case FieldType::kText:
      return {reinterpret_cast<const char*>(f.textOf(p)) - base, sizeof(QString)};
    case FieldType::kSpecial:
      break;
  }
  return {0, 0};
}

TEST(FieldTable, RowsCoverTheLayerRecordOnceEach) {
  LayerParams p;
  std::vector<std::pair<size_t, size_t>> ranges;
  for (const LayerField& f : LayerFields())
    if (f.IsField()) ranges.push_back(RangeOf(f, p));
  std::sort(ranges.begin(), ranges.end());
  size_t at = 0;
  for (const auto& [offset, size] : ranges) {
    ASSERT_GE(offset, at) << "two rows share a field at offset " << offset;
    // A gap may only be the padding before an aligned text member.
    EXPECT_LT(offset - at, alignof(QString))
        << "a field between offsets " << at << " and " << offset << " has no row";
    at = offset + size;
  }
  EXPECT_LT(sizeof(LayerParams) - at, alignof(QString)) << "fields after the last row have no row";
}

TEST(FieldTable, ProtocolKeysAreUniqueAndReachTheirRows) {
  QSet<QString> seen;
  for (const ParamKey& k : LayerParamKeys()) {
    const QString name = QString::fromLatin1(k.name);
    EXPECT_FALSE(seen.contains(name)) << name.toStdString();
    seen.insert(name);
    EXPECT_EQ(FindLayerProtocolKey(name), k.layerField) << name.toStdString();
    EXPECT_EQ(k.kind, k.layerField->kind);
  }
  EXPECT_EQ(seen.size(), 170);
  for (const PrefsField& f : PrefsFields()) {
    EXPECT_EQ(&PrefsFieldOf(f.id), &f) << "Prefs rows are in id order";
    if (f.protocol) {
      EXPECT_EQ(FindPrefsProtocolKey(QString::fromLatin1(f.protocol)), &f);
    }
  }
  EXPECT_EQ(PrefsParamKeys().size(), 8u);
}

TEST(FieldTable, PasteGroupsSplitTheRecord) {
  // Every field but the name and the solo mark belongs to exactly one paste group, and
  // the three paste copies together reach every such field.
  const LayerParams changed = testing::AllFieldsChanged();
  LayerParams all;
  CopyEffectParams(all, changed);
  CopyPrimitiveParams(all, changed);
  LayerParams expected = changed;
  expected.Name = LayerParams().Name;
  expected.VisibleSolo = LayerParams().VisibleSolo;
  EXPECT_TRUE(all == expected);

  LayerParams colour;
  CopyColourParams(colour, changed);
  EXPECT_EQ(std::make_tuple(colour.ColR, colour.ColG, colour.ColB),
            std::make_tuple(changed.ColR, changed.ColG, changed.ColB));
  EXPECT_EQ(colour.PrimWidth, LayerParams().PrimWidth);
  LayerParams effects;
  CopyEffectParams(effects, changed);
  EXPECT_EQ(effects.PrimWidth, LayerParams().PrimWidth) << "effects leave the primitive";
  EXPECT_EQ(effects.Zoom, changed.Zoom);
}

TEST(FieldTable, AnimatedGroupsHaveEveryRoleOnce) {
  std::map<std::string, std::multiset<AnimRole>> groups;
  for (const LayerField& f : LayerFields())
    if (f.group) groups[f.group].insert(f.role);
  EXPECT_EQ(groups.size(), 28u);
  for (const auto& [stem, roles] : groups) {
    SCOPED_TRACE(stem);
    for (AnimRole r : {AnimRole::kValue1, AnimRole::kValue2, AnimRole::kAnimate, AnimRole::kCurve})
      EXPECT_EQ(roles.count(r), 1u);
    const bool switched = stem == "LightDirD" || stem == "LightDirI" || stem == "LightDirE";
    EXPECT_EQ(roles.count(AnimRole::kSwitch), switched ? 1u : 0u);
  }
}

TEST(FieldTable, RangesHoldTheDefaults) {
  LayerParams p;
  for (const LayerField& f : LayerFields()) {
    SCOPED_TRACE(f.name);
    if (f.type == FieldType::kInt) {
      EXPECT_LE(f.lo, static_cast<float>(*f.intOf(p)));
      EXPECT_GE(f.hi, static_cast<float>(*f.intOf(p)));
    } else if (f.type == FieldType::kFloat) {
      EXPECT_LE(f.lo, *f.floatOf(p));
      EXPECT_GE(f.hi, *f.floatOf(p));
    }
  }
}

}  // namespace
}  // namespace core
