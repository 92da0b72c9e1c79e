#include "cli/output_plan.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "cli/grid_fit.h"
#include "cli/name_pattern.h"
#include "core/document.h"
#include "export/frame_sequence.h"
#include "render/effects/frame_geometry.h"
#include "storage/image_io.h"

namespace cli {

namespace {

// A GIF keeps delays in whole hundredths of a second, both containers keep 16-bit
// delays, and neither a negative count.
exports::AnimationTiming TimingHeld(const core::Prefs& p, OutputKind kind, exports::ImageFileType type) {
  const int delay = std::max(p.AnimDuration, 0);
  if (kind != OutputKind::kAnimation) return {delay, std::max(p.AnimLoop, 0)};
  if (type == exports::ImageFileType::kGif)
    return {std::min(delay / 10, 0xFFFF) * 10, std::clamp(p.AnimLoop, 0, 0xFFFF)};
  return {std::min(delay, 0xFFFF), std::max(p.AnimLoop, 0)};
}

QString KindOption(OutputKind kind) {
  return kind == OutputKind::kFrames ? QStringLiteral("--type frames") : QStringLiteral("--type anim");
}

class Planner {
 public:
  Planner(const RenderOptions& o, const core::Document& doc, const QString& design)
      : m_o(o), m_doc(doc), m_p(doc.prefs), m_design(design) {}
  bool Plan(DesignPlan* plan, PlanError* error);

 private:
  bool Fail(int code, const QString& message) {
    m_error = {code, message};
    return false;
  }
  bool Build();
  bool ChooseKindAndType();
  bool CheckFields();
  bool AddJob(int style, int scale, const QString& styleSuffix, const QString& styleField);
  QString JsonBase() const;

  const RenderOptions& m_o;
  const core::Document& m_doc;
  const core::Prefs& m_p;
  QString m_design;
  DesignPlan m_plan;
  PlanError m_error;
  std::optional<NamePattern> m_pattern;
  QString m_base;    // the default names' base path
  QString m_folder;  // the folder of a name pattern's files
  OutputKind m_kind = OutputKind::kStrip;
  OutputFileType m_type;
  int m_first = 0;
  int m_count = 0;
};

bool Planner::Plan(DesignPlan* plan, PlanError* error) {
  if (!Build()) {
    if (error) *error = m_error;
    return false;
  }
  *plan = std::move(m_plan);
  return true;
}

bool Planner::Build() {
  m_plan.design = m_design;
  if (m_o.style && *m_o.style > m_p.styles.Styles)
    return Fail(2, QStringLiteral("%1 has %2 style(s); there is no style %3")
                       .arg(m_design)
                       .arg(m_p.styles.Styles)
                       .arg(*m_o.style));
  if (!m_o.savePath.isEmpty())
    m_plan.savePath = NamesFolder(m_o.savePath) ? QDir(m_o.savePath).filePath(QFileInfo(m_design).fileName())
                                                : m_o.savePath;
  if (!m_o.RendersImages()) return true;
  if (m_o.frameRange && m_o.frameRange->last >= m_p.RenderFrames)
    return Fail(2, QStringLiteral("%1 renders %2 frames (0 to %3); --frame-range %4-%5 asks for others")
                       .arg(m_design)
                       .arg(m_p.RenderFrames)
                       .arg(m_p.RenderFrames - 1)
                       .arg(m_o.frameRange->first)
                       .arg(m_o.frameRange->last));
  m_first = m_o.frameRange ? m_o.frameRange->first : 0;
  m_count = m_o.frameRange ? m_o.frameRange->last - m_o.frameRange->first + 1 : m_p.RenderFrames;
  if (!ChooseKindAndType() || !CheckFields()) return false;

  std::vector<int> styles;
  if (m_o.allStyles)
    for (int s = 0; s < m_p.styles.Styles; ++s) styles.push_back(s);
  else
    styles.push_back(m_p.styles.Current());
  QStringList names;
  for (int s = 0; s < m_p.styles.Styles; ++s) names.append(m_p.styles.names[s]);
  const QStringList suffixes = StyleSuffixes(names);
  for (int s : styles)
    for (int scale : m_o.scales)
      if (!AddJob(s, scale, m_o.allStyles ? suffixes[s] : QString(), suffixes[s].mid(1))) return false;

  if (!m_o.jsonPath.isEmpty()) {
    if (m_o.jsonFormat == JsonFormat::kPivarel) {
      m_plan.jsonPath = JsonBase();
    } else {
      if (m_plan.jobs.size() > 1 && m_o.jsonPath == u"-")
        return Fail(2, QStringLiteral("--json - with --json-format aseprite describes one strip; this run "
                                      "writes %1")
                           .arg(m_plan.jobs.size()));
      const QString base = JsonBase();
      for (ImageJob& job : m_plan.jobs) {
        QString suffix;
        if (m_o.allStyles) suffix += suffixes[job.style];
        if (job.scale != 1) suffix += ScaleSuffix(m_o.scaleSuffix, job.scale);
        job.jsonPath = base == u"-" ? base : InsertBeforeExtension(base, suffix);
      }
    }
  }
  return true;
}

bool Planner::ChooseKindAndType() {
  const QString& out = m_o.output;
  QString typedName;
  if (!m_o.namePattern.isEmpty()) {
    m_pattern = NamePattern::Parse(m_o.namePattern, nullptr);
    if (!out.isEmpty() && !NamesFolder(out))
      return Fail(2,
                  QStringLiteral("--name makes the file names; -o must then name a folder, not %1").arg(out));
    // Beside the design, its own folder part is kept as given (none for a bare name).
    m_folder = out.isEmpty() ? m_design.left(m_design.lastIndexOf(u'/') + 1) : out;
    typedName = m_o.namePattern;
  } else {
    const QString defaultName = QFileInfo(DefaultOutputFor(m_design)).fileName();
    m_base = out.isEmpty()      ? DefaultOutputFor(m_design)
             : NamesFolder(out) ? QDir(out).filePath(defaultName)
                                : out;
    typedName = m_base;
  }
  const std::optional<OutputFileType> type = OutputFileTypeOf(typedName);
  if (!type) return Fail(2, UnknownTypeMessage(typedName));
  m_type = *type;
  const int designKind = m_p.ImageType >= 0 && m_p.ImageType <= 2 ? m_p.ImageType : 0;
  m_kind = static_cast<OutputKind>(m_o.imageType.value_or(m_type.animation ? 2 : designKind));
  if (m_type.animation && m_kind != OutputKind::kAnimation)
    return Fail(
        2,
        QStringLiteral("%1: .apng holds an animation; strips and frames are written as .png").arg(typedName));
  if (m_kind == OutputKind::kAnimation && !exports::SupportsAnimation(m_type.type))
    return Fail(2, QStringLiteral("%1: only .gif, .png and .apng hold an animation").arg(typedName));
  if (m_o.jpegQuality && m_type.type != exports::ImageFileType::kJpeg)
    return Fail(2, QStringLiteral("--quality sets the quality of JPEG files; %1 is written as %2")
                       .arg(typedName, m_type.format));
  if (m_kind != OutputKind::kStrip && (m_o.gridColumns > 0 || m_o.gridAuto))
    return Fail(2, QStringLiteral("%1 is written with %2: --grid lays out strips only")
                       .arg(m_design, KindOption(m_kind)));
  if (m_kind != OutputKind::kStrip && m_o.jsonFormat == JsonFormat::kAseprite && !m_o.jsonPath.isEmpty())
    return Fail(2, QStringLiteral("%1 is written with %2: --json-format aseprite describes strips only")
                       .arg(m_design, KindOption(m_kind)));
  const bool animationSettings = m_o.delayMs || m_o.loops || m_o.bidirectional;
  if (animationSettings && m_kind != OutputKind::kAnimation && m_o.jsonPath.isEmpty() &&
      m_o.savePath.isEmpty())
    return Fail(2, QStringLiteral("%1 is not written as an animation, and there is no --json or --save: "
                                  "--delay, --loop and --bidir would change nothing")
                       .arg(m_design));
  if (m_o.transparentBackground && exports::NeedsOpaqueBackground(m_type.type))
    return Fail(2, QStringLiteral("--background none: %1 files have no alpha").arg(m_type.format));
  if (m_kind == OutputKind::kFrames && m_count > kMaxFrames)
    return Fail(1, QStringLiteral("%1 has %2 frames; at most %3 are written one file per frame")
                       .arg(m_design)
                       .arg(m_count)
                       .arg(kMaxFrames));
  return true;
}

bool Planner::CheckFields() {
  if (!m_pattern) return true;
  if (m_pattern->UsesFrame() && m_kind != OutputKind::kFrames)
    return Fail(
        2,
        QStringLiteral("--name: {frame} numbers frame files, and %1 is written as one file").arg(m_design));
  if (m_kind == OutputKind::kFrames && m_count > 1 && !m_pattern->UsesFrame())
    return Fail(2, QStringLiteral("--name needs {frame} (or {frame000}) for one file per frame"));
  if (m_o.allStyles && m_p.styles.Styles > 1 && !m_pattern->UsesStyle())
    return Fail(2, QStringLiteral("--name needs {style} to tell the styles of --all-styles apart"));
  return true;
}

bool Planner::AddJob(int style, int scale, const QString& styleSuffix, const QString& styleField) {
  ImageJob job;
  job.style = style;
  job.styleName = m_p.styles.names[style];
  job.scale = scale;
  job.kind = m_kind;
  job.type = m_type;
  job.designFrameWidth = m_p.styles.OutputSizeX[style];
  job.designFrameHeight = m_p.styles.OutputSizeY[style];
  const int64_t w = int64_t{job.designFrameWidth} * scale, h = int64_t{job.designFrameHeight} * scale;
  if (w > kMaxFrameSide || h > kMaxFrameSide)
    return Fail(1, QStringLiteral("%1: frames of %2x%3 are too large").arg(m_design).arg(w).arg(h));
  job.frameWidth = static_cast<int>(w);
  job.frameHeight = static_cast<int>(h);
  {
    // The renderer refuses designs whose render would not fit in memory; asked here, a
    // later scale or style that is too large stops the run before the first is written.
    // Rendered in bands, a design needs its output and a working set; the reference
    // holds every layer's strip.
    core::Prefs scaled = m_p;
    scaled.styles.CurrentStyle = style;
    scaled.styles.OutputSizeX[style] = job.frameWidth;
    scaled.styles.OutputSizeY[style] = job.frameHeight;
    scaled.RecomputeDerived(core::kViewRender);
    const int layers = m_doc.LayerCount();
    const bool strips = RenderMethod(m_o) == render::ExportMethod::kStrips;
    const render::BudgetCheck budget =
        strips ? render::CheckRenderBudget(scaled, layers) : render::CheckExportBudget(scaled, layers);
    if (budget != render::BudgetCheck::kOk)
      return Fail(1, QStringLiteral("%1 at scale %2: %3")
                         .arg(m_design)
                         .arg(scale)
                         .arg(strips ? render::BudgetMessage(budget, scaled, layers)
                                     : render::ExportBudgetMessage(budget, scaled, layers)));
  }
  job.firstFrame = m_first;
  job.frameCount = m_count;
  job.horizontal = m_p.AlignHorizontal == 1;
  job.bidirectional = m_p.AnimBiDir != 0;
  job.timing = TimingHeld(m_p, m_kind, m_type.type);
  job.jpegQuality = m_o.jpegQuality.value_or(storage::kDefaultJpegQuality);
  if (m_o.transparentBackground)
    job.background.reset();
  else if (m_o.background || exports::NeedsOpaqueBackground(m_type.type))
    job.background = static_cast<uint32_t>(((m_p.BkColorR & 0xFF) << 16) | ((m_p.BkColorG & 0xFF) << 8) |
                                           (m_p.BkColorB & 0xFF));

  const QString scaleSuffix = scale != 1 ? ScaleSuffix(m_o.scaleSuffix, scale) : QString();
  int64_t sheetW = w, sheetH = h;
  if (m_kind == OutputKind::kStrip) {
    if (m_o.gridColumns > 0) {
      job.columns = std::min(m_o.gridColumns, m_count);
    } else if (m_o.gridAuto) {
      // Frameworks declare one layout for the images of every scale: the columns that fit
      // the largest scale fit the smaller ones too.
      const int largest = *std::max_element(m_o.scales.begin(), m_o.scales.end());
      const int64_t lw = int64_t{job.designFrameWidth} * largest,
                    lh = int64_t{job.designFrameHeight} * largest;
      job.columns = AutoGridColumns(lw, lh, m_count, m_o.MaxSide(), job.horizontal);
      if (job.columns == 0)
        return Fail(2, QStringLiteral("%1: %2 frames of %3x%4 (scale %5) do not fit in %6 pixels a side")
                           .arg(m_design)
                           .arg(m_count)
                           .arg(lw)
                           .arg(lh)
                           .arg(largest)
                           .arg(m_o.MaxSide()));
    } else {
      job.columns = job.horizontal ? m_count : 1;
    }
    const exports::StripLayout layout = job.Layout();
    sheetW = int64_t{job.columns} * w;
    sheetH = int64_t{layout.Rows()} * h;
  }
  if (m_o.maxSide && std::max(sheetW, sheetH) > *m_o.maxSide)
    return Fail(2,
                QStringLiteral("%1 would be %2x%3, larger than --max-side %4%5")
                    .arg(m_design)
                    .arg(sheetW)
                    .arg(sheetH)
                    .arg(*m_o.maxSide)
                    .arg(m_kind == OutputKind::kStrip && !m_o.gridAuto ? QStringLiteral(" (see --grid auto)")
                                                                       : QString()));
  if (!m_o.maxSide && !m_o.gridAuto && std::max(sheetW, sheetH) > kDefaultMaxSide)
    m_plan.warnings.append(
        QStringLiteral("warning: %1 at scale %2 is %3 pixels long; some graphics back ends take at most %4 "
                       "(see --grid auto)")
            .arg(m_design)
            .arg(scale)
            .arg(std::max(sheetW, sheetH))
            .arg(kDefaultMaxSide));

  if (m_kind == OutputKind::kAnimation && m_type.type == exports::ImageFileType::kGif &&
      job.timing.durationMs < kShortestGifDelayMs && m_plan.jobs.empty())
    m_plan.warnings.append(QStringLiteral("warning: %1: a GIF holds frame delays of %2 ms as %3 ms; browsers "
                                          "show delays below %4 ms at 100 ms")
                               .arg(m_design)
                               .arg(std::max(m_p.AnimDuration, 0))
                               .arg(job.timing.durationMs)
                               .arg(kShortestGifDelayMs));
  if (m_kind == OutputKind::kAnimation) {
    for (int j : exports::AnimationFrameSequence(m_count, job.bidirectional))
      job.sequence.push_back(m_first + j);
  } else {
    for (int j = 0; j < m_count; ++j) job.sequence.push_back(m_first + j);
  }

  const int frameFiles = m_kind == OutputKind::kFrames ? m_count : 0;
  if (m_pattern) {
    NameFields fields{DesignBaseName(m_design), styleField,     0, scaleSuffix, m_count,
                      job.frameWidth,           job.frameHeight};
    for (int j = 0; j < std::max(frameFiles, 1); ++j) {
      fields.frame = j;
      const QString name = m_pattern->Expand(fields);
      if (name.startsWith(u'.')) return Fail(2, QStringLiteral("--name gives the file name '%1'").arg(name));
      job.files.append(m_folder.isEmpty() || m_folder.endsWith(u'/') ? m_folder + name
                                                                     : QDir(m_folder).filePath(name));
    }
  } else {
    job.files = DefaultOutputFiles(m_base, styleSuffix, scaleSuffix, frameFiles);
  }
  m_plan.jobs.push_back(std::move(job));
  return true;
}

QString Planner::JsonBase() const {
  const QString& json = m_o.jsonPath;
  if (json == u"-") return json;
  if (NamesFolder(json)) return QDir(json).filePath(DesignBaseName(m_design) + QStringLiteral(".json"));
  return json;
}

}  // namespace

exports::StripLayout ImageJob::Layout() const {
  if (kind != OutputKind::kStrip) return exports::StripLayout::Vertical(frameWidth, frameHeight, 1);
  return exports::StripLayout::Grid(frameWidth, frameHeight, frameCount, columns);
}

bool PlanDesign(const RenderOptions& options, const core::Document& doc, const QString& design,
                DesignPlan* plan, PlanError* error) {
  return Planner(options, doc, design).Plan(plan, error);
}

render::ExportMethod RenderMethod(const RenderOptions& options) {
  return options.referenceKernels ? render::ExportMethod::kStrips : render::ExportMethod::kBands;
}

bool NamesFolder(const QString& path) {
  return !path.isEmpty() && (path.endsWith(u'/') || QFileInfo(path).isDir());
}

}  // namespace cli
