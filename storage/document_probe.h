#pragma once
// Whether a file is a design document before it is opened. Opening never fails on
// content (a file without a readable design opens as default layers), so a batch run
// asks first, rather than turn a wrong file into an empty strip.
#include <QString>

namespace storage {

enum class DocumentProbe {
  kDocument,      // readable, and its text has a Prefs section
  kMissing,       // no such file (or a name too long, a name that lost its bytes)
  kNotAFile,      // a folder or another kind of entry
  kUnreadable,    // exists but cannot be opened for reading
  kNotADocument,  // readable, but no design text in it
};

struct DocumentProbeResult {
  DocumentProbe kind = DocumentProbe::kMissing;
  QString reason;  // empty for kDocument; otherwise a short text ("no such file", ...)
};

DocumentProbeResult ProbeDocument(const QString& path);

// The extension the editor saves and opens without asking (".pvrl", any case).
bool HasDocumentExtension(const QString& path);

}  // namespace storage
