#pragma once
// Saving a design as a document file (.pvrl).
//
// Layout: "PV", a 32-bit little-endian offset S, the rest of the first style's preview
// PNG (its first six signature bytes are replaced by "PV" and S), the preview PNGs of
// the further styles, then at offset S the design as UTF-16LE sectioned text (Pal,
// Prefs, Layer1..LayerN, End) and one zero byte. Pictures and textures that layers use
// are embedded in the text as hexadecimal blobs (ImgBmp, TexBmp).
//
// The whole file is assembled in memory and written through a temporary file in the
// target's folder that replaces the target only when complete, so a failed save never
// damages the previous file.
#include <QByteArray>
#include <QString>
#include <optional>

#include "storage/folders.h"

namespace core {
class Document;
struct Layer;
}  // namespace core

namespace storage {

// Renders the preview picture of one style: one frame (the one TestPos selects, in view
// mode Render) at the style's output size, rendered as for export, encoded as PNG with
// 8-bit RGBA. The writer hands over its own copy of the design (core::CloneDocument,
// taken under the document's lock), with the style current, derived sizes recomputed,
// every layer marked dirty and view mode Render; the source may change the copy as it
// likes. The editor's document, its view mode, style and dirty marks are never touched.
class PreviewSource {
 public:
  virtual ~PreviewSource() = default;
  virtual QByteArray PreviewPng(core::Document& copy, int style) = 0;
};

enum class SaveResult { Saved, Cancelled, Failed };

// Asks "Not .pvrl file. Are you sure?" for another extension; refuses a path that is a
// folder, FIFO, device or socket ("[path] is not a regular file"); remembers the path as
// the document's; reports "File Open Error" when the file cannot be written, and gives the
// system's reason in *failure (when given: "No space left on device", ...). Without a
// preview source (or when it yields no PNG) a transparent picture of the style's size
// stands in. On success the modified flag is cleared, and one
// message lists the pictures and textures that could not be embedded ("Picture [%s] Not
// Embedded", "Texture [%s] Not Embedded", a line each).
//
// Only pictures are embedded: a regular file of at most kMaxBlobBytes that decodes within
// the image limits. A layer's picture is taken from the file it was loaded from while
// PrimFile still names it, else from where PrimFile points (beside the document for a
// relative path, then the program's folder).
SaveResult SaveDocument(core::Document& doc, const QString& path, const Folders& folders,
                        PreviewSource* previews = nullptr, QString* failure = nullptr);

// The whole file as SaveDocument writes it (previews, text, the closing zero byte), for
// the document as it is: relative picture paths are found beside doc.filePath, which is
// left as it is. Nothing when the design cannot be copied for its previews.
std::optional<QByteArray> DocumentFileBytes(core::Document& doc, const Folders& folders,
                                            PreviewSource* previews = nullptr,
                                            QString* notEmbedded = nullptr);

// The text block alone (sections Pal .. End), as SaveDocument writes it; *notEmbedded
// (when given) receives the lines of its message about what could not be embedded.
QByteArray DocumentText(core::Document& doc, const Folders& folders, QString* notEmbedded = nullptr);

// What the document stores for a layer's texture and picture. A picture path is stored as
// "(name)", its file name reduced to the safe base name the reader gives the embedded file;
// a stored "(name)" is kept as it is.
QString StoredTextureName(const core::Document& doc, const core::Layer& layer);
QString StoredPrimFile(const core::Layer& layer);

}  // namespace storage
