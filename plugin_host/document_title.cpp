#include "plugin_host/document_title.h"

#include <QFileInfo>

#include "core/document.h"

namespace plugin_host {

QString DocumentTitle(const core::Document& doc) {
  const QString name = doc.filePath.isEmpty() ? QString() : QFileInfo(doc.filePath).fileName();
  return QStringLiteral("Pivarel - [%1]%2").arg(name, doc.modified ? QStringLiteral("*") : QString());
}

}  // namespace plugin_host
