#pragma once
// The filters of the "Export Image" save dialog and what each one means for the file
// type: filters 2 to 7 force a type whatever name is typed; with filter 1 ("All Image")
// or 8 ("All") the typed name's extension decides and must be one of the five plain
// image extensions.
#include <QString>
#include <QStringList>

#include "export/export_image.h"

namespace exports {

struct ExportDialogFilter {
  const char* label;
  const char* patterns;     // "*.bmp;*.png", ...
  const char* forcedType;  // "" when the extension decides
};

// The eight filters in dialog order (index 0 is filter 1).
const ExportDialogFilter* ExportDialogFilters(int* count);

// The type for a name chosen through filter `filter` (1-based; anything outside 1..8
// counts as 1). The forced type is returned in `forced` (for Export); a refusal carries
// the message "Unknown File Type".
TypeChoice DialogExportType(int filter, const QString& path, QString* forced);

}  // namespace exports
