#pragma once
// The keys of GetValue and SetValue as documentation: a Markdown text made from the
// core's field tables (the same tables the protocol resolves keys with), so that
// docs/control-protocol.md can be checked against it and regenerated from it.
#include <QString>

namespace plugin_host {

// The section between the markers of docs/control-protocol.md: the Prefs keys, the
// layer keys (with their kind, and the notes read only, text capacity, second name),
// and the primitive and mask type names.
QString ProtocolKeyTableMarkdown();

// The markers around that section in the document.
QString KeyTableBeginMarker();
QString KeyTableEndMarker();

}  // namespace plugin_host
