#pragma once
// Palette files (.pvpal): the 24 colour registers as sectioned text.
// Layout: the header bytes FF FE 0D 00 0A 00, the line [Pal], then "Col0" .. "Col23",
// each the register's 32-bit value (0x00BBGGRR) in decimal.
#include <QByteArray>
#include <QString>

#include "core/palette.h"

namespace core {
class Prompt;
}

namespace storage {

// The file's bytes.
QByteArray PaletteFileBytes(const core::Palette& palette);

// Writes the file (through a temporary file, so a failure keeps the old one).
// Reports "File Open Error" through prompt when the file cannot be written.
bool SavePaletteFile(const QString& path, const core::Palette& palette, core::Prompt* prompt = nullptr);

// Reads "Col%d" of section Pal, each register keeping its current value when its key
// is missing. A file that cannot be read changes nothing and returns false.
bool LoadPaletteFile(const QString& path, core::Palette& palette);

}  // namespace storage
