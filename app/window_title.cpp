#include "app/window_title.h"

#include "storage/document_paths.h"

namespace app {

QString WindowTitle(const QString& filePath, bool modified) {
  return QStringLiteral("Pivarel - [%1]%2")
      .arg(storage::FileNamePart(filePath), modified ? QStringLiteral("*") : QString());
}

}  // namespace app
