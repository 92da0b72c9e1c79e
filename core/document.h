#pragma once
// The design in memory: Prefs with its styles, the layer array, the five curves, the
// palette, and the links to the viewer (prompt, language texts, notifier, clipboard).
//
// Every pointer link may be null: messages then go to standard error, texts are the
// built-in English defaults, notifications go nowhere and the clipboard is the
// document's own in-memory one.
//
// Threading: the render thread reads the document while it holds its lock (Lock(), also
// reached as core::RenderLock(doc)).
// Functions below that change the layer array or the frame geometry expect the caller
// to hold that lock (the edit operations in edit_operations.h take it themselves).
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "core/anim.h"
#include "core/change_events.h"
#include "core/clipboard.h"
#include "core/layer.h"
#include "core/layer_bitmap.h"
#include "core/limits.h"
#include "core/palette.h"
#include "core/prefs.h"
#include "core/texture_entry.h"

namespace core {

class LanguageTexts;
class Notifier;
class Prompt;
class UndoRing;

class Document {
 public:
  Document();
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // --- design state -------------------------------------------------------------
  int32_t viewMode = kViewPreview;  // 0 Preview, 1 Render, 2 Test
  QStringList fontList;             // installed font families, to check PrimFont on load
  bool modified = false;            // change through SetModified so the title follows
  Prefs prefs;
  AnimCurve curves[kCurveCount];  // 0 = "Linear" (never edited), 1..4 user curves
  // The layers in stacking order, entry 0 background-most; size() is the layer count.
  // Layers are heap objects so their addresses stay put while the array changes.
  std::vector<std::unique_ptr<Layer>> layers;
  // 1-based number of the selected layer; 0 = none. Written by core operations only
  // (views select through core::SelectEntry, selection.h).
  int32_t currentLayer = 0;
  int32_t TestPos = 0;  // test-mode frame slider, 0..10000
  Palette palette;
  QString filePath;      // current document file; empty = not saved yet
  LayerBitmap BgBitmap;  // the test-mode background picture loaded from prefs.BgFile
  // The built-in texture list, built at start-up by the renderer library.
  std::shared_ptr<const TextureList> textures;

  // --- links (non-owning; all may be null) ---------------------------------------
  Prompt* prompt = nullptr;
  const LanguageTexts* language = nullptr;
  Notifier* notifier = nullptr;
  Clipboard* clipboard = nullptr;
  // Reloads an Image layer's picture from its PrimFile into the layer's ImageSurface
  // (and ImageHasAlpha, PictureFrameWidth/Height). Core cannot decode files, so the
  // storage library installs this at start-up (and the editor, cli and tests wherever
  // they need it). Undo restore and paste primitive call it; when it is empty the
  // picture is left as it is. Returns false when the picture could not be loaded.
  std::function<bool(Document&, Layer&)> reloadLayerImage;
  // Loads BgBitmap from prefs.BgFile (installed by storage like reloadLayerImage); undo
  // calls it when a restored state names another background picture.
  std::function<void(Document&)> reloadBackground;

  // --- layer array ----------------------------------------------------------------
  int LayerCount() const { return static_cast<int>(layers.size()); }
  // nullptr when out of range.
  Layer* LayerAt(int index0);
  const Layer* LayerAt(int index0) const;
  Layer* LayerByNumber(int number1) { return LayerAt(number1 - 1); }
  Layer* CurrentLayer() { return LayerAt(currentLayer - 1); }

  // Inserts a new default layer at position index0 (clamped into 0..count), shifting the
  // later layers and their per-style visibility columns one place toward the foreground.
  // Unless keepFlags is set (loading sets it), the new position is visible in all 32
  // styles. With 99 layers present the user is told "Can't add more layer" and nullptr
  // is returned; nothing changes. No snapshot, no lock: see edit_operations.h.
  Layer* InsertLayerAt(int index0, bool keepFlags = false);
  Layer* AppendLayer(bool keepFlags = false) { return InsertLayerAt(LayerCount(), keepFlags); }
  // Frees the layer and closes the gap (visibility columns move with the layers).
  void RemoveLayerAt(int index0);
  void ClearLayers();
  // Exchanges two layers together with their visibility columns.
  void SwapLayers(int index0a, int index0b);

  // The layer's visibility flag in the current style.
  int32_t& Visible(int index0);
  int32_t Visible(int index0) const;

  // --- derived values ---------------------------------------------------------------
  // Prefs back to defaults with one default style (restoring meanwhile).
  void ResetPrefs();
  // Prefs' derived sizes for the current view mode.
  void RecomputeDerivedSizes() { prefs.RecomputeDerived(viewMode); }
  bool AnySolo() const;
  // Enable of one layer, or of all: 0 for primitive None or no drawn primitive yet (one
  // the renderer draws when it needs it counts as drawn);
  // otherwise the solo mark when any layer is soloed, else the current style's flag.
  void ComputeEnable(Layer& layer) const;
  void ComputeAllEnable();
  // The frame that test mode shows and that the saved preview picture uses:
  // (RenderFrames - 1) * TestPos / 10000, integer arithmetic (0 when RenderFrames < 1).
  int TestFrameIndex() const;

  // A new design: 3 default layers, layer 1 current, default Prefs and palette, one
  // style, TestPos 0, no file name, modified clear. The curves are kept. No snapshot and
  // no question: the New edit operation adds those.
  void NewDesign();

  // --- edits and the renderer ------------------------------------------------------
  // Raised by every edit before it takes the document lock. A background render pass
  // notes the value when it starts and stops early once it changes, so that an edit
  // never waits for a whole pass; a finished pass is tagged with the generation it
  // rendered. Read from any thread.
  uint64_t EditGeneration() const { return m_editGeneration.load(std::memory_order_acquire); }
  void RaiseEditGeneration() { m_editGeneration.fetch_add(1, std::memory_order_acq_rel); }

  // --- restoring and holding -------------------------------------------------------
  // While a restore runs (Prefs reset, an undo state put back) value edits do nothing:
  // a view that reloads meanwhile must not write what it shows back.
  bool Restoring() const { return m_restoring > 0; }
  class RestoreScope {
   public:
    explicit RestoreScope(Document& doc) : m_doc(doc) { ++m_doc.m_restoring; }
    ~RestoreScope() { --m_doc.m_restoring; }
    RestoreScope(const RestoreScope&) = delete;
    RestoreScope& operator=(const RestoreScope&) = delete;

   private:
    Document& m_doc;
  };
  // Layers made while a hold is alive start with RefreshHold set (the editor holds while
  // its window is being built); elsewhere new layers refresh at once.
  class NewLayerRefreshHold {
   public:
    explicit NewLayerRefreshHold(Document& doc) : m_doc(doc) { ++m_doc.m_refreshHolds; }
    ~NewLayerRefreshHold() { --m_doc.m_refreshHolds; }
    NewLayerRefreshHold(const NewLayerRefreshHold&) = delete;
    NewLayerRefreshHold& operator=(const NewLayerRefreshHold&) = delete;

   private:
    Document& m_doc;
  };
  bool NewLayersHoldRefresh() const { return m_refreshHolds > 0; }

  // --- change events and notifications -------------------------------------------
  // The document's listeners (change_events.h).
  ChangeHub& Changes() { return m_changes; }
  // Posts a change (delivered now, or when the open edit ends).
  void Post(const Change& change) { m_changes.Post(change); }
  // Sets the flag and, when it changes, posts kModified.
  void SetModified(bool value);
  // How many times the design was marked modified (every edit that changes it does so,
  // also while the flag is set already): a save of a copy clears the flag only when this
  // stayed the same since the copy was taken.
  uint64_t Modifications() const { return m_modifications; }
  void MarkAllDirty();
  // Forwards to the notifier (the renderer wakes up).
  void RequestRender();

  // The prompt and the language texts, or their defaults when no link is set.
  Prompt& GetPrompt();
  const LanguageTexts& Language() const;
  // Text of key in the language section "Messages", with the English fallback.
  QString MessageText(const QString& key, const QString& fallback) const;

  // The document lock: held by every render pass over this document and by every change
  // of its layers, frame geometry or buffers. Re-entrant.
  std::recursive_mutex& Lock() const { return m_lock; }

  // The undo ring (created with the document, 16 slots, see undo_ring.h).
  UndoRing& Undo() { return *m_undo; }

  // The clipboard link, or the document's own in-memory clipboard.
  Clipboard& GetClipboard() { return clipboard ? *clipboard : m_ownClipboard; }

  // The last layer block copied, kept in memory for Paste when the clipboard holds none,
  // and the embedded texture of the layer it came from (a block carries no texture).
  QByteArray lastLayerBlock;
  std::shared_ptr<TextureEntry> lastLayerTexture;

 private:
  void ReindexFrom(int index0);
  mutable std::recursive_mutex m_lock;
  std::atomic<uint64_t> m_editGeneration{0};
  std::unique_ptr<UndoRing> m_undo;
  MemoryClipboard m_ownClipboard;
  ChangeHub m_changes;
  int m_restoring = 0;
  int m_refreshHolds = 0;
  uint64_t m_modifications = 0;
};

// A copy of the design for rendering it elsewhere (an export, the preview pictures of a
// save): Prefs, curves, palette, view mode, test position, file path, the layers with
// their parameters, decoded pictures and embedded textures, the texture list, the font
// list, the background picture, the language texts and the picture-reload hook. Not
// copied: the prompt, notifier and clipboard links (the caller sets what the copy may
// use), the undo ring (the copy's is empty) and the render buffers. The copy has a lock
// of its own. The caller holds the original's lock or is the thread that edits it.
std::unique_ptr<Document> CloneDocument(const Document& doc);

}  // namespace core
