#pragma once
// The layer clipboard on the desktop's clipboard: one layer block under the MIME type
// application/x-pivarel-layer2.
#include "core/clipboard.h"

namespace app {

inline constexpr const char* kLayerMimeType = "application/x-pivarel-layer2";

class SystemClipboard : public core::Clipboard {
 public:
  void SetLayerBlock(const QByteArray& block) override;
  std::optional<QByteArray> LayerBlock() const override;
};

}  // namespace app
