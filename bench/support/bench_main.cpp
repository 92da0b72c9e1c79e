// Shared main for the benchmark programs: a QGuiApplication on the offscreen platform
// (text rendering needs one), then Google Benchmark.
#include <benchmark/benchmark.h>
#include <QGuiApplication>

#include "render/primitives/glyph_history.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  benchmark::Initialize(&argc, argv);
  render::DrawGlyphsWithoutHistory();
  QGuiApplication app(argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
