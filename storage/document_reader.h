#pragma once
// Opening a document file (.pvrl) into a Document, including the rules for files
// written by older versions of the program.
//
// An open first decides whether the file is a design (ProbeDocument) and changes nothing
// when it is not: a file without a design's text says "[path] is not a Pivarel design.",
// one that cannot be opened "File Not Found."; a damaged design is opened only when the
// user answers OK to "[path] is damaged or incomplete. Open what can be read?".
//
// What is read never fails hard: every missing key or section takes its default (a
// missing Layers key gives ten default layers), so a damaged design opens as far as its
// text goes.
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

enum class OpenResult { Opened, Cancelled, NotFound, NotADesign };

// The whole open: questions (modified design, extension), layers, font check, messages.
OpenResult OpenDocument(core::Document& doc, const QString& path, bool askIfModified, const Folders& folders,
                        const FontCheck& fontInstalled = {});

}  // namespace storage
