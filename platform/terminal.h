#pragma once
// Whether a standard stream is a terminal (progress is redrawn in place there).
namespace platform {

bool StandardErrorIsTerminal();

}  // namespace platform
