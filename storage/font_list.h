#pragma once
// The installed font families, as the font chooser lists them and the document reader
// checks layer fonts against them.
#include <QString>
#include <QStringList>
#include <vector>

namespace storage {

// Most families the list takes; enumeration stops there.
inline constexpr int kFontListCapacity = 4096;

struct FontListEntry {
  QString faceName;
  QString family;
};

// Scalable (outline) families only, without the vertical-writing "@" variants and without
// an entry repeating the one added just before it; sorted by face name, ordinal UTF-16
// comparison. Needs a QGuiApplication.
std::vector<FontListEntry> BuildFontList(int capacity = kFontListCapacity);
// The face names of BuildFontList, in its order.
QStringList FontListNames(int capacity = kFontListCapacity);

// True when a family of that name (compared without case) is installed, or when one of its
// metric-compatible stand-ins is (for example "Arial" where Liberation Sans is installed),
// since such a font renders the design with the same metrics. Needs a QGuiApplication.
bool FontIsInstalled(const QString& name);

}  // namespace storage
