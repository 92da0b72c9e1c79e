#pragma once
// Shared pieces of the document reader and writer tests: a scratch folder tree, a
// document wired to a recording prompt, and preview pictures made with QImage.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <vector>

#include "core/document.h"
#include "core/prompt.h"
#include "storage/document_writer.h"
#include "storage/folders.h"

namespace doctest_support {

inline QByteArray Utf16(const QString& s) {
  QByteArray b;
  for (QChar c : s) {
    b.append(char(c.unicode() & 0xFF));
    b.append(char(c.unicode() >> 8));
  }
  return b;
}

inline QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void WriteAll(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

inline QByteArray Png(int w, int h, QRgb colour) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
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
