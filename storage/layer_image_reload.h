#pragma once
// Connects a document to the picture loader, so that undo, paste and the control protocol
// reload an Image layer's picture from its file (core cannot decode files itself).
#include "core/document.h"
#include "storage/folders.h"

namespace storage {

// Sets doc.reloadLayerImage: PrimFile is resolved as documents name pictures ("(name)" in
// the working folder, relative paths beside the document) and loaded into the layer.
// Sets doc.reloadBackground: the background picture is loaded from prefs.BgFile.
void InstallLayerImageReload(core::Document& doc, const Folders& folders);

}  // namespace storage
