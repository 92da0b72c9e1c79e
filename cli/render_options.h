#pragma once
// The command line of pivarel-render, parsed into plain values. Every option means the
// same whatever its position; values are checked here, and so are options that cannot
// go together, so a run starts only with sane numbers and nothing it would ignore.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace cli {

enum class JsonFormat { kPivarel, kAseprite };

// Frames of the design's sequence, 0-based, both included.
struct FrameRange {
  int first = 0;
  int last = 0;
};

struct RenderOptions {
  QStringList designs;
  QStringList templates;  // --template: names of templates rendered after the designs
  QString output;                // -o/--output; empty = beside each design, ".png"
  std::optional<int> imageType;  // --type: 0 strip, 1 frames, 2 animation
  std::optional<int> frames;
  std::optional<int> style;  // 1-based
  bool allStyles = false;
  std::optional<int> oversampling;
  std::optional<int> width, height;
  std::optional<bool> horizontal;
  QString savePath;
  QString jsonPath;  // "-": standard output
  JsonFormat jsonFormat = JsonFormat::kPivarel;
  int threads = 0;                // 0 = as many as the machine has
  bool referenceKernels = false;  // --kernels reference: the plain loops (same pixels)
  std::optional<bool> progress;   // unset: on when standard error is a terminal
  bool quiet = false;
  bool yes = false;  // answer questions OK
  std::vector<int> scales = {1};
  QString scaleSuffix = QStringLiteral("@2x");
  int gridColumns = 0;  // 0: the design's alignment
  bool gridAuto = false;
  std::optional<int> maxSide;  // --max-side; --grid auto alone uses kDefaultMaxSide
  QString namePattern;         // --name
  std::optional<int> jpegQuality;  // --quality, for JPEG outputs
  // Overrides of the design's own settings.
  std::optional<int> delayMs;
  std::optional<int> loops;
  std::optional<bool> bidirectional;
  std::optional<uint32_t> background;  // 0xRRGGBB
  bool transparentBackground = false;  // --background none
  std::optional<FrameRange> frameRange;
  bool listStyles = false;
  bool listDependencies = false;
  bool listOutputs = false;  // plan and check the run, print what it would write, write nothing
  bool listTemplates = false;

  // Whether images are rendered: not for --save alone.
  bool RendersImages() const { return savePath.isEmpty() || !output.isEmpty(); }
  int MaxSide() const;
};

enum class ParseOutcome { kRun, kDone, kUsageError };

// Parses arguments (program name first). kDone: *text is what --help, --help-all or
// --version print. kUsageError: *text says what was wrong.
ParseOutcome ParseRenderOptions(const QStringList& arguments, RenderOptions& options, QString* text);

// Limits of the numeric options.
inline constexpr int kMaxFrames = 10000;
inline constexpr int kMaxFrameSide = 32768;
inline constexpr int kMaxScale = 8;
inline constexpr int kMaxThreads = 256;
inline constexpr int kMaxDelayMs = 65535;  // both containers keep 16 bits (GIF in hundredths)
inline constexpr int kMaxLoops = 65535;    // the GIF loop count is 16 bits
// Delays a GIF holds below this are shown at 100 ms by browsers.
inline constexpr int kShortestGifDelayMs = 20;
// The longest side that common graphics back ends take for one texture.
inline constexpr int kDefaultMaxSide = 16384;

}  // namespace cli
