#include "cli/sidecar_json.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

namespace cli {

namespace {

// Relative to the sidecar's folder when the file lies in it or below, else absolute.
QString PathFor(const QString& file, const QDir& folder) {
  const QString absolute = QFileInfo(file).absoluteFilePath();
  const QString relative = folder.relativeFilePath(absolute);
  return relative.startsWith(QStringLiteral("..")) ? absolute : relative;
}

QJsonObject OutputJson(const OutputRecord& r, const QDir& folder) {
  QJsonObject o;
  QJsonArray files;
  for (const QString& f : r.files) files.append(PathFor(f, folder));
  o[QStringLiteral("image")] = files.isEmpty() ? QJsonValue() : files.first();
  o[QStringLiteral("files")] = files;
  o[QStringLiteral("kind")] = r.kind;
  o[QStringLiteral("format")] = r.format;
  o[QStringLiteral("frames")] = r.frames;
  o[QStringLiteral("frameWidth")] = r.frameWidth;
  o[QStringLiteral("frameHeight")] = r.frameHeight;
  o[QStringLiteral("layout")] = r.layout;
  o[QStringLiteral("columns")] = r.columns;
  o[QStringLiteral("rows")] = r.rows;
  o[QStringLiteral("scale")] = r.scale;
  QJsonObject style;
  style[QStringLiteral("number")] = r.styleNumber;
  style[QStringLiteral("name")] = r.styleName;
  o[QStringLiteral("style")] = style;
  if (r.kind == u"animation") {
    o[QStringLiteral("frameDelayMs")] = r.frameDelayMs;
    o[QStringLiteral("loops")] = r.loops;
  }
  return o;
}

}  // namespace

QJsonObject SidecarJson(const QString& design, const std::vector<OutputRecord>& outputs,
                        const QString& jsonFolder) {
  const QDir folder(jsonFolder);
  QJsonObject root;
  if (!outputs.empty()) root = OutputJson(outputs.front(), folder);
  root[QStringLiteral("program")] = QStringLiteral("pivarel-render");
  root[QStringLiteral("version")] = QStringLiteral(PIVAREL_VERSION);
  root[QStringLiteral("design")] = PathFor(design, folder);
  QJsonArray all;
  for (const OutputRecord& r : outputs) all.append(OutputJson(r, folder));
  root[QStringLiteral("outputs")] = all;
  return root;
}

}  // namespace cli
