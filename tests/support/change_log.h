#pragma once
// Test support: the change events a document delivers, one line each ("layer 1 layout",
// "prefs", "selection", "layers", "styles", "curves", "title", "modified").
#include <QString>
#include <QStringList>

#include "core/change_events.h"
#include "core/document.h"

namespace testing {

inline QString ChangeText(const core::Change& c) {
  using K = core::ChangeKind;
  using G = core::FieldGroup;
  switch (c.kind) {
    case K::kLayer: {
      static const char* const groups[] = {"",        " name",   " visibility", " primitive",
                                           " layout", " colors", " mask",       " lighting"};
      return QStringLiteral("layer %1%2")
          .arg(c.layer + 1)
          .arg(QLatin1String(groups[static_cast<int>(c.group)]));
    }
    case K::kLayerArray:
      return QStringLiteral("layers");
    case K::kPrefs:
      return QStringLiteral("prefs");
    case K::kStyles:
      return QStringLiteral("styles");
    case K::kCurves:
      return QStringLiteral("curves");
    case K::kSelection:
      return QStringLiteral("selection");
    case K::kTitle:
      return QStringLiteral("title");
    case K::kModified:
      return QStringLiteral("modified");
  }
  (void)G::kAll;
  return QString();
}

class ChangeLog {
 public:
  explicit ChangeLog(core::Document& doc)
      : m_subscription(doc.Changes().Subscribe([this](const core::Change& c) { lines << ChangeText(c); })) {}
  QStringList lines;

 private:
  core::Subscription m_subscription;
};

}  // namespace testing
