#pragma once
// Axiswap: turns a horizontal slider design into a vertical one and back. It exchanges
// the output width and height and, in every layer, the horizontal and vertical variants
// of the primitive, the positions, the rotation centre, the X and Y zooms of layers
// zoomed separately in X and Y, and the mask direction, and negates the aspect. Run twice it gives the design back, to the two decimals of the
// editor's replies.
//
// RunAxiswap is the whole program over a control client and a UI: the real program
// shows Qt Widgets message boxes (axiswap_widgets.h), tests answer from a script.
#include <string>
#include <string_view>

namespace client {
class ControlClient;
}

namespace axiswap {

inline constexpr char kCaption[] = "Axiswap";
inline constexpr char kFinished[] = "Finished";
// The confirmation box's text, line breaks as shown.
inline constexpr char kConfirmText[] =
    "Axiswap: Horizontal/Vertical exchange for Sliders.\n\n"
    "Axiswap will try convert horizontal slider <=> vertical slider\n"
    " BY///\n"
    "  OutputSizeX / OutputSizeY exchange\n"
    "  Primitive H-Lines/V-Lines change\n"
    "  Primitive Aspect change\n"
    "  OffsetX/Y exchange\n"
    "  RotCenterX/Y exchange\n"
    "  MaskType Horizontal/Vertical change\n\n"
    "May not work properly if you use...\n"
    " * non-square image primitives\n"
    " * triangle / line primitives\n"
    " * angles / mask rotations effects\n"
    "But probably help you if need Horizontal/Vertical Sliders\n";

class Ui {
 public:
  virtual ~Ui() = default;
  // A box captioned "Axiswap" with OK and Cancel; true for OK.
  virtual bool Confirm(const std::string& text) = 0;
  // A message box captioned "Axiswap" with an OK button; problem chooses its icon.
  virtual void ShowMessage(const std::string& text, bool problem) = 0;
};

// Runs Axiswap against the editor named by handleArgument (the last command-line
// argument). Returns the exit code: 0 when it finished or was cancelled, 1 when the
// editor could not be reached (a message box says so and nothing more is sent).
int RunAxiswap(std::string_view handleArgument, client::ControlClient& client, Ui& ui);

}  // namespace axiswap
