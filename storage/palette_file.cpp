#include "storage/palette_file.h"
#include "storage/atomic_file.h"

#include <QBuffer>

#include "core/prompt.h"
#include "storage/text_store.h"

namespace storage {

QByteArray PaletteFileBytes(const core::Palette& palette) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  TextStoreWriter writer;
  writer.OpenDevice(&buffer);
  writer.WriteHeader();
  writer.WriteSection(QStringLiteral("Pal"));
  for (int i = 0; i < core::kPaletteSize; ++i)
    writer.WriteInt(QStringLiteral("Col%1").arg(i), palette.Col[i]);
  writer.Close();
  return bytes;
}

bool SavePaletteFile(const QString& path, const core::Palette& palette, core::Prompt* prompt) {
  if (WriteFileAtomically(path, PaletteFileBytes(palette))) return true;
  const QString text = QStringLiteral("File Open Error");
  if (prompt) {
    prompt->Message(text);
  } else {
    core::StderrPrompt().Message(text);
  }
  return false;
}

bool LoadPaletteFile(const QString& path, core::Palette& palette) {
  TextStoreReader reader;
  if (!reader.Open(path)) return false;
  if (!reader.FindSection(QStringLiteral("Pal"))) return true;
  for (int i = 0; i < core::kPaletteSize; ++i) {
    palette.Col[i] = reader.ReadInt(QStringLiteral("Col%1").arg(i), palette.Col[i]);
  }
  return true;
}

}  // namespace storage
