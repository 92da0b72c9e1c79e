#include "storage/layer_image_reload.h"

#include "storage/document_paths.h"
#include "storage/document_reader.h"
#include "storage/layer_image.h"

namespace storage {

void InstallLayerImageReload(core::Document& doc, const Folders& folders) {
  const QString work = folders.work;
  doc.reloadLayerImage = [work](core::Document& d, core::Layer& layer) {
    if (layer.PrimFile.isEmpty()) return false;
    return LoadLayerImage(layer, ResolvePicturePath(layer.PrimFile, d.filePath, work));
  };
  doc.reloadBackground = [](core::Document& d) { LoadBackground(d); };
}

}  // namespace storage
