#pragma once
// Operations on the document's styles (each style: a visibility row for the 99 layer
// positions, an output size and a name). Each takes its undo snapshot first; those that
// change what is drawn hold the document lock while they change the style table and
// end with all layers dirty, the modified flag and a render request. All return false
// when they did nothing.
#include <QString>

namespace core {

class Document;

// Appends a new style (all layers visible, 32 x 32, no name) and makes it current;
// nothing when 32 styles exist.
bool AddStyle(Document& doc);
// Only with at least two styles: later styles move down, the one before becomes
// current (never below the first).
bool DeleteStyle(Document& doc);
// Copies the current style into the next place (later styles move up) and makes the
// copy current; nothing when 32 styles exist.
bool DuplicateStyle(Document& doc);
// Stores name (cut to 63 characters) as the current style's name.
bool RenameStyle(Document& doc, const QString& name);
// Swaps the current style with the one before / after it; it stays current.
bool MoveStyleForward(Document& doc);
bool MoveStyleBackward(Document& doc);
// Makes style s current (a tab click): no snapshot and no modified flag, but the
// frame geometry and every layer change, so all are rendered again.
bool SelectStyle(Document& doc, int s);

// The tab label: "Style:%d" (1-based) without a name, else "%s:%d".
QString StyleTabLabel(const Document& doc, int s);

}  // namespace core
