#include "app/system_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace app {

void SystemClipboard::SetLayerBlock(const QByteArray& block) {
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(kLayerMimeType), block);
  QGuiApplication::clipboard()->setMimeData(data);
}

std::optional<QByteArray> SystemClipboard::LayerBlock() const {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (data == nullptr || !data->hasFormat(QString::fromLatin1(kLayerMimeType))) return std::nullopt;
  return data->data(QString::fromLatin1(kLayerMimeType));
}

}  // namespace app
