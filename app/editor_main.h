#pragma once
// The editor's program: start-up (C locale for numbers, the command line, the language,
// the folders, the settings and language files, the texture and font lists), the main
// window placed from the settings and kept on screen, the offer of recovery copies, the
// event loop, and at exit the clean-up of the working folders by the last editor that
// runs. SIGTERM, SIGINT and SIGHUP end it with 0 after writing the recovery copy.
namespace app {

// Returns the program's exit code; not 0 when the window could not be created.
int RunEditor(int argc, char** argv);

}  // namespace app
