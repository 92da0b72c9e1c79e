#include "render/primitives/texture_list.h"

#include <QDir>
#include <QStringList>
#include <algorithm>

namespace render {

core::TextureList BuildTextureList(const QString& folder) {
  static constexpr const char* kExtensions[] = {".bmp", ".png", ".jpg", ".jpeg", ".gif"};
  core::TextureList list;
  const QDir dir(folder);
  if (folder.isEmpty() || !dir.exists()) return list;
  const QStringList files = dir.entryList(QDir::Files | QDir::Hidden, QDir::NoSort);
  for (const char* ext : kExtensions) {
    const QString suffix = QString::fromLatin1(ext);
    QStringList matching;
    for (const QString& file : files) {
      // The whole extension must match: "a.jpeg" belongs to "*.jpeg", not to "*.jpg".
      const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
      if (dot >= 0 && file.mid(dot).compare(suffix, Qt::CaseInsensitive) == 0) matching << file;
    }
    // Case-insensitive order first, exact order to break ties: deterministic everywhere.
    std::sort(matching.begin(), matching.end(), [](const QString& a, const QString& b) {
      const int c = a.compare(b, Qt::CaseInsensitive);
      return c != 0 ? c < 0 : a < b;
    });
    for (const QString& file : matching) {
      auto entry = std::make_shared<core::TextureEntry>();
      const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
      entry->Path = dir.path() + QLatin1Char('/') + file;
      entry->Name = file.left(dot);
      entry->Extension = file.mid(dot);
      list.push_back(std::move(entry));
    }
  }
  return list;
}

std::shared_ptr<core::TextureEntry> TextureByIndex(const core::TextureList& list, int index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<size_t>(index)];
}

}  // namespace render
