#include "storage/font_list.h"

#include <QFont>
#include <QFontDatabase>
#include <algorithm>

namespace storage {
namespace {

struct MetricAlias {
  const char* name;
  const char* standIns[2];
};

// Families with freely installable metric-compatible replacements (the same aliases the
// system font configuration applies).
constexpr MetricAlias kMetricAliases[] = {
    {"Arial", {"Liberation Sans", "Arimo"}},
    {"Helvetica", {"Liberation Sans", "Nimbus Sans"}},
    {"Arial Narrow", {"Liberation Sans Narrow", nullptr}},
    {"Times New Roman", {"Liberation Serif", "Tinos"}},
    {"Times", {"Liberation Serif", "Nimbus Roman"}},
    {"Courier New", {"Liberation Mono", "Cousine"}},
    {"Courier", {"Liberation Mono", "Nimbus Mono PS"}},
    {"Calibri", {"Carlito", nullptr}},
    {"Cambria", {"Caladea", nullptr}},
    {"Georgia", {"Gelasio", nullptr}},
};

bool FamilyExists(const QStringList& families, const QString& name) {
  return families.contains(name, Qt::CaseInsensitive);
}

}  // namespace

std::vector<FontListEntry> BuildFontList(int capacity) {
  std::vector<FontListEntry> list;
  QString lastAdded;
  for (const QString& family : QFontDatabase::families()) {
    if (static_cast<int>(list.size()) >= capacity) break;
    if (!QFontDatabase::isScalable(family)) continue;
    if (family.startsWith(QLatin1Char('@')) || family == lastAdded) continue;
    list.push_back({family, family});
    lastAdded = family;
  }
  std::sort(list.begin(), list.end(), [](const FontListEntry& a, const FontListEntry& b) {
    return QString::compare(a.faceName, b.faceName, Qt::CaseSensitive) < 0;
  });
  return list;
}

QStringList FontListNames(int capacity) {
  QStringList names;
  for (const FontListEntry& e : BuildFontList(capacity)) names.append(e.faceName);
  return names;
}

bool FontIsInstalled(const QString& name) {
  if (name.isEmpty()) return false;
  const QStringList families = QFontDatabase::families();
  if (FamilyExists(families, name)) return true;
  for (const QString& substitute : QFont::substitutes(name))
    if (FamilyExists(families, substitute)) return true;
  for (const MetricAlias& alias : kMetricAliases) {
    if (name.compare(QLatin1String(alias.name), Qt::CaseInsensitive) != 0) continue;
    for (const char* standIn : alias.standIns)
      if (standIn && FamilyExists(families, QLatin1String(standIn))) return true;
  }
  return false;
}

}  // namespace storage
