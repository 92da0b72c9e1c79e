#include "cli/render_options.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <algorithm>

#include "cli/name_pattern.h"

namespace cli {

namespace {

bool ParseInt(const QString& text, int min, int max, int* out) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  if (!ok || v < min || v > max) return false;
  *out = v;
  return true;
}

// Every option of the program. The advanced ones are hidden from --help and shown by
// --help-all.
struct Options {
  explicit Options(bool showAll);
  void AddTo(QCommandLineParser& parser) const;

  QCommandLineOption help{{"h", "help"}, "Show the everyday options."};
  QCommandLineOption helpAll{"help-all", "Show every option."};
  QCommandLineOption version{{"v", "version"}, "Show the program's version."};
  QCommandLineOption output{
      {"o", "output"},
      "Output file (default: the design's name with .png, beside it). A folder "
      "(existing, or ending in /) takes the default names. With several designs: a folder.",
      "PATH"};
  QCommandLineOption name{
      "name",
      "File name pattern of the outputs, e.g. '{name}_{frame000}{scale}.png'; the fields are "
      "{name}, {style}, {frame}, {frame000} (zero-padded, the first frame numbered too), {scale}, "
      "{frames} (the output's frame count), {width} and {height} (its frame size in pixels). -o then "
      "names the folder.",
      "PATTERN"};
  QCommandLineOption type{"type", "What to write: strip, frames (one file per frame) or anim.", "KIND"};
  QCommandLineOption frames{"frames", "Number of frames to render.", "N"};
  QCommandLineOption frameRange{"frame-range",
                                "Write only frames A to B of the design's sequence (counted from 0).", "A-B"};
  QCommandLineOption style{"style", "Style to render (1-based).", "N"};
  QCommandLineOption allStyles{"all-styles", "One output per style; the style's name or number is added."};
  QCommandLineOption oversampling{"oversampling", "Render at 1x, 2x or 4x and reduce (0, 1 or 2).", "0|1|2"};
  QCommandLineOption size{"size", "Frame size in output pixels.", "WxH"};
  QCommandLineOption horizontal{"horizontal", "Frames side by side."};
  QCommandLineOption vertical{"vertical", "Frames top to bottom."};
  QCommandLineOption grid{"grid",
                          "Lay the strip out in rows of this many frames; auto: as the design lays it out "
                          "where that fits in --max-side, else in as many columns as fit the largest scale, "
                          "the same at every scale.",
                          "COLUMNS|auto"};
  QCommandLineOption maxSide{"max-side",
                             "Longest side an image may have (16384 with --grid auto); longer outputs are "
                             "refused.",
                             "N"};
  QCommandLineOption scale{"scale",
                           "Render again at these multiples of the output size, e.g. 1,2; each further scale "
                           "is written beside the first with a suffix just before the extension.",
                           "LIST"};
  QCommandLineOption scaleSuffix{"scale-suffix",
                                 "Suffix form for scaled outputs: @2x (default), _2x or #2x; the number is "
                                 "replaced by the scale.",
                                 "SUFFIX"};
  QCommandLineOption quality{
      "quality", "JPEG quality, from 1 (smallest file) to 100 (best picture); default 90.", "1..100"};
  QCommandLineOption delay{"delay", "Milliseconds each frame is shown (the design's AnimDuration).", "MS"};
  QCommandLineOption loop{"loop", "Times an animation plays; 0 = endless (the design's AnimLoop).", "N"};
  QCommandLineOption bidir{"bidir", "Play forward then backward (the design's AnimBiDir).", "on|off"};
  QCommandLineOption background{"background",
                                "Compose every output on this colour, or keep every output transparent "
                                "(none; only for types with alpha).",
                                "RRGGBB|none"};
  QCommandLineOption json{"json", "Write a JSON description of the outputs; - writes it to standard output.",
                          "PATH"};
  QCommandLineOption jsonFormat{"json-format",
                                "pivarel (default; described in the HTML help, "
                                "share/pivarel/help/json-sidecar.html) or aseprite (the array form that "
                                "sprite-sheet loaders read; one JSON per strip).",
                                "FORMAT"};
  QCommandLineOption save{"save",
                          "Save the design (with the options above applied and fresh preview pictures) as a "
                          "document. Without -o only the document is written.",
                          "PATH"};
  QCommandLineOption yes{{"y", "yes"}, "Answer OK to questions (a batch run answers Cancel otherwise)."};
  QCommandLineOption quiet{{"q", "quiet"}, "Print nothing but errors."};
  QCommandLineOption progress{"progress", "Show progress on standard error (default when it is a terminal)."};
  QCommandLineOption listStyles{"list-styles",
                                "List each design's styles with their frame count, frame size and "
                                "orientation (as JSON with --json -) and render nothing."};
  QCommandLineOption listOutputs{
      "list-outputs",
      "Check the run as it would go and print the files it would write, one a line (with --json - the "
      "JSON it would write instead), without rendering or writing anything."};
  QCommandLineOption listDependencies{
      "list-dependencies",
      "Print the files that rendering the designs reads (each design, the pictures it names, the "
      "textures it uses), one absolute path a line, and render nothing."};
  QCommandLineOption templateName{"template",
                                  "Render the template NAME as if it were a design file; the outputs are "
                                  "named after it, in the current folder unless -o says otherwise.",
                                  "NAME"};
  QCommandLineOption listTemplates{"list-templates",
                                   "List the templates (name, category, description) and render nothing."};
  QCommandLineOption threads{"threads", "Worker threads for rendering (default: one per CPU the run may use).", "N"};
  QCommandLineOption kernels{"kernels",
                             "fast (default) or reference: the plain per-pixel loops, and every layer's "
                             "whole strip held as the editor's view renders, for checking and measuring "
                             "the fast path (the pixels are the same; it needs far more memory).",
                             "fast|reference"};
};

Options::Options(bool showAll) {
  if (!showAll)
    for (QCommandLineOption* o : {&threads, &kernels, &scaleSuffix, &helpAll})
      o->setFlags(QCommandLineOption::HiddenFromHelp);
}

void Options::AddTo(QCommandLineParser& parser) const {
  for (const QCommandLineOption* o :
       {&help,       &helpAll,    &version,     &output,           &name,         &type,          &frames,
        &frameRange, &style,      &allStyles,   &oversampling,     &size,         &horizontal,    &vertical,
        &grid,       &maxSide,    &scale,       &scaleSuffix,      &quality,      &delay,         &loop,
        &bidir,      &background, &json,        &jsonFormat,       &save,         &yes,           &quiet,
        &progress,   &listStyles, &listOutputs, &listDependencies, &templateName, &listTemplates, &threads,
        &kernels})
    parser.addOption(*o);
}

void Describe(QCommandLineParser& parser) {
  parser.setApplicationDescription(QStringLiteral(
      "Renders designs (.pvrl) to image strips, frame files or animations, as each design's own settings "
      "say.\n"
      "The output type follows the output's extension: .png, .apng, .bmp (24-bit), .bmp24, .bmp32, .tga, "
      ".jpg, .jpeg, .gif.\n"
      "Nothing is written when any output of the run would replace another one or a design.\n"
      "Exit codes: 0 success, 1 a design could not be read, a question was answered Cancel or an output "
      "not written, 2 usage error."));
  parser.addPositionalArgument(QStringLiteral("DESIGN"), QStringLiteral("Design files to render."),
                               QStringLiteral("DESIGN..."));
}

QString HelpText(bool showAll) {
  QCommandLineParser parser;
  Describe(parser);
  Options(showAll).AddTo(parser);
  QString text = parser.helpText();
  // Qt names the program as it was started (often a full path); the usage line names it.
  const qsizetype end = text.indexOf(u'\n');
  const qsizetype options = text.indexOf(QStringLiteral(" [options]"));
  if (text.startsWith(QStringLiteral("Usage: ")) && options > 0 && options < end)
    text.replace(0, options, QStringLiteral("Usage: pivarel-render"));
  text += QStringLiteral(
      "\nExamples:\n"
      "  pivarel-render dial.pvrl\n"
      "      Renders the design as it says (a strip, frames or an animation) beside it,\n"
      "      as dial.png.\n"
      "  pivarel-render --scale 1,2 --json assets/dial.json -o assets/ dial.pvrl\n"
      "      The strip and its double-size copy dial@2x.png in assets/, with the JSON\n"
      "      sidecar that GUI frameworks read.\n"
      "  pivarel-render --type frames --name '{name}_{frame000}.png' -o frames/ dial.pvrl\n"
      "      One file per frame, dial_000.png, dial_001.png, ...\n"
      "  pivarel-render --type anim --delay 40 -o dial.gif dial.pvrl\n"
      "      An animated GIF that shows each frame for 40 ms.\n"
      "  pivarel-render --list-styles --json - dial.pvrl\n"
      "      Each style's frame count, frame size and orientation, as JSON.\n");
  if (!showAll) text += QStringLiteral("\nRun with --help-all for every option.\n");
  return text;
}

}  // namespace

int RenderOptions::MaxSide() const {
  return maxSide.value_or(kDefaultMaxSide);
}

ParseOutcome ParseRenderOptions(const QStringList& arguments, RenderOptions& options, QString* text) {
  QCommandLineParser parser;
  Describe(parser);
  const Options o(false);
  o.AddTo(parser);

  auto fail = [&](const QString& why) {
    if (text) *text = why;
    return ParseOutcome::kUsageError;
  };
  auto done = [&](const QString& what) {
    if (text) *text = what;
    return ParseOutcome::kDone;
  };
  if (!parser.parse(arguments)) return fail(parser.errorText());
  if (parser.isSet(o.helpAll)) return done(HelpText(true));
  if (parser.isSet(o.help)) return done(HelpText(false));
  if (parser.isSet(o.version)) return done(QStringLiteral("pivarel-render %1\n").arg(PIVAREL_VERSION));

  RenderOptions r;
  r.designs = parser.positionalArguments();
  r.templates = parser.values(o.templateName);
  r.listTemplates = parser.isSet(o.listTemplates);
  if (r.listTemplates) {
    if (arguments.size() > 2 || !r.designs.isEmpty())
      return fail(QStringLiteral("--list-templates lists the templates and takes nothing else"));
    options = std::move(r);
    return ParseOutcome::kRun;
  }
  if (r.designs.isEmpty() && r.templates.isEmpty()) return fail(QStringLiteral("no design given"));
  r.output = parser.value(o.output);
  if (parser.isSet(o.type)) {
    const QString t = parser.value(o.type);
    if (t == u"strip")
      r.imageType = 0;
    else if (t == u"frames")
      r.imageType = 1;
    else if (t == u"anim")
      r.imageType = 2;
    else
      return fail(QStringLiteral("--type must be strip, frames or anim, not '%1'").arg(t));
  }
  int v = 0;
  if (parser.isSet(o.frames)) {
    if (!ParseInt(parser.value(o.frames), 1, kMaxFrames, &v))
      return fail(QStringLiteral("--frames must be a number from 1 to %1").arg(kMaxFrames));
    r.frames = v;
  }
  if (parser.isSet(o.frameRange)) {
    static const QRegularExpression form(QStringLiteral("^(\\d+)(?:-(\\d+))?$"));
    const auto m = form.match(parser.value(o.frameRange).trimmed());
    FrameRange range;
    if (!m.hasMatch() || !ParseInt(m.captured(1), 0, kMaxFrames - 1, &range.first) ||
        !ParseInt(m.hasCaptured(2) ? m.captured(2) : m.captured(1), 0, kMaxFrames - 1, &range.last) ||
        range.last < range.first)
      return fail(QStringLiteral("--frame-range must be A-B with 0 <= A <= B, frames counted from 0"));
    r.frameRange = range;
  }
  if (parser.isSet(o.style)) {
    if (!ParseInt(parser.value(o.style), 1, 32, &v))
      return fail(QStringLiteral("--style must be a number from 1 to 32"));
    r.style = v;
  }
  r.allStyles = parser.isSet(o.allStyles);
  if (r.style && r.allStyles) return fail(QStringLiteral("--style and --all-styles exclude each other"));
  if (parser.isSet(o.oversampling)) {
    if (!ParseInt(parser.value(o.oversampling), 0, 2, &v))
      return fail(QStringLiteral("--oversampling must be 0, 1 or 2"));
    r.oversampling = v;
  }
  if (parser.isSet(o.size)) {
    static const QRegularExpression form(QStringLiteral("^(\\d+)[xX](\\d+)$"));
    const auto m = form.match(parser.value(o.size).trimmed());
    int w = 0, h = 0;
    if (!m.hasMatch() || !ParseInt(m.captured(1), 1, kMaxFrameSide, &w) ||
        !ParseInt(m.captured(2), 1, kMaxFrameSide, &h))
      return fail(QStringLiteral("--size must be WIDTHxHEIGHT, each from 1 to %1").arg(kMaxFrameSide));
    r.width = w;
    r.height = h;
  }
  if (parser.isSet(o.horizontal) && parser.isSet(o.vertical))
    return fail(QStringLiteral("--horizontal and --vertical exclude each other"));
  if (parser.isSet(o.horizontal)) r.horizontal = true;
  if (parser.isSet(o.vertical)) r.horizontal = false;
  if (parser.isSet(o.grid)) {
    const QString g = parser.value(o.grid).trimmed();
    if (g == u"auto")
      r.gridAuto = true;
    else if (!ParseInt(g, 1, kMaxFrames, &r.gridColumns))
      return fail(QStringLiteral("--grid must be auto or a number of columns from 1 to %1").arg(kMaxFrames));
    if (r.horizontal)
      return fail(QStringLiteral("--grid lays the frames out in rows; --%1 asks for one %2")
                      .arg(*r.horizontal ? QStringLiteral("horizontal") : QStringLiteral("vertical"),
                           *r.horizontal ? QStringLiteral("row") : QStringLiteral("column")));
  }
  if (parser.isSet(o.maxSide)) {
    if (!ParseInt(parser.value(o.maxSide), 1, 1 << 30, &v))
      return fail(QStringLiteral("--max-side must be a number of pixels from 1"));
    r.maxSide = v;
  }
  if (parser.isSet(o.scale)) {
    r.scales.clear();
    for (const QString& part : parser.value(o.scale).split(u',')) {
      if (!ParseInt(part, 1, kMaxScale, &v))
        return fail(
            QStringLiteral("--scale takes a list of whole numbers from 1 to %1, e.g. 1,2").arg(kMaxScale));
      if (std::find(r.scales.begin(), r.scales.end(), v) != r.scales.end())
        return fail(QStringLiteral("--scale lists %1 twice").arg(v));
      r.scales.push_back(v);
    }
  }
  if (parser.isSet(o.scaleSuffix)) {
    r.scaleSuffix = parser.value(o.scaleSuffix);
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9@#_+-]{1,32}$"));
    if (!safe.match(r.scaleSuffix).hasMatch())
      return fail(QStringLiteral("--scale-suffix must be a short name part such as @2x, _2x or #2x"));
  }
  if (parser.isSet(o.scaleSuffix) &&
      std::none_of(r.scales.begin(), r.scales.end(), [](int k) { return k != 1; }))
    return fail(QStringLiteral("--scale-suffix names the files of further scales; add them with --scale"));
  if (parser.isSet(o.name)) {
    r.namePattern = parser.value(o.name);
    QString why;
    const std::optional<NamePattern> pattern = NamePattern::Parse(r.namePattern, &why);
    if (!pattern) return fail(why);
    if (r.scales.size() > 1 && !pattern->UsesScale() && !pattern->UsesFrameSize())
      return fail(QStringLiteral("--name needs {scale}, {width} or {height} to tell the scales apart"));
  }
  if (parser.isSet(o.quality)) {
    if (!ParseInt(parser.value(o.quality), 1, 100, &v))
      return fail(QStringLiteral("--quality must be a number from 1 to 100"));
    r.jpegQuality = v;
  }
  if (parser.isSet(o.delay)) {
    if (!ParseInt(parser.value(o.delay), 0, kMaxDelayMs, &v))
      return fail(QStringLiteral("--delay must be a number of milliseconds from 0 to %1").arg(kMaxDelayMs));
    r.delayMs = v;
  }
  if (parser.isSet(o.loop)) {
    if (!ParseInt(parser.value(o.loop), 0, kMaxLoops, &v))
      return fail(QStringLiteral("--loop must be a number from 0 (endless) to %1").arg(kMaxLoops));
    r.loops = v;
  }
  if (parser.isSet(o.bidir)) {
    const QString b = parser.value(o.bidir).trimmed();
    if (b != u"on" && b != u"off") return fail(QStringLiteral("--bidir must be on or off"));
    r.bidirectional = b == u"on";
  }
  if (parser.isSet(o.background)) {
    QString b = parser.value(o.background).trimmed();
    if (b == u"none") {
      r.transparentBackground = true;
    } else {
      if (b.startsWith(u'#')) b.remove(0, 1);
      bool ok = false;
      const uint32_t rgb = b.toUInt(&ok, 16);
      static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{6}$"));
      if (!ok || !hex.match(b).hasMatch())
        return fail(QStringLiteral("--background must be a colour RRGGBB (hexadecimal) or none"));
      r.background = rgb;
    }
  }
  r.savePath = parser.value(o.save);
  r.jsonPath = parser.value(o.json);
  if (parser.isSet(o.jsonFormat)) {
    const QString f = parser.value(o.jsonFormat).trimmed();
    if (f == u"pivarel")
      r.jsonFormat = JsonFormat::kPivarel;
    else if (f == u"aseprite")
      r.jsonFormat = JsonFormat::kAseprite;
    else
      return fail(QStringLiteral("--json-format must be pivarel or aseprite"));
    if (r.jsonPath.isEmpty()) return fail(QStringLiteral("--json-format needs --json"));
  }
  if (parser.isSet(o.threads) && !ParseInt(parser.value(o.threads), 1, kMaxThreads, &r.threads))
    return fail(QStringLiteral("--threads must be a number from 1 to %1").arg(kMaxThreads));
  if (parser.isSet(o.kernels)) {
    const QString k = parser.value(o.kernels);
    if (k != QLatin1String("fast") && k != QLatin1String("reference"))
      return fail(QStringLiteral("--kernels must be fast or reference"));
    r.referenceKernels = k == QLatin1String("reference");
  }
  r.yes = parser.isSet(o.yes);
  r.quiet = parser.isSet(o.quiet);
  if (parser.isSet(o.progress)) {
    if (r.quiet) return fail(QStringLiteral("--quiet and --progress exclude each other"));
    r.progress = true;
  }
  if (r.quiet) r.progress = false;
  r.listStyles = parser.isSet(o.listStyles);
  r.listDependencies = parser.isSet(o.listDependencies);
  r.listOutputs = parser.isSet(o.listOutputs);
  if (int(r.listStyles) + int(r.listDependencies) + int(r.listOutputs) > 1)
    return fail(QStringLiteral("--list-styles, --list-dependencies and --list-outputs exclude each other"));

  // Options that the run would not use are refused rather than ignored.
  auto setAmong = [&](std::initializer_list<const QCommandLineOption*> list) {
    for (const QCommandLineOption* option : list)
      if (parser.isSet(*option)) return QStringLiteral("--") + option->names().constLast();
    return QString();
  };
  if (r.listStyles || r.listDependencies) {
    const QString listing = r.listStyles ? QStringLiteral("--list-styles") : QStringLiteral("--list-dependencies");
    const QString other =
        setAmong({&o.output,    &o.name,         &o.type,        &o.frames,     &o.frameRange, &o.style,
                  &o.allStyles, &o.oversampling, &o.size,        &o.horizontal, &o.vertical,   &o.grid,
                  &o.maxSide,   &o.scale,        &o.scaleSuffix, &o.quality,    &o.delay,      &o.loop,
                  &o.bidir,     &o.background,   &o.jsonFormat,  &o.save,       &o.progress,   &o.kernels});
    if (!other.isEmpty())
      return fail(
          QStringLiteral("%1 renders and writes nothing, so %2 would do nothing").arg(listing, other));
    if (r.listDependencies && !r.jsonPath.isEmpty())
      return fail(
          QStringLiteral("--list-dependencies renders and writes nothing, so --json would do nothing"));
    if (r.listStyles && !r.jsonPath.isEmpty() && r.jsonPath != u"-")
      return fail(QStringLiteral("--list-styles prints its list as JSON to standard output: give --json -"));
  }
  if (r.listOutputs && parser.isSet(o.progress))
    return fail(QStringLiteral("--list-outputs renders nothing, so --progress would do nothing"));
  if (!r.RendersImages()) {
    const QString other =
        setAmong({&o.name, &o.frameRange, &o.grid, &o.maxSide, &o.scale, &o.scaleSuffix, &o.json});
    if (!other.isEmpty())
      return fail(
          QStringLiteral("--save without -o writes only the design, so %1 would do nothing; add -o to "
                         "render images too")
              .arg(other));
  }
  if ((r.gridColumns > 0 || r.gridAuto) && r.imageType && *r.imageType != 0)
    return fail(QStringLiteral("--grid lays out a strip; --type %1 writes no strip")
                    .arg(*r.imageType == 1 ? QStringLiteral("frames") : QStringLiteral("anim")));
  if (r.jsonFormat == JsonFormat::kAseprite && r.imageType && *r.imageType != 0)
    return fail(QStringLiteral("--json-format aseprite describes sprite sheets (--type strip)"));
  const bool animationSettings = r.delayMs || r.loops || r.bidirectional;
  if (animationSettings && r.imageType && *r.imageType != 2 && r.jsonPath.isEmpty() && r.savePath.isEmpty())
    return fail(
        QStringLiteral("--delay, --loop and --bidir change animations (--type anim), the JSON "
                       "sidecar (--json) and saved designs (--save); this run has none of them"));
  if (r.jsonPath == u"-" && r.designs.size() + r.templates.size() > 1 && !r.listStyles)
    return fail(QStringLiteral("--json - describes one design; with several give --json a folder"));
  options = std::move(r);
  return ParseOutcome::kRun;
}

}  // namespace cli
