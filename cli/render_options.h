#pragma once
// The command line of pivarel-render, parsed into plain values. Every option means the
// same whatever its position; values are checked here, so a run starts only with sane
// numbers.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace cli {

struct RenderOptions {
  QStringList designs;
  QString output;                // -o/--output; empty = beside each design, ".png"
  std::optional<int> imageType;  // --type: 0 strip, 1 frames, 2 animation
  std::optional<int> frames;
  std::optional<int> style;  // 1-based
  bool allStyles = false;
  std::optional<int> oversampling;
  std::optional<int> width, height;
  std::optional<bool> horizontal;
  QString savePath;
  QString jsonPath;
  int threads = 0;                // 0 = as many as the machine has
  bool referenceKernels = false;  // --kernels reference: the plain loops (same pixels)
  std::optional<bool> progress;   // unset: on when standard error is a terminal
  bool quiet = false;
  std::vector<int> scales = {1};
  QString scaleSuffix = QStringLiteral("@2x");
  int gridColumns = 0;
  bool listStyles = false;
  bool listDependencies = false;
};

enum class ParseOutcome { kRun, kDone, kUsageError };

// Parses arguments (program name first). kDone: --help or --version was printed.
// kUsageError: *message says what was wrong.
ParseOutcome ParseRenderOptions(const QStringList& arguments, RenderOptions& options, QString* message);

// Limits of the numeric options.
inline constexpr int kMaxFrames = 10000;
inline constexpr int kMaxFrameSide = 32768;
inline constexpr int kMaxScale = 8;
inline constexpr int kMaxThreads = 256;

}  // namespace cli
