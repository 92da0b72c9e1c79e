#pragma once
// Shared pieces of the document reader and writer tests: a scratch folder tree, a
// document wired to a recording prompt, and preview pictures made with QImage.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <vector>

#include "core/document.h"
#include "core/prompt.h"
#include "storage/document_writer.h"
#include "storage/folders.h"
#include "support/encoded_bytes.h"
#include "support/file_bytes.h"

namespace doctest_support {

using test_support::Utf16;

using test_support::ReadAll;
using test_support::WriteAll;

inline QByteArray Png(int w, int h, QRgb colour) {
  return test_support::SolidPng(w, h, colour);
}

// Returns a PNG of the current style's size and records what the writer set up.
class FakePreviews : public storage::PreviewSource {
 public:
  struct Call {
    int style;
    int currentStyle;
    int viewMode;
    int width;
    int height;
  };
  QByteArray PreviewPng(core::Document& doc, int style) override {
    calls.push_back({style, doc.prefs.styles.CurrentStyle, doc.viewMode, doc.prefs.OutputSizeX(),
                     doc.prefs.OutputSizeY()});
    return Png(doc.prefs.OutputSizeX(), doc.prefs.OutputSizeY(), qRgba(10 * style, 20, 30, 255));
  }
  std::vector<Call> calls;
};

class DocumentFixture {
 public:
  DocumentFixture() : folders(storage::FoldersUnder(dir.filePath("settings"))) {
    storage::CreateFolders(folders);
    doc.prompt = &prompt;
    doc.NewDesign();
  }
  QString Path(const QString& name) const { return dir.filePath(name); }

  QTemporaryDir dir;
  storage::Folders folders;
  core::RecordingPrompt prompt;
  core::Document doc;
};

}  // namespace doctest_support
