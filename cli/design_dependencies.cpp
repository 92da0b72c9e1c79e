#include "cli/design_dependencies.h"

#include <QDir>
#include <QFileInfo>

#include "core/primitive_table.h"
#include "render/primitives/texture.h"
#include "storage/document_paths.h"
#include "storage/layer_image.h"

namespace cli {

namespace {

constexpr int kAlignIndividual = 2;
// As the picture loader does: once this many names of a series in a row are missing,
// the series has ended.
constexpr int kMaxMissingInARow = 1000;

class DependencyList {
 public:
  void AddIfFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile()) return;
    const QString clean = QDir::cleanPath(info.absoluteFilePath());
    if (!m_files.contains(clean)) m_files.append(clean);
  }
  QStringList Files() const { return m_files; }

 private:
  QStringList m_files;
};

}  // namespace

QStringList DesignDependencies(const core::Document& doc, const QString& designPath,
                               const QString& workFolder) {
  DependencyList list;
  list.AddIfFile(designPath);
  for (const auto& owned : doc.layers) {
    const core::Layer& layer = *owned;
    // A picture in parentheses was unpacked from the design into the working folder.
    if (layer.Primitive == core::kPrimImage && !layer.PrimFile.isEmpty() &&
        storage::ParenthesisedName(layer.PrimFile).isEmpty()) {
      QString name = storage::ResolvePicturePath(layer.PrimFile, designPath, workFolder);
      list.AddIfFile(name);
      if (layer.PrimAlign == kAlignIndividual) {
        int missing = 0;
        for (int f = 1; f < layer.PrimFrames && missing < kMaxMissingInARow; ++f) {
          name = storage::NextSequenceName(name);
          if (QFileInfo(name).isFile()) {
            list.AddIfFile(name);
            missing = 0;
          } else {
            ++missing;
          }
        }
      }
    }
    // An embedded texture travels in the design; a library texture is a file of its own.
    if (layer.PrimTexture != 0 && layer.PrimTexZoom != 0 && layer.TextureIndex >= 0) {
      const auto entry = render::LayerTextureEntry(layer, doc.textures.get());
      if (entry) list.AddIfFile(entry->Path);
    }
  }
  return list.Files();
}

}  // namespace cli
