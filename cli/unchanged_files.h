#pragma once
// Outputs whose bytes are already on disk are not written again: the file keeps its time,
// so a build tool sees no change and rebuilds nothing that depends on it.
#include <QByteArray>
#include <QString>

namespace cli {

// Whether path is a regular file holding exactly these bytes.
bool HoldsBytes(const QString& path, const QByteArray& bytes);

}  // namespace cli
