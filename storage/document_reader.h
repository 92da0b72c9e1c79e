#pragma once
// Opening a document file (.pvrl) into a Document, including the rules for files
// written by older versions of the program.
//
// Damaged input never fails hard: every missing key or section takes its default. A
// file that exists but holds no readable text (no Prefs section, random bytes, a text
// cut short) therefore opens as ten default layers (the count used when the Layers key
// is missing) with default Prefs and one 32 x 32 style; the palette keeps its
// registers. Only a file that cannot be opened at all says "File Not Found." and leaves
// three default layers.
//
// Embedded pictures and textures are only ever written inside the working folder and
// the working texture folder, under a base name cleaned of separators, "..", and
// control characters; whatever path the document names. A stored "(name)" is read as
// that same base name in the working folder. Two layers embedding different files under
// one name get numbered names ("dial-2.png"), so each keeps its own picture; pictures
// are loaded once every layer's embedded files are in place.
//
// Pictures the document names (layer pictures, the background picture) are read only
// when they are regular files, checked on the opened file: a FIFO, a device or a folder
// counts as missing and the user is told ("Picture [%s] Not Found (not a regular file).").
#include <QString>
#include <functional>

#include "storage/folders.h"

namespace core {
class Document;
struct Layer;
}  // namespace core

namespace storage {

// Whether a font family counts as installed (default: FontIsInstalled).
using FontCheck = std::function<bool(const QString&)>;

struct PrefsReadResult {
  bool opened = false;  // false: the file could not be opened ("File Not Found." shown)
  int layerCount = 3;   // the Layers key; -1 when missing
  int currentLayer = 1;
};

// Loads the test-mode background picture named by prefs.BgFile into doc.BgBitmap (empty
// when the name is empty or the picture cannot be decoded).
void LoadBackground(core::Document& doc);

// Reads sections Pal and Prefs into the document (palette, prefs, curves, TestPos,
// background picture).
PrefsReadResult ReadDocumentPrefs(core::Document& doc, const QString& path);

// Reads section "Layer<number>" into layer, which sits at position number - 1. Messages
// "Texture [%s] Not Found." go to the document's prompt at once.
void ReadDocumentLayer(core::Document& doc, const QString& path, int number, core::Layer& layer,
                       const Folders& folders);

enum class OpenResult { Opened, Cancelled, NotFound };

// The whole open: questions (modified design, extension), layers, font check, messages.
OpenResult OpenDocument(core::Document& doc, const QString& path, bool askIfModified, const Folders& folders,
                        const FontCheck& fontInstalled = {});

}  // namespace storage
