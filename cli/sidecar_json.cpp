#include "cli/sidecar_json.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

namespace cli {

namespace {

QString RelativePath(const QString& file, const QDir& folder) {
  return folder.relativeFilePath(QFileInfo(file).absoluteFilePath());
}

QString KindName(OutputKind kind) {
  switch (kind) {
    case OutputKind::kStrip:
      return QStringLiteral("strip");
    case OutputKind::kFrames:
      return QStringLiteral("frames");
    case OutputKind::kAnimation:
      return QStringLiteral("animation");
  }
  return {};
}

QString LayoutName(const ImageJob& job) {
  if (job.kind != OutputKind::kStrip) return QStringLiteral("single");
  if (job.frameCount > 1 && job.columns == job.frameCount) return QStringLiteral("horizontal");
  if (job.frameCount > 1 && job.columns == 1) return QStringLiteral("vertical");
  if (job.frameCount > 1) return QStringLiteral("grid");
  return job.horizontal ? QStringLiteral("horizontal") : QStringLiteral("vertical");
}

QJsonObject Rect(int x, int y, int w, int h) {
  return {{"x", x}, {"y", y}, {"w", w}, {"h", h}};
}

// Where output frame k lies in its file, and which file that is.
struct Place {
  int x = 0;
  int y = 0;
  QString file;
};

Place PlaceOf(const ImageJob& job, int k) {
  if (job.kind == OutputKind::kFrames) return {0, 0, job.files.value(k)};
  if (job.kind == OutputKind::kAnimation) return {0, 0, job.files.value(0)};
  const exports::StripLayout layout = job.Layout();
  return {layout.FrameX(k), layout.FrameY(k), job.files.value(0)};
}

QJsonObject OutputJson(const ImageJob& job, const QDir& folder) {
  const exports::StripLayout layout = job.Layout();
  QJsonArray files;
  for (const QString& f : job.files) files.append(RelativePath(f, folder));
  QJsonArray frameList;
  for (int k = 0; k < static_cast<int>(job.sequence.size()); ++k) {
    const Place place = PlaceOf(job, k);
    QJsonObject frame = Rect(place.x, place.y, job.frameWidth, job.frameHeight);
    frame["index"] = k;
    frame["designFrame"] = job.sequence[static_cast<size_t>(k)];
    frame["durationMs"] = job.timing.durationMs;
    frame["file"] = RelativePath(place.file, folder);
    frameList.append(frame);
  }
  QJsonObject o;
  o["image"] = files.isEmpty() ? QJsonValue() : files.first();
  o["files"] = files;
  o["kind"] = KindName(job.kind);
  o["format"] = job.type.format;
  o["frames"] = static_cast<int>(job.sequence.size());
  o["frameWidth"] = job.frameWidth;
  o["frameHeight"] = job.frameHeight;
  o["designFrameWidth"] = job.designFrameWidth;
  o["designFrameHeight"] = job.designFrameHeight;
  o["sheetWidth"] = layout.Width();
  o["sheetHeight"] = layout.Height();
  o["layout"] = LayoutName(job);
  o["columns"] = job.kind == OutputKind::kStrip ? std::min(job.columns, job.frameCount) : 1;
  o["rows"] = job.kind == OutputKind::kStrip ? layout.Rows() : 1;
  o["scale"] = job.scale;
  o["style"] = QJsonObject{{"number", job.style + 1}, {"name", job.styleName}};
  o["frameRange"] = QJsonObject{{"first", job.firstFrame}, {"last", job.firstFrame + job.frameCount - 1}};
  o["frameDelayMs"] = job.timing.durationMs;
  o["loops"] = job.timing.loops;
  o["bidirectional"] = job.bidirectional;
  o["background"] = job.background
                        ? QJsonValue(QStringLiteral("#%1").arg(*job.background, 6, 16, QChar(u'0')))
                        : QJsonValue(QJsonValue::Null);
  o["frameList"] = frameList;
  return o;
}

}  // namespace

QJsonObject PivarelSidecar(const DesignPlan& plan, const QString& jsonFolder) {
  const QDir folder(jsonFolder);
  QJsonObject root;
  if (!plan.jobs.empty()) root = OutputJson(plan.jobs.front(), folder);
  root["program"] = QStringLiteral("pivarel-render");
  root["version"] = QStringLiteral(PIVAREL_VERSION);
  root["formatVersion"] = kSidecarFormatVersion;
  root["design"] = RelativePath(plan.design, folder);
  QJsonArray all;
  for (const ImageJob& job : plan.jobs) all.append(OutputJson(job, folder));
  root["outputs"] = all;
  return root;
}

QJsonObject AsepriteSidecar(const DesignPlan& plan, const ImageJob& job, const QString& jsonFolder) {
  const QDir folder(jsonFolder);
  const exports::StripLayout layout = job.Layout();
  const QString title = QFileInfo(plan.design).completeBaseName();
  QJsonArray frames;
  for (int k = 0; k < job.frameCount; ++k) {
    const Place place = PlaceOf(job, k);
    frames.append(QJsonObject{
        {"filename", QStringLiteral("%1 %2").arg(title).arg(k)},
        {"frame", Rect(place.x, place.y, job.frameWidth, job.frameHeight)},
        {"rotated", false},
        {"trimmed", false},
        {"spriteSourceSize", Rect(0, 0, job.frameWidth, job.frameHeight)},
        {"sourceSize", QJsonObject{{"w", job.frameWidth}, {"h", job.frameHeight}}},
        {"duration", job.timing.durationMs},
    });
  }
  const QJsonObject tag{
      {"name", title},
      {"from", 0},
      {"to", job.frameCount - 1},
      {"direction", job.bidirectional ? QStringLiteral("pingpong") : QStringLiteral("forward")}};
  const bool opaque = exports::NeedsOpaqueBackground(job.type.type);
  const QJsonObject meta{
      {"app", QStringLiteral("pivarel-render")},
      {"version", QStringLiteral(PIVAREL_VERSION)},
      {"image", RelativePath(job.files.value(0), folder)},
      {"format", opaque ? QStringLiteral("RGB888") : QStringLiteral("RGBA8888")},
      {"size", QJsonObject{{"w", layout.Width()}, {"h", layout.Height()}}},
      {"scale", QString::number(job.scale)},
      {"frameTags", QJsonArray{tag}},
  };
  return QJsonObject{{"frames", frames}, {"meta", meta}};
}

}  // namespace cli
