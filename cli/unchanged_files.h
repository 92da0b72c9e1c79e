#pragma once
// Outputs whose bytes are already on disk are not written again: the file keeps its time,
// so a build tool sees no change and rebuilds nothing that depends on it.
#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace cli {

// Whether path is a regular file holding exactly these bytes.
bool HoldsBytes(const QString& path, const QByteArray& bytes);

// The files of the list whose bytes differ from what is on disk (or that are not there).
std::vector<std::pair<QString, QByteArray>> ChangedFiles(std::vector<std::pair<QString, QByteArray>> files);

}  // namespace cli
