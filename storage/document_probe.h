#pragma once
// Whether a file is a design, decided before an open changes anything.
//
// A design is a file whose text has a Prefs section: every version wrote one, and the
// reader reads nothing without it. A file in the form the writer gives every design ("PV",
// the offset of the text, the rest of a PNG) is damaged when that text is missing, and, from
// the version this program writes on, when it lacks the End section the writer always
// writes last or holds fewer layer sections than its Layers key declares (a cut copy, a
// download that stopped). Older files and designs written by hand are judged by their Prefs
// section alone, since nothing says what their writer put at the end.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace storage {

// The version this program writes into its designs.
inline constexpr int32_t kDocumentVersion = 1510;

enum class DocumentProbe {
  kDocument,      // readable, and its text is a whole design
  kDamaged,       // a design whose text is cut short or lacks layers it declares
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

// The same judgement over the bytes of a whole file: kDocument, kDamaged or kNotADocument.
DocumentProbe ProbeDocumentBytes(const QByteArray& file);

// The extension the editor saves and opens without asking (".pvrl", any case).
bool HasDocumentExtension(const QString& path);

}  // namespace storage
