#include "cli/render_options.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <cstdio>

namespace cli {

namespace {

bool ParseInt(const QString& text, int min, int max, int* out) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  if (!ok || v < min || v > max) return false;
  *out = v;
  return true;
}

}  // namespace

ParseOutcome ParseRenderOptions(const QStringList& arguments, RenderOptions& options, QString* message) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Renders designs (.pvrl) to image strips, frame files or animations, as each design's own settings "
      "say.\n"
      "The output type follows the output's extension: .png, .bmp (24-bit), .bmp32, .tga, .jpg, .gif.\n"
      "Exit codes: 0 success, 1 a design could not be read or an output not written, 2 usage error."));
  parser.addPositionalArgument(QStringLiteral("DESIGN"), QStringLiteral("Design files to render."),
                               QStringLiteral("DESIGN..."));
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  const QCommandLineOption output(
      {"o", "output"},
      "Output file (default: the design's name with .png). With several designs: an "
      "existing folder.",
      "PATH");
  const QCommandLineOption type("type", "What to write: strip, frames (one file per frame) or anim.", "KIND");
  const QCommandLineOption frames("frames", "Number of frames to render.", "N");
  const QCommandLineOption style("style", "Style to render (1-based).", "N");
  const QCommandLineOption allStyles("all-styles",
                                     "One output per style; the style's name or number is added.");
  const QCommandLineOption oversampling("oversampling", "Render at 1x, 2x or 4x and reduce (0, 1 or 2).",
                                        "0|1|2");
  const QCommandLineOption size("size", "Frame size in output pixels.", "WxH");
  const QCommandLineOption horizontal("horizontal", "Frames side by side.");
  const QCommandLineOption vertical("vertical", "Frames top to bottom.");
  const QCommandLineOption save(
      "save",
      "Save the design (with the options above applied and fresh preview pictures) as a "
      "document. Without -o only the document is written.",
      "PATH");
  const QCommandLineOption json("json", "Write a JSON description of the output for GUI frameworks.", "PATH");
  const QCommandLineOption threads("threads", "Worker threads for rendering.", "N");
  const QCommandLineOption kernels("kernels",
                                   "fast (default) or reference: the plain per-pixel loops, for checking "
                                   "and measuring the fast ones (the pixels are the same).",
                                   "fast|reference");
  const QCommandLineOption progress("progress",
                                    "Show progress on standard error (default when it is a terminal).");
  const QCommandLineOption quiet("quiet", "Print nothing but errors.");
  const QCommandLineOption scale("scale",
                                 "Render again at these multiples of the output size, e.g. 1,2; each further "
                                 "scale is written beside the first with a suffix.",
                                 "LIST");
  const QCommandLineOption scaleSuffix(
      "scale-suffix",
      "Suffix form for scaled outputs: @2x (default), _2x or #2x; the number is "
      "replaced by the scale.",
      "SUFFIX");
  const QCommandLineOption grid("grid", "Lay the strip out in rows of this many frames.", "COLUMNS");
  const QCommandLineOption listStyles("list-styles", "List each design's styles and render nothing.");
  const QCommandLineOption listDependencies(
      "list-dependencies",
      "Print the files that rendering the designs reads (each design, the pictures it names, the "
      "textures it uses), one absolute path a line, and render nothing.");
  for (const QCommandLineOption* o :
       {&output,     &type,     &frames,      &style, &allStyles,  &oversampling,    &size,
        &horizontal, &vertical, &save,        &json,  &threads,    &kernels,         &progress,
        &quiet,      &scale,    &scaleSuffix, &grid,  &listStyles, &listDependencies})
    parser.addOption(*o);

  auto fail = [&](const QString& text) {
    if (message) *message = text;
    return ParseOutcome::kUsageError;
  };
  if (!parser.parse(arguments)) return fail(parser.errorText());
  if (parser.isSet(help)) {
    std::fputs(parser.helpText().toUtf8().constData(), stdout);
    return ParseOutcome::kDone;
  }
  if (parser.isSet(version)) {
    std::printf("pivarel-render %s\n", PIVAREL_VERSION);
    return ParseOutcome::kDone;
  }

  RenderOptions o;
  o.designs = parser.positionalArguments();
  if (o.designs.isEmpty()) return fail(QStringLiteral("no design given"));
  o.output = parser.value(output);
  if (parser.isSet(type)) {
    const QString t = parser.value(type);
    if (t == u"strip")
      o.imageType = 0;
    else if (t == u"frames")
      o.imageType = 1;
    else if (t == u"anim")
      o.imageType = 2;
    else
      return fail(QStringLiteral("--type must be strip, frames or anim, not '%1'").arg(t));
  }
  int v = 0;
  if (parser.isSet(frames)) {
    if (!ParseInt(parser.value(frames), 1, kMaxFrames, &v))
      return fail(QStringLiteral("--frames must be a number from 1 to %1").arg(kMaxFrames));
    o.frames = v;
  }
  if (parser.isSet(style)) {
    if (!ParseInt(parser.value(style), 1, 32, &v))
      return fail(QStringLiteral("--style must be a number from 1 to 32"));
    o.style = v;
  }
  o.allStyles = parser.isSet(allStyles);
  if (o.style && o.allStyles) return fail(QStringLiteral("--style and --all-styles exclude each other"));
  if (parser.isSet(oversampling)) {
    if (!ParseInt(parser.value(oversampling), 0, 2, &v))
      return fail(QStringLiteral("--oversampling must be 0, 1 or 2"));
    o.oversampling = v;
  }
  if (parser.isSet(size)) {
    const auto m =
        QRegularExpression(QStringLiteral("^(\\d+)[xX](\\d+)$")).match(parser.value(size).trimmed());
    int w = 0, h = 0;
    if (!m.hasMatch() || !ParseInt(m.captured(1), 1, kMaxFrameSide, &w) ||
        !ParseInt(m.captured(2), 1, kMaxFrameSide, &h))
      return fail(QStringLiteral("--size must be WIDTHxHEIGHT, each from 1 to %1").arg(kMaxFrameSide));
    o.width = w;
    o.height = h;
  }
  if (parser.isSet(horizontal) && parser.isSet(vertical))
    return fail(QStringLiteral("--horizontal and --vertical exclude each other"));
  if (parser.isSet(horizontal)) o.horizontal = true;
  if (parser.isSet(vertical)) o.horizontal = false;
  o.savePath = parser.value(save);
  o.jsonPath = parser.value(json);
  if (parser.isSet(threads) && !ParseInt(parser.value(threads), 1, kMaxThreads, &o.threads))
    return fail(QStringLiteral("--threads must be a number from 1 to %1").arg(kMaxThreads));
  if (parser.isSet(kernels)) {
    const QString k = parser.value(kernels);
    if (k != QLatin1String("fast") && k != QLatin1String("reference"))
      return fail(QStringLiteral("--kernels must be fast or reference"));
    o.referenceKernels = k == QLatin1String("reference");
  }
  if (parser.isSet(progress)) o.progress = true;
  o.quiet = parser.isSet(quiet);
  if (o.quiet) o.progress = false;
  if (parser.isSet(scale)) {
    o.scales.clear();
    for (const QString& part : parser.value(scale).split(u',')) {
      if (!ParseInt(part, 1, kMaxScale, &v))
        return fail(
            QStringLiteral("--scale takes a list of whole numbers from 1 to %1, e.g. 1,2").arg(kMaxScale));
      if (!o.scales.empty() && std::find(o.scales.begin(), o.scales.end(), v) != o.scales.end())
        return fail(QStringLiteral("--scale lists %1 twice").arg(v));
      o.scales.push_back(v);
    }
  }
  if (parser.isSet(scaleSuffix)) {
    o.scaleSuffix = parser.value(scaleSuffix);
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9@#_+-]{1,32}$"));
    if (!safe.match(o.scaleSuffix).hasMatch())
      return fail(QStringLiteral("--scale-suffix must be a short name part such as @2x, _2x or #2x"));
  }
  if (parser.isSet(grid)) {
    if (!ParseInt(parser.value(grid), 1, kMaxFrames, &o.gridColumns))
      return fail(QStringLiteral("--grid must be a number of columns from 1 to %1").arg(kMaxFrames));
  }
  o.listStyles = parser.isSet(listStyles);
  o.listDependencies = parser.isSet(listDependencies);
  options = std::move(o);
  return ParseOutcome::kRun;
}

}  // namespace cli
