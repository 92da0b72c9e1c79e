#include "cli/render_run.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "cli/output_names.h"
#include "cli/progress_bar.h"
#include "cli/sidecar_json.h"
#include "core/document.h"
#include "core/prompt.h"
#include "export/atomic_file.h"
#include "export/export_image.h"
#include "export/frame_sequence.h"
#include "export/preview_renderer.h"
#include "render/effects/render_settings.h"
#include "render/primitives/texture_list.h"
#include "storage/document_reader.h"
#include "storage/document_writer.h"
#include "storage/folders.h"
#include "storage/text_store.h"

namespace cli {

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
// Some graphics back ends take textures of at most this many pixels a side.
constexpr int kTextureSideLimit = 16384;

void Error(const QString& text) {
  std::fprintf(stderr, "pivarel-render: %s\n", text.toUtf8().constData());
}

bool IsFolder(const QString& path) {
  return !path.isEmpty() && QFileInfo(path).isDir();
}

QString FormatName(const QString& outputPath) {
  const QString name = QFileInfo(outputPath).fileName();
  const qsizetype dot = name.lastIndexOf(u'.');
  return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

// Everything that is the same for every design of the run.
struct RunContext {
  const RenderOptions& options;
  storage::Folders folders;
  std::shared_ptr<const core::TextureList> textures;
  core::StderrPrompt prompt;
  bool progressOn = false;
  bool terminal = false;
  QSet<QString> plannedFiles;  // every output file of the run so far, as cleaned absolute paths
};

class DesignRun {
 public:
  DesignRun(RunContext& ctx, const QString& design) : m_ctx(ctx), m_design(design) {}
  int Run();

 private:
  bool Open();
  int ListStyles();
  void ApplyOptions();
  int RenderOutputs();
  int RenderOne(int style, int scale, const QString& path, ProgressBar& bar, int step);
  QString OutputBase() const;
  bool WouldOverwriteDesign(const QStringList& files) const;
  int Save();
  int WriteJson();

  RunContext& m_ctx;
  QString m_design;
  core::Document m_doc;
  std::vector<OutputRecord> m_outputs;
};

int DesignRun::Run() {
  if (!Open()) return kExitFailed;
  if (m_ctx.options.listStyles) return ListStyles();
  if (m_ctx.options.style && *m_ctx.options.style > m_doc.prefs.styles.Styles) {
    Error(QStringLiteral("%1 has %2 style(s); there is no style %3")
              .arg(m_design)
              .arg(m_doc.prefs.styles.Styles)
              .arg(*m_ctx.options.style));
    return kExitUsage;
  }
  ApplyOptions();
  int code = kExitOk;
  const bool exportImages = m_ctx.options.savePath.isEmpty() || !m_ctx.options.output.isEmpty();
  if (exportImages) code = std::max(code, RenderOutputs());
  if (!m_ctx.options.savePath.isEmpty() && code == kExitOk) code = std::max(code, Save());
  if (!m_ctx.options.jsonPath.isEmpty() && !m_outputs.empty()) code = std::max(code, WriteJson());
  return code;
}

bool DesignRun::Open() {
  const QFileInfo info(m_design);
  if (!info.exists()) {
    Error(QStringLiteral("cannot read design %1: no such file").arg(m_design));
    return false;
  }
  QFile probe(m_design);
  if (!info.isFile() || !probe.open(QIODevice::ReadOnly)) {
    Error(QStringLiteral("cannot read design %1: %2")
              .arg(m_design, info.isFile() ? probe.errorString() : QStringLiteral("not a file")));
    return false;
  }
  probe.close();
  // The editor opens anything as a design (with defaults for what is missing); a batch
  // run must not turn a wrong file into an empty strip.
  storage::TextStoreReader text;
  if (!text.Open(m_design) || !text.FindSection(QStringLiteral("Prefs"))) {
    Error(QStringLiteral("cannot read design %1: not a design file").arg(m_design));
    return false;
  }
  m_doc.prompt = &m_ctx.prompt;
  m_doc.textures = m_ctx.textures;
  m_doc.mainWindowReady = true;
  if (storage::OpenDocument(m_doc, m_design, false, m_ctx.folders) != storage::OpenResult::Opened) {
    Error(QStringLiteral("cannot read design %1").arg(m_design));
    return false;
  }
  return true;
}

int DesignRun::ListStyles() {
  const core::StyleSet& s = m_doc.prefs.styles;
  std::printf("%s: %d style(s)\n", m_design.toUtf8().constData(), s.Styles);
  for (int i = 0; i < s.Styles; ++i)
    std::printf("%3d  %dx%d  %s%s\n", i + 1, s.OutputSizeX[i], s.OutputSizeY[i],
                s.names[i].toUtf8().constData(), i == s.Current() ? "  (current)" : "");
  return kExitOk;
}

void DesignRun::ApplyOptions() {
  const RenderOptions& o = m_ctx.options;
  core::Prefs& p = m_doc.prefs;
  if (o.frames) p.RenderFrames = *o.frames;
  if (o.oversampling) p.OverSampling = *o.oversampling;
  if (o.horizontal) p.AlignHorizontal = *o.horizontal ? 1 : 0;
  if (o.imageType) p.ImageType = *o.imageType;
  if (o.style) p.styles.CurrentStyle = *o.style - 1;
  if (o.width && o.height) {
    // The size applies to every style that is rendered.
    for (int s = 0; s < p.styles.Styles; ++s) {
      if (!o.allStyles && s != p.styles.Current()) continue;
      p.styles.OutputSizeX[s] = *o.width;
      p.styles.OutputSizeY[s] = *o.height;
    }
  }
  // Nothing here shows the preview: rendering for export straight from render mode
  // spares the set-up of preview buffers before and after each output.
  m_doc.viewMode = core::kViewRender;
  m_doc.RecomputeDerivedSizes();
  m_doc.MarkAllDirty();
}

QString DesignRun::OutputBase() const {
  const QString& out = m_ctx.options.output;
  if (out.isEmpty()) return DefaultOutputFor(m_design);
  if (IsFolder(out)) return QDir(out).filePath(QFileInfo(DefaultOutputFor(m_design)).fileName());
  return out;
}

bool DesignRun::WouldOverwriteDesign(const QStringList& files) const {
  for (const QString& f : files)
    for (const QString& d : m_ctx.options.designs)
      if (SameFile(f, d)) {
        Error(QStringLiteral("refusing to write %1 over the design %2").arg(f, d));
        return true;
      }
  return false;
}

int DesignRun::RenderOutputs() {
  const RenderOptions& o = m_ctx.options;
  const core::Prefs& p = m_doc.prefs;
  std::vector<int> styles;
  if (o.allStyles)
    for (int s = 0; s < p.styles.Styles; ++s) styles.push_back(s);
  else
    styles.push_back(p.styles.Current());
  QStringList names;
  for (int s = 0; s < p.styles.Styles; ++s) names.append(p.styles.names[s]);
  const QStringList styleSuffixes = StyleSuffixes(names);
  const bool frameFiles = exports::ExportSettings::FromPrefs(p).mode == exports::ExportMode::kFrames;
  // A document's frame count is not bounded; one file per frame is, before the names of
  // the files are made.
  if (frameFiles && p.RenderFrames > kMaxFrames) {
    Error(QStringLiteral("%1 has %2 frames; at most %3 are written one file per frame")
              .arg(m_design)
              .arg(p.RenderFrames)
              .arg(kMaxFrames));
    return kExitFailed;
  }

  // Every file of a design's outputs is known before the first is written: outputs that
  // would write over a design, or write a file of this run twice, are refused as a whole.
  struct Job {
    int style;
    int scale;
    QString path;
  };
  std::vector<Job> jobs;
  QStringList planned;
  for (int s : styles)
    for (int scale : o.scales) {
      QString suffix;
      if (o.allStyles) suffix += styleSuffixes[s];
      if (scale != 1) suffix += ScaleSuffix(o.scaleSuffix, scale);
      const QString base = OutputBase();
      const QString path = suffix.isEmpty() ? base
                           : frameFiles     ? InsertBeforeFrameNumber(base, suffix)
                                            : InsertBeforeExtension(base, suffix);
      jobs.push_back({s, scale, path});
      if (frameFiles)
        for (int j = 0; j < p.RenderFrames; ++j) planned.append(exports::FrameFileName(path, j));
      else
        planned.append(path);
    }
  if (WouldOverwriteDesign(planned)) return kExitUsage;
  QSet<QString> keys;
  for (const QString& f : planned) {
    const QString key = QDir::cleanPath(QFileInfo(f).absoluteFilePath());
    if (keys.contains(key) || m_ctx.plannedFiles.contains(key)) {
      Error(QStringLiteral("refusing to write %1 twice in one run").arg(f));
      return kExitUsage;
    }
    keys.insert(key);
  }
  m_ctx.plannedFiles.unite(keys);

  ProgressBar bar(m_ctx.progressOn, static_cast<int>(jobs.size()), m_ctx.terminal);
  int code = kExitOk;
  int step = 0;
  const int keptStyle = m_doc.prefs.styles.CurrentStyle;
  for (const Job& job : jobs) {
    code = std::max(code, RenderOne(job.style, job.scale, job.path, bar, ++step));
    if (code == kExitUsage) break;
  }
  m_doc.prefs.styles.CurrentStyle = keptStyle;
  m_doc.RecomputeDerivedSizes();
  m_doc.MarkAllDirty();
  return code;
}

int DesignRun::RenderOne(int style, int scale, const QString& path, ProgressBar& bar, int step) {
  const RenderOptions& o = m_ctx.options;
  core::Prefs& p = m_doc.prefs;
  exports::ExportSettings settings = exports::ExportSettings::FromPrefs(p);
  settings.columns = o.gridColumns;

  const int32_t width = p.styles.OutputSizeX[style], height = p.styles.OutputSizeY[style];
  const int64_t scaledW = int64_t{width} * scale, scaledH = int64_t{height} * scale;
  if (scaledW > kMaxFrameSide || scaledH > kMaxFrameSide) {
    Error(QStringLiteral("%1: frames of %2x%3 are too large").arg(path).arg(scaledW).arg(scaledH));
    return kExitFailed;
  }
  p.styles.CurrentStyle = style;
  p.styles.OutputSizeX[style] = static_cast<int32_t>(scaledW);
  p.styles.OutputSizeY[style] = static_cast<int32_t>(scaledH);
  m_doc.RecomputeDerivedSizes();
  m_doc.ComputeAllEnable();
  m_doc.MarkAllDirty();

  QStringList written;
  exports::ExportTimings timings;
  const exports::ExportStatus status = exports::Export(m_doc, path, QString(), settings, &written, &timings);

  p.styles.OutputSizeX[style] = width;
  p.styles.OutputSizeY[style] = height;
  m_doc.RecomputeDerivedSizes();
  m_doc.MarkAllDirty();

  switch (status) {
    case exports::ExportStatus::kRefused:
      return kExitUsage;  // the message has been shown
    case exports::ExportStatus::kNotRendered:
    case exports::ExportStatus::kCancelled:  // a run is never cancelled
      Error(QStringLiteral("%1: the design could not be rendered").arg(m_design));
      return kExitFailed;
    case exports::ExportStatus::kNotWritten:
      Error(QStringLiteral("cannot write %1").arg(path));
      return kExitFailed;
    case exports::ExportStatus::kWritten:
      break;
  }

  OutputRecord r;
  r.kind = settings.mode == exports::ExportMode::kStrip    ? QStringLiteral("strip")
           : settings.mode == exports::ExportMode::kFrames ? QStringLiteral("frames")
                                                           : QStringLiteral("animation");
  r.format = FormatName(path);
  r.files = written;
  r.frameWidth = static_cast<int>(scaledW);
  r.frameHeight = static_cast<int>(scaledH);
  r.scale = scale;
  r.styleNumber = style + 1;
  r.styleName = p.styles.names[style];
  const int frames = p.RenderFrames;
  r.frames = frames;
  if (settings.mode == exports::ExportMode::kStrip) {
    const exports::StripLayout layout =
        o.gridColumns > 0 ? exports::StripLayout::Grid(r.frameWidth, r.frameHeight, frames, o.gridColumns)
        : p.AlignHorizontal == 1 ? exports::StripLayout::Horizontal(r.frameWidth, r.frameHeight, frames)
                                 : exports::StripLayout::Vertical(r.frameWidth, r.frameHeight, frames);
    r.layout = o.gridColumns > 0        ? QStringLiteral("grid")
               : p.AlignHorizontal == 1 ? QStringLiteral("horizontal")
                                        : QStringLiteral("vertical");
    r.columns = std::min(layout.columns, frames);
    r.rows = layout.Rows();
    if (!o.quiet && std::max(layout.Width(), layout.Height()) > kTextureSideLimit)
      Error(QStringLiteral(
                "warning: %1 is %2 pixels long; some graphics back ends take at most %3 (see --grid)")
                .arg(path)
                .arg(std::max(layout.Width(), layout.Height()))
                .arg(kTextureSideLimit));
  } else {
    r.layout = QStringLiteral("single");
    if (settings.mode == exports::ExportMode::kAnimation) {
      r.frames = static_cast<int>(exports::AnimationFrameSequence(frames, settings.bidirectional).size());
      // What the file holds: a GIF keeps the delay in whole hundredths of a second, both
      // containers keep 16-bit delays, and neither a negative count.
      const bool gif = r.format == u"gif";
      const int delay = std::max(settings.timing.duration_ms, 0);
      r.frameDelayMs = gif ? std::min(delay / 10, 0xFFFF) * 10 : std::min(delay, 0xFFFF);
      r.loops = gif ? std::clamp(settings.timing.loops, 0, 0xFFFF) : std::max(settings.timing.loops, 0);
    }
  }
  m_outputs.push_back(r);

  const QString label = QStringLiteral("%1 (render %2 ms, encode+write %3 ms)")
                            .arg(QFileInfo(path).fileName())
                            .arg(timings.render_ms, 0, 'f', 1)
                            .arg(timings.write_ms, 0, 'f', 1);
  bar.Step(step, label);
  if (!o.quiet && !m_ctx.progressOn)
    std::printf("%s\n", (written.size() == 1 ? written.first()
                                             : QStringLiteral("%1 ... %2 (%3 files)")
                                                   .arg(written.first(), written.last())
                                                   .arg(written.size()))
                            .toUtf8()
                            .constData());
  return kExitOk;
}

int DesignRun::Save() {
  QString path = m_ctx.options.savePath;
  if (IsFolder(path)) path = QDir(path).filePath(QFileInfo(m_design).fileName());
  // Saving over the design itself upgrades it in place; over another design of the run
  // it would lose that one.
  for (const QString& d : m_ctx.options.designs)
    if (SameFile(path, d) && !SameFile(d, m_design)) {
      Error(QStringLiteral("refusing to save %1 over the design %2").arg(m_design, d));
      return kExitUsage;
    }
  exports::RenderedPreviewSource previews;
  const storage::SaveResult result = storage::SaveDocument(m_doc, path, m_ctx.folders, &previews);
  if (result != storage::SaveResult::Saved) {
    Error(QStringLiteral("cannot write %1").arg(path));
    return kExitFailed;
  }
  if (!m_ctx.options.quiet) std::printf("%s\n", path.toUtf8().constData());
  return kExitOk;
}

int DesignRun::WriteJson() {
  QString path = m_ctx.options.jsonPath;
  if (IsFolder(path))
    path = QDir(path).filePath(QFileInfo(DefaultOutputFor(m_design)).completeBaseName() + ".json");
  if (WouldOverwriteDesign({path})) return kExitUsage;
  const QJsonObject json = SidecarJson(m_design, m_outputs, QFileInfo(path).absolutePath());
  if (!exports::WriteFileAtomically(path, QJsonDocument(json).toJson(QJsonDocument::Indented))) {
    Error(QStringLiteral("cannot write %1").arg(path));
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace

int RunRender(const RenderOptions& options) {
  if (options.designs.size() > 1) {
    for (const auto& [name, value] :
         {std::pair{"--output", options.output}, std::pair{"--save", options.savePath},
          std::pair{"--json", options.jsonPath}})
      if (!value.isEmpty() && !IsFolder(value)) {
        Error(QStringLiteral("with several designs %1 must name an existing folder")
                  .arg(QString::fromLatin1(name)));
        return kExitUsage;
      }
  }
  // Pictures and textures that documents embed are unpacked into a folder of this run
  // only, removed at exit.
  QTemporaryDir work;
  if (!work.isValid()) {
    Error(QStringLiteral("cannot create a temporary folder"));
    return kExitFailed;
  }
  RunContext ctx{options, storage::FoldersUnder(work.path()), nullptr, {}, false, false, {}};
  storage::CreateFolders(ctx.folders);
  ctx.folders.builtinTexture = storage::FindBuiltinTextureFolder();
  ctx.textures =
      std::make_shared<const core::TextureList>(render::BuildTextureList(ctx.folders.builtinTexture));
  ctx.terminal = isatty(STDERR_FILENO) != 0;
  ctx.progressOn = options.progress.value_or(ctx.terminal);
  {
    render::RenderSettings settings = render::DefaultRenderSettings();
    if (options.threads > 0) settings.threads = options.threads;
    if (options.referenceKernels) settings.kernels = render::KernelChoice::kLiteral;
    render::SetDefaultRenderSettings(settings);
  }

  int code = kExitOk;
  for (const QString& design : options.designs) {
    DesignRun run(ctx, design);
    code = std::max(code, run.Run());
  }
  return code;
}

}  // namespace cli
