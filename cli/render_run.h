#pragma once
// Running pivarel-render once its options are parsed. Every design is opened and every
// output planned first; then all files of the run are checked together (none written
// twice, none over a design, every folder there); only then is anything rendered and
// written. Returns the exit code: 0 success; 1 a design could not be read, a question
// was answered Cancel, or an output could not be written; 2 a usage error that only
// shows with the designs at hand. Everything the run prints goes through `console`.
#include "cli/console.h"
#include "cli/render_options.h"

namespace cli {

int RunRender(const RenderOptions& options, Console& console);

}  // namespace cli
