#pragma once
// The edit operations on a document. Each one is an edit in the sense of edit_commit.h:
// it raises the edit generation, takes the document lock and its undo snapshot, changes
// the design, marks dirty what changed, and after releasing the lock sets the modified
// flag, notifies and requests a render (Copy takes no snapshot and changes nothing).
// Unless a layer number is given they act on the current layer; all return false when
// they did nothing.
#include <QString>

namespace core {

struct AnimCurve;
class Document;
struct LayerBlock;
struct LayerParams;

// A new default layer at the current layer's place (number 1 when none is current); it
// becomes current. Refused with "Can't add more layer" when 99 layers exist. Without
// snapshot no undo state is taken (the control protocol's AddLayer).
bool InsertLayer(Document& doc, bool snapshot = true);
// Copies the current layer to the clipboard, inserts a new layer and pastes the whole
// block into it. The clipboard is overwritten.
bool DuplicateLayer(Document& doc);
// With ask set, "Delete Layer. Are you sure?" is asked first and Cancel does nothing.
// The layer that moves into the place becomes current, or the new last layer.
bool DeleteLayer(Document& doc, bool ask);
// Moves layer `from` to number `to` (both 1..count, different); the selection stays on
// the layer it was on (so a moved current layer is current at its new number).
bool MoveLayer(Document& doc, int from, int to);
// Moves the current layer to number k (1..count, not the current one); k becomes current.
bool MoveLayerTo(Document& doc, int k);
bool MoveLayerUp(Document& doc);    // toward the foreground
bool MoveLayerDown(Document& doc);  // toward the background
// Flips the visibility of layer `number` in the current style only, or its solo mark,
// without selecting it (a click in the layer list's first columns).
bool ToggleVisibleAt(Document& doc, int number);
bool ToggleSoloAt(Document& doc, int number);
// The same for the current layer (the Layer menu).
bool ToggleVisible(Document& doc);
bool ToggleSolo(Document& doc);
// Stores name (cut to 31 characters) as the current layer's Name. The editor shows its
// dialog first and calls this on OK.
bool RenameLayer(Document& doc, const QString& name);
// Builds the block of the current layer, keeps it in the document and places it on the
// clipboard.
bool CopyLayer(Document& doc);
// Paste the clipboard block (or, when the clipboard holds none, the last block copied)
// into the current layer: everything; only the effect groups; only the primitive (type,
// parameters, picture, texts); only the colour.
bool PasteLayer(Document& doc);
// The block pasted as a new layer just above the current one (at the top when the
// document entry is current), which becomes current; refused as InsertLayer is when 99
// layers exist. False when there is no block to paste.
bool PasteAsNewLayer(Document& doc);
// Copy, then the current layer deleted without a question (Undo brings it back).
bool CutLayer(Document& doc);
bool PasteEffects(Document& doc);
bool PastePrimitive(Document& doc);
bool PastePrimitiveColor(Document& doc);
// When the document is modified and askIfModified is set, "File Not Saved. Are you sure?"
// is asked first. Then a new design: three default layers, default Prefs and palette, no
// file name, layer 1 current, modified clear; the curves stay.
bool NewDocument(Document& doc, bool askIfModified = true);

// The curve editor's OK: copies the edited points (T and L; StepReso is written by the
// editor as it changes) into user curve 1..4 and renders again. Curve 0 stays linear.
bool SetCurvePoints(Document& doc, int curve, const AnimCurve& edited);
// The curve editor's StepReso field, written as it changes (clamped to 0..200) and drawn
// at once. The editor holds an edit scope for its whole dialog, so the first write takes
// the undo state and Cancel writes the starting value back.
bool SetCurveStepReso(Document& doc, int curve, int stepReso);

// The preferences panel's apply action: the output size and the preview frame count
// into 1..1000, the render frame count to at least 1, oversampling into 0..2 and the
// alignment to 0 or 1 (a value outside shows as its nearest limit); then every layer is
// marked dirty, the document modified, the Prefs panel told and a render requested.
// Returns whether a value had to be brought into its range (that change is undoable).
bool ApplyPrefsLimits(Document& doc);

// The parameter groups the paste operations copy. Effects: Layout (Antialias, Unfold,
// KeepDir, AnimStep, angle, zoom, rotation centre, offsets), Colors, Mask and Lighting.
// Primitive: the type, colour and the whole primitive parameter block with its texts.
// Name and VisibleSolo belong to neither.
void CopyEffectParams(LayerParams& dst, const LayerParams& src);
void CopyPrimitiveParams(LayerParams& dst, const LayerParams& src);
void CopyColourParams(LayerParams& dst, const LayerParams& src);

}  // namespace core
