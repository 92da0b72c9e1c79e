#pragma once
// The selection: which entry of the layer list is current (0 the document entry with the
// preferences, 1..N a layer). Views never write Document::currentLayer; they ask here,
// and show what the kSelection change tells them.
namespace core {

class Document;

// Makes entry 0..N current and posts kSelection, also when it is current already (the
// views show it again). An entry out of range changes nothing and returns false.
bool SelectEntry(Document& doc, int entry);
// The next (step +1) or previous (-1) entry, wrapping around (Ctrl+Tab).
void StepSelection(Document& doc, int step);

}  // namespace core
