// Writes the benchmark designs into the folder given on the command line:
//   dial.pvrl   - 128 x 128 output, oversampling 2, 128 frames, six layers: an embossed
//                 face with an inside shadow and an edge highlight, a ring, tick marks, a
//                 metal cap, a rotating pointer with a soft drop shadow and a text label;
//   heavy_dial.pvrl - the dial with a pointer lit and shadowed under a shadowed metal cap;
//   small_object_128.pvrl, small_object_512.pvrl - that capped pointer, 32 pixels of output,
//                 alone on a 128 x 128 and on a 512 x 512 frame (64 frames);
//   slider.pvrl - 200 x 40 output, 101 frames: a track, marks and a moving thumb with a
//                 drop shadow.
// The dial in preview mode (5 frames) is also the design of the edit benchmark.
#include "bench/designs/bench_designs.h"
#include "examples/design_kit.h"

int main(int argc, char** argv) {
  return designkit::WriteDesigns("make_bench_designs", argc, argv,
                                 {{"dial.pvrl", bench::BuildDial},
                                  {"heavy_dial.pvrl", bench::BuildHeavyDial},
                                  {"small_object_128.pvrl", [](core::Document& d) { bench::BuildSmallObject(d, 128); }},
                                  {"small_object_512.pvrl", [](core::Document& d) { bench::BuildSmallObject(d, 512); }},
                                  {"slider.pvrl", bench::BuildSlider}});
}
