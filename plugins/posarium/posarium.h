#pragma once
// Posarium: changes the output size of the open design and adapts every layer so that
// the picture keeps its look. Zooms are rescaled by the larger of the two size ratios,
// the aspect is recomputed, positions in percent of the output size are converted to the
// new size and shifted by a pixel offset, and "Radius" mask bounds are rescaled.
//
// RunPosarium is the whole program over a control client and a UI: the real program
// shows Qt Widgets dialogs (posarium_widgets.h), tests answer from a script.
#include <optional>
#include <string>
#include <string_view>

namespace client {
class ControlClient;
}

namespace posarium {

inline constexpr char kCaption[] = "Posarium";
inline constexpr char kFinished[] = "Finished";

// The four edits of the dialog, as text: the bitmap size and the offset in pixels.
struct DialogFields {
  std::string width;
  std::string height;
  std::string shiftX;
  std::string shiftY;
  bool operator==(const DialogFields&) const = default;
};

class Ui {
 public:
  virtual ~Ui() = default;
  // Shows the dialog with these contents. Nothing when it ends with Cancel, Escape or
  // the close box.
  virtual std::optional<DialogFields> AskLayout(const DialogFields& initial) = 0;
  // A message box captioned "Posarium" with an OK button; problem chooses its icon.
  virtual void ShowMessage(const std::string& text, bool problem) = 0;
};

// The sizes and the shift in pixels, as the layer arithmetic uses them (32-bit floats).
struct Resize {
  float oldWidth = 0;
  float oldHeight = 0;
  float newWidth = 1;
  float newHeight = 1;
  float shiftX = 0;
  float shiftY = 0;
};

// The editor keeps output sides within 1..1000 pixels; the new size is taken within the
// same range so that the layers are adapted to the size the editor stores.
inline constexpr int kMinSide = 1;
inline constexpr int kMaxSide = 1000;

// An edit's text read as a signed integer: blanks around an optional sign and decimal
// digits. Any other text, or a number beyond the int range, reads as 0.
int ReadDialogInt(std::string_view text);

// The dialog's answer against the old size: sizes within kMinSide..kMaxSide.
Resize ResizeFromFields(float oldWidth, float oldHeight, const DialogFields& fields);

// Runs Posarium against the editor named by handleArgument (the last command-line
// argument). Returns the exit code: 0 when it finished or was cancelled, 1 when the
// editor could not be reached (a message box says so and nothing more is sent).
int RunPosarium(std::string_view handleArgument, client::ControlClient& client, Ui& ui);

}  // namespace posarium
