#pragma once
// The JSON sidecar: what a GUI framework needs to load an exported strip, with stable
// keys so that build scripts read it without guessing.
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <vector>

namespace cli {

// One written output (one style at one scale).
struct OutputRecord {
  QString kind;    // "strip", "frames" or "animation"
  QString format;  // "png", "bmp", "bmp32", "tga", "jpg", "gif"
  QStringList files;
  int frames = 0;  // frames in the file(s); for animations the frames played
  int frameWidth = 0;
  int frameHeight = 0;
  QString layout;  // "horizontal", "vertical" or "grid"
  int columns = 1;
  int rows = 1;
  int scale = 1;
  int styleNumber = 1;  // 1-based
  QString styleName;
  int frameDelayMs = 0;  // animations
  int loops = 0;         // animations; 0 = endless
};

// One object: program, version, design, then the keys of the first output and, under
// "outputs", every output. File paths are relative to jsonFolder when they lie inside
// it, else absolute.
QJsonObject SidecarJson(const QString& design, const std::vector<OutputRecord>& outputs,
                        const QString& jsonFolder);

}  // namespace cli
