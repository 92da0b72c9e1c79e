#include "cli/render_run.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <vector>

#include "cli/batch_prompt.h"
#include "cli/clash_check.h"
#include "cli/design_dependencies.h"
#include "cli/design_overrides.h"
#include "cli/output_plan.h"
#include "cli/output_writer.h"
#include "cli/sidecar_json.h"
#include "cli/unchanged_files.h"
#include "core/document.h"
#include "export/export_image.h"
#include "export/preview_renderer.h"
#include "render/effects/export_progress.h"
#include "render/effects/render_settings.h"
#include "render/primitives/texture_list.h"
#include "storage/atomic_file.h"
#include "storage/document_probe.h"
#include "storage/document_reader.h"
#include "storage/document_writer.h"
#include "storage/folders.h"
#include "storage/template_library.h"

namespace cli {

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Turns the render pass's count of layer frames into frames of the output.
class FrameProgress : public render::ExportProgress {
 public:
  explicit FrameProgress(Console& console) : m_console(console) {}
  void Begin(const QString& label, int64_t frames) {
    m_label = label;
    m_frames = frames;
  }
  void Report(int32_t done, int32_t total) override {
    render::ExportProgress::Report(done, total);
    if (total > 0) m_console.Progress(m_label, int64_t{done} * m_frames / total, m_frames);
  }

 private:
  Console& m_console;
  QString m_label;
  int64_t m_frames = 0;
};

// Everything that is the same for every design of the run.
struct RunContext {
  const RenderOptions& options;
  Console& console;
  BatchPrompt prompt;
  storage::Folders folders;
  std::shared_ptr<const core::TextureList> textures;
  bool listFiles = true;  // the written files on standard output
};

struct Design {
  QString path;
  // What the outputs are named after and beside: the path, or for a template its bare
  // file name (the current folder).
  QString planName;
  std::unique_ptr<core::Document> doc;
  DesignPlan plan;
};

// Opens a design and plans its outputs; the exit code of what went wrong, else 0.
int OpenAndPlan(RunContext& ctx, Design& d) {
  // A damaged design goes on to the open, which asks whether to read what it can.
  const storage::DocumentProbeResult probe = storage::ProbeDocument(d.path);
  if (probe.kind != storage::DocumentProbe::kDocument && probe.kind != storage::DocumentProbe::kDamaged) {
    ctx.console.Message(QStringLiteral("cannot read design %1: %2").arg(d.path, probe.reason));
    return kExitFailed;
  }
  d.doc = std::make_unique<core::Document>();
  core::Document& doc = *d.doc;
  doc.prompt = &ctx.prompt;
  doc.textures = ctx.textures;
  const storage::OpenResult opened = storage::OpenDocument(doc, d.path, false, ctx.folders);
  if (ctx.prompt.TakeRefusal()) {
    ctx.console.Message(QStringLiteral("%1 not opened").arg(d.path));
    return kExitFailed;
  }
  if (opened != storage::OpenResult::Opened) {
    ctx.console.Message(QStringLiteral("cannot read design %1").arg(d.path));
    return kExitFailed;
  }
  if (ctx.options.listStyles || ctx.options.listDependencies) return kExitOk;
  ApplyOverrides(ctx.options, doc);
  PlanError error;
  if (!PlanDesign(ctx.options, doc, d.planName, &d.plan, &error)) {
    ctx.console.Message(error.message);
    return error.exitCode;
  }
  return kExitOk;
}

// Saving under another extension asks first (as saving itself does); the answer is
// wanted before anything is written, not after the images.
int ConfirmSaveNames(RunContext& ctx, const std::vector<Design>& designs) {
  if (ctx.options.yes) return kExitOk;
  for (const Design& d : designs) {
    if (d.plan.savePath.isEmpty() || storage::HasDocumentExtension(d.plan.savePath)) continue;
    ctx.prompt.Question(QStringLiteral("Not .pvrl file. Are you sure?"));
    ctx.prompt.TakeRefusal();
    ctx.console.Message(QStringLiteral("%1 not saved as %2; nothing written").arg(d.path, d.plan.savePath));
    return kExitFailed;
  }
  return kExitOk;
}

QString Orientation(const core::Prefs& p) {
  return p.AlignHorizontal == 1 ? QStringLiteral("horizontal") : QStringLiteral("vertical");
}

void ListStyles(RunContext& ctx, const Design& d) {
  const core::Prefs& p = d.doc->prefs;
  const core::StyleSet& s = p.styles;
  ctx.console.Output(QStringLiteral("%1: %2 style(s)").arg(d.path).arg(s.Styles));
  for (int i = 0; i < s.Styles; ++i)
    ctx.console.Output(
        QStringLiteral("%1  %2x%3  %4 frames  %5  %6%7")
            .arg(i + 1, 3)
            .arg(s.OutputSizeX[i])
            .arg(s.OutputSizeY[i])
            .arg(p.RenderFrames)
            .arg(Orientation(p), s.names[i], i == s.Current() ? QStringLiteral("  (current)") : QString()));
}

// The facts of --list-styles for build scripts: what a render of each style gives.
QJsonObject StylesJson(const Design& d) {
  const core::Prefs& p = d.doc->prefs;
  const core::StyleSet& s = p.styles;
  QJsonArray styles;
  for (int i = 0; i < s.Styles; ++i)
    styles.append(QJsonObject{{"number", i + 1},
                              {"name", s.names[i]},
                              {"frames", p.RenderFrames},
                              {"frameWidth", s.OutputSizeX[i]},
                              {"frameHeight", s.OutputSizeY[i]},
                              {"orientation", Orientation(p)},
                              {"current", i == s.Current()}});
  return QJsonObject{{"design", QDir::current().relativeFilePath(QFileInfo(d.path).absoluteFilePath())},
                     {"currentStyle", s.Current() + 1},
                     {"styles", styles}};
}

std::vector<PlannedFile> PlannedFiles(const std::vector<Design>& designs) {
  std::vector<PlannedFile> files;
  for (const Design& d : designs) {
    for (const ImageJob& job : d.plan.jobs) {
      for (const QString& f : job.files) files.push_back({f, OutputRole::kImage, d.path});
      if (!job.jsonPath.isEmpty() && job.jsonPath != u"-")
        files.push_back({job.jsonPath, OutputRole::kJson, d.path});
    }
    if (!d.plan.jsonPath.isEmpty() && d.plan.jsonPath != u"-")
      files.push_back({d.plan.jsonPath, OutputRole::kJson, d.path});
    if (!d.plan.savePath.isEmpty()) files.push_back({d.plan.savePath, OutputRole::kSavedDesign, d.path});
  }
  return files;
}

int RenderJob(RunContext& ctx, core::Document& doc, const ImageJob& job, FrameProgress& progress) {
  core::Prefs& p = doc.prefs;
  const int32_t width = p.styles.OutputSizeX[job.style], height = p.styles.OutputSizeY[job.style];
  p.styles.CurrentStyle = job.style;
  p.styles.OutputSizeX[job.style] = job.frameWidth;
  p.styles.OutputSizeY[job.style] = job.frameHeight;
  doc.RecomputeDerivedSizes();
  doc.ComputeAllEnable();
  doc.MarkAllDirty();
  progress.Begin(QFileInfo(job.files.value(0)).fileName(), p.RenderFrames);
  QString error;
  const bool written = RenderImageJob(doc, job, &progress, RenderMethod(ctx.options), &error);
  p.styles.OutputSizeX[job.style] = width;
  p.styles.OutputSizeY[job.style] = height;
  doc.RecomputeDerivedSizes();
  doc.MarkAllDirty();
  ctx.console.EndProgress();
  if (!written) {
    ctx.console.Message(error);
    return kExitFailed;
  }
  if (ctx.listFiles)
    for (const QString& f : job.files) ctx.console.Output(f);
  return kExitOk;
}

int WriteJson(RunContext& ctx, const QString& path, const QJsonObject& json) {
  const QByteArray bytes = QJsonDocument(json).toJson(QJsonDocument::Indented);
  if (path == u"-") {
    ctx.console.Output(QString::fromUtf8(bytes).trimmed());
    return kExitOk;
  }
  QString why;
  if (!HoldsBytes(path, bytes) && !storage::WriteFileAtomically(path, bytes, &why)) {
    ctx.console.Message(QStringLiteral("cannot write %1: %2").arg(path, why));
    return kExitFailed;
  }
  if (ctx.listFiles) ctx.console.Output(path);
  return kExitOk;
}

QString JsonFolder(const QString& path) {
  return path == u"-" ? QDir::currentPath() : QFileInfo(path).absolutePath();
}

int Execute(RunContext& ctx, Design& d) {
  core::Document& doc = *d.doc;
  FrameProgress progress(ctx.console);
  int code = kExitOk;
  const int keptStyle = doc.prefs.styles.CurrentStyle;
  for (const ImageJob& job : d.plan.jobs) code = std::max(code, RenderJob(ctx, doc, job, progress));
  doc.prefs.styles.CurrentStyle = keptStyle;
  doc.RecomputeDerivedSizes();
  doc.ComputeAllEnable();
  doc.MarkAllDirty();
  // A sidecar or a saved design beside images that are missing would mislead.
  if (code != kExitOk) return code;
  if (!d.plan.jsonPath.isEmpty())
    code =
        std::max(code, WriteJson(ctx, d.plan.jsonPath, PivarelSidecar(d.plan, JsonFolder(d.plan.jsonPath))));
  for (const ImageJob& job : d.plan.jobs)
    if (!job.jsonPath.isEmpty())
      code = std::max(code,
                      WriteJson(ctx, job.jsonPath, AsepriteSidecar(d.plan, job, JsonFolder(job.jsonPath))));
  if (!d.plan.savePath.isEmpty() && code == kExitOk) {
    exports::RenderedPreviewSource previews;
    QString why;
    switch (storage::SaveDocument(doc, d.plan.savePath, ctx.folders, &previews, &why)) {
      case storage::SaveResult::Saved:
        if (ctx.listFiles) ctx.console.Output(d.plan.savePath);
        break;
      case storage::SaveResult::Cancelled:
        ctx.console.Message(QStringLiteral("%1 not saved").arg(d.plan.savePath));
        code = kExitFailed;
        break;
      case storage::SaveResult::Failed:
        ctx.console.Message(QStringLiteral("cannot write %1: %2").arg(d.plan.savePath, why));
        code = kExitFailed;
        break;
    }
  }
  return code;
}

// What --list-outputs prints: the files the run would write, or the JSON it would print.
int ListOutputs(RunContext& ctx, const std::vector<Design>& designs) {
  if (ctx.options.jsonPath == u"-") {
    for (const Design& d : designs) {
      if (!d.plan.jsonPath.isEmpty())
        WriteJson(ctx, d.plan.jsonPath, PivarelSidecar(d.plan, QDir::currentPath()));
      for (const ImageJob& job : d.plan.jobs)
        if (!job.jsonPath.isEmpty())
          WriteJson(ctx, job.jsonPath, AsepriteSidecar(d.plan, job, QDir::currentPath()));
    }
    return kExitOk;
  }
  for (const PlannedFile& f : PlannedFiles(designs)) ctx.console.Output(f.path);
  return kExitOk;
}

// -o folder/ names a folder that the run makes when it is missing and its parent is
// there. It is made before the checks, which then see it as any folder, and removed
// again when the run leaves it empty (a refused run, a listing).
class OutputFolder {
 public:
  explicit OutputFolder(const QString& output) {
    if (!output.endsWith(u'/') || QFileInfo::exists(output)) return;
    const QString path = QDir::cleanPath(output);
    if (QFileInfo(QFileInfo(path).absolutePath()).isDir() && QDir().mkdir(path)) m_made = path;
  }
  ~OutputFolder() {
    if (!m_made.isEmpty()) QDir().rmdir(m_made);  // only an empty folder goes
  }
  OutputFolder(const OutputFolder&) = delete;
  OutputFolder& operator=(const OutputFolder&) = delete;

 private:
  QString m_made;
};

int ListTemplates(Console& console) {
  QString error;
  const std::vector<storage::TemplateEntry> templates =
      storage::ReadTemplateIndex(storage::FindTemplateFolder(), &error);
  if (templates.empty()) {
    console.Message(error);
    return kExitFailed;
  }
  qsizetype nameWidth = 0, categoryWidth = 0;
  for (const storage::TemplateEntry& t : templates) {
    nameWidth = std::max(nameWidth, t.name.size());
    categoryWidth = std::max(categoryWidth, t.category.size());
  }
  for (const storage::TemplateEntry& t : templates)
    console.Output(QStringLiteral("%1  %2  %3")
                       .arg(t.name, -static_cast<int>(nameWidth))
                       .arg(t.category, -static_cast<int>(categoryWidth))
                       .arg(t.description));
  return kExitOk;
}

// The designs of the run: the files named, then the templates.
bool CollectDesigns(const RenderOptions& options, Console& console, std::vector<Design>& designs) {
  for (const QString& path : options.designs) designs.push_back({path, path, nullptr, {}});
  if (options.templates.isEmpty()) return true;
  QString error;
  const std::vector<storage::TemplateEntry> templates =
      storage::ReadTemplateIndex(storage::FindTemplateFolder(), &error);
  for (const QString& name : options.templates) {
    const storage::TemplateEntry* t = storage::FindTemplate(templates, name);
    if (t == nullptr) {
      console.Message(templates.empty() ? error
                                        : QStringLiteral("no template named %1; --list-templates lists them")
                                              .arg(name));
      return false;
    }
    designs.push_back({t->path, t->name + QStringLiteral(".pvrl"), nullptr, {}});
  }
  return true;
}

}  // namespace

int RunRender(const RenderOptions& options, Console& console) {
  if (options.listTemplates) return ListTemplates(console);
  std::vector<Design> designs;
  if (!CollectDesigns(options, console, designs)) return kExitFailed;
  if (designs.size() > 1) {
    for (const auto& [name, value] :
         {std::pair{"--output", options.output}, std::pair{"--save", options.savePath},
          std::pair{"--json", options.jsonPath}})
      if (!value.isEmpty() && value != u"-" && !NamesFolder(value)) {
        console.Message(
            QStringLiteral("with several designs %1 must name a folder").arg(QString::fromLatin1(name)));
        return kExitUsage;
      }
  }
  // Pictures and textures that documents embed are unpacked into a folder of this run
  // only, removed at exit.
  QTemporaryDir work;
  if (!work.isValid()) {
    console.Message(QStringLiteral("cannot create a temporary folder"));
    return kExitFailed;
  }
  RunContext ctx{options,
                 console,
                 BatchPrompt(console, options.yes),
                 storage::FoldersUnder(work.path()),
                 nullptr,
                 !options.quiet && options.jsonPath != u"-"};
  storage::CreateFolders(ctx.folders);
  ctx.folders.builtinTexture = storage::FindBuiltinTextureFolder();
  ctx.textures =
      std::make_shared<const core::TextureList>(render::BuildTextureList(ctx.folders.builtinTexture));
  console.SetProgress(options.progress.value_or(console.ErrorIsTerminal()), console.ErrorIsTerminal());
  {
    render::RenderSettings settings = render::DefaultRenderSettings();
    settings.threads = options.threads;
    settings.kernels =
        options.referenceKernels ? render::KernelChoice::kLiteral : render::KernelChoice::kFast;
    render::SetDefaultRenderSettings(settings);
  }

  int code = kExitOk;
  const bool stylesAsJson = options.listStyles && options.jsonPath == u"-";
  QJsonArray stylesJson;
  QStringList designPaths;
  for (size_t i = 0; i < designs.size(); ++i) {
    designPaths.append(designs[i].path);
    const int opened = OpenAndPlan(ctx, designs[i]);
    if (options.listStyles && opened == kExitOk) {
      if (stylesAsJson)
        stylesJson.append(StylesJson(designs[i]));
      else
        ListStyles(ctx, designs[i]);
    }
    if (options.listDependencies && opened == kExitOk)
      for (const QString& file : DesignDependencies(*designs[i].doc, designs[i].path, ctx.folders.work))
        std::printf("%s\n", file.toUtf8().constData());
    code = std::max(code, opened);
  }
  if (stylesAsJson)
    WriteJson(ctx, options.jsonPath,
              QJsonObject{{"program", QStringLiteral("pivarel-render")},
                          {"version", QStringLiteral(PIVAREL_VERSION)},
                          {"formatVersion", kSidecarFormatVersion},
                          {"designs", stylesJson}});
  if (options.listStyles || options.listDependencies || code != kExitOk) return code;

  const OutputFolder outputFolder(options.output);
  const ClashResult clash = CheckPlannedFiles(PlannedFiles(designs), designPaths);
  if (clash.exitCode != 0) {
    console.Message(clash.message + QStringLiteral("; nothing written"));
    return clash.exitCode;
  }
  if (const int confirmed = ConfirmSaveNames(ctx, designs); confirmed != kExitOk) return confirmed;
  if (!options.quiet)
    for (const Design& d : designs)
      for (const QString& w : d.plan.warnings) console.Message(w);
  if (options.listOutputs) return ListOutputs(ctx, designs);

  for (Design& d : designs) {
    code = std::max(code, Execute(ctx, d));
    d.doc.reset();  // its layers' buffers are not needed any more
  }
  return code;
}

}  // namespace cli
