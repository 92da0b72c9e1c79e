#pragma once
// The system clipboard as the layer operations see it: one layer block under the
// format "PivarelLayer2" (MIME application/x-pivarel-layer2). The editor implements it
// with QClipboard; the command-line renderer and tests keep the block in memory.
#include <QByteArray>
#include <optional>

namespace core {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Empties the clipboard and places the block on it.
  virtual void SetLayerBlock(const QByteArray& block) = 0;
  // The block on the clipboard, or nothing when it holds no block of the format.
  virtual std::optional<QByteArray> LayerBlock() const = 0;
};

// A clipboard held in memory.
class MemoryClipboard : public Clipboard {
 public:
  void SetLayerBlock(const QByteArray& block) override { m_block = block; }
  std::optional<QByteArray> LayerBlock() const override { return m_block; }
  void Clear() { m_block.reset(); }

 private:
  std::optional<QByteArray> m_block;
};

}  // namespace core
