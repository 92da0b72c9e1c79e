#pragma once
// Running pivarel-render once its options are parsed: every design is opened, the
// options applied, and its outputs rendered and written. Returns the exit code:
// 0 success, 1 a design could not be read or an output not written, 2 a usage error
// that only shows with the design at hand (a style it does not have, an output that
// would replace it, an output type that cannot hold what is asked).
#include "cli/render_options.h"

namespace cli {

int RunRender(const RenderOptions& options);

}  // namespace cli
