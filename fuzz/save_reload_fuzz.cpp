// Save, load, save: whatever a document holds, the second save writes the same bytes as
// the first (saving never changes the design it stores). A difference aborts the run.
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "storage/document_writer.h"

namespace {

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text block of a saved document, as lines.
QStringList TextLines(const QByteArray& file) {
  if (file.size() < 6) return {};
  const uint32_t start = uint32_t(uint8_t(file[2])) | uint32_t(uint8_t(file[3])) << 8 |
                         uint32_t(uint8_t(file[4])) << 16 | uint32_t(uint8_t(file[5])) << 24;
  const QByteArray text = file.mid(qsizetype(start));
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(text.constData()), text.size() / 2)
      .split(u'\n');
}

bool Save(fuzz::Design& design, const QString& path) {
  return storage::SaveDocument(design.doc, path, fuzz::TheScratch().folders()) == storage::SaveResult::Saved;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::InitQt(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Scratch& scratch = fuzz::TheScratch();
  scratch.Reset();
  const QString first = scratch.Path(QStringLiteral("first.pvrl"));
  const QString second = scratch.Path(QStringLiteral("second.pvrl"));
  {
    fuzz::Design design;
    if (fuzz::Open(design, scratch.Write(QStringLiteral("input.pvrl"), data, size)) !=
            storage::OpenResult::Opened ||
        !Save(design, first))
      return 0;
  }
  fuzz::Design again;
  if (fuzz::Open(again, first) != storage::OpenResult::Opened || !Save(again, second)) {
    std::fprintf(stderr, "save_reload_fuzz: the first save could not be opened and saved again\n");
    std::abort();
  }
  const QByteArray a = ReadAll(first), b = ReadAll(second);
  if (a != b) {
    const QStringList x = TextLines(a), y = TextLines(b);
    qsizetype line = 0;
    while (line < x.size() && line < y.size() && x[line] == y[line]) ++line;
    const QString u = x.value(line), v = y.value(line);
    qsizetype at = 0;
    while (at < u.size() && at < v.size() && u[at] == v[at]) ++at;
    const qsizetype from = std::max<qsizetype>(0, at - 40);
    std::fprintf(stderr,
                 "save_reload_fuzz: the second save differs from the first in text line %lld, column %lld:\n"
                 "  %s\n  %s\n",
                 static_cast<long long>(line), static_cast<long long>(at), qPrintable(u.mid(from, 120)),
                 qPrintable(v.mid(from, 120)));
    std::abort();
  }
  return 0;
}
