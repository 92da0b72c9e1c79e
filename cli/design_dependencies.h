#pragma once
// The files a render of an opened design reads: the design itself, the pictures of its
// Image layers that it names instead of embedding (every file of a numbered series) and
// the library textures its layers use. Build tools re-render an output when one of these
// changes. Only files that exist are listed, so a build never waits for a file nobody
// makes; a texture is listed for every layer that gives it a depth, even where the
// primitive draws no texture, so the list may hold a file more but never one less.
#include <QString>
#include <QStringList>

#include "core/document.h"

namespace cli {

// Absolute, cleaned paths, the design first, each file once.
QStringList DesignDependencies(const core::Document& doc, const QString& designPath,
                               const QString& workFolder);

}  // namespace cli
