#include "fuzz/fuzz_support.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <memory>

#include "render/primitives/glyph_history.h"

namespace fuzz {

void InitQt(int* argc, char*** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int app_argc = 1;
  static char* app_argv[] = {argc && *argc > 0 ? (*argv)[0] : const_cast<char*>("fuzz"), nullptr};
  render::DrawGlyphsWithoutHistory();
  static QGuiApplication app(app_argc, app_argv);
}

Scratch::Scratch() {
  static QTemporaryDir dir;
  root_ = dir.path();
  folders_ = storage::FoldersUnder(root_ + QStringLiteral("/settings"));
  Reset();
}

void Scratch::Reset() {
  QDir(root_).removeRecursively();
  QDir().mkpath(root_);
  storage::CreateFolders(folders_);
}

QString Scratch::Path(const QString& name) const {
  return root_ + u'/' + name;
}

QString Scratch::Write(const QString& name, const uint8_t* data, size_t size) const {
  const QString path = Path(name);
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(reinterpret_cast<const char*>(data), qint64(size));
  return path;
}

Scratch& TheScratch() {
  static Scratch scratch;
  return scratch;
}

Design::Design() {
  doc.prompt = &prompt;
  doc.NewDesign();
}

storage::OpenResult Open(Design& design, const QString& path) {
  return storage::OpenDocument(design.doc, path, false, TheScratch().folders(),
                               [](const QString&) { return true; });
}

}  // namespace fuzz
