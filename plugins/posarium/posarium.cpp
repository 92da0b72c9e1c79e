#include "plugins/posarium/posarium.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "core/blank_code.h"
#include "plugins/client/control_client.h"
#include "plugins/client/editor_requests.h"

namespace posarium {

namespace {

using client::EditorRequests;

bool IsBlank(char c) {
  return core::IsBlankCode(static_cast<unsigned char>(c));
}

// Positions in percent of the output width, and of its height, in request order: each
// is read and written before the next.
struct Position {
  const char* key;
  bool horizontal;
};
constexpr Position kPositions[] = {
    {"OffsetX1", true},  {"OffsetY1", false},  {"OffsetX2", true},
    {"OffsetY2", false}, {"RotCenterX", true}, {"RotCenterY", false},
};
constexpr const char* kRadiusBounds[] = {"MaskStart1", "MaskStop1", "MaskStart2", "MaskStop2"};

void AdaptLayer(EditorRequests& editor, int layer, const Resize& r) {
  const float zoom1 = editor.GetNumber(layer, "Zoom1");
  const float zoom2 = editor.GetNumber(layer, "Zoom2");
  const float aspect = editor.GetNumber(layer, "Aspect");

  // The size the layer fills before the change: the aspect narrows one side.
  float w = r.oldWidth;
  float h = r.oldHeight;
  if (aspect >= 0.0f) {
    w = w * (100.0f - aspect) / 100.0f;
  } else {
    h = h * (100.0f + aspect) / 100.0f;
  }
  const float rx = w / r.newWidth;
  const float ry = h / r.newHeight;
  const float m = ry < rx ? rx : ry;
  editor.SetNumber(layer, "Zoom1", m * zoom1);
  editor.SetNumber(layer, "Zoom2", m * zoom2);
  editor.SetNumber(layer, "Aspect", ry <= rx ? (1.0f - ry / rx) * -100.0f : (1.0f - rx / ry) * 100.0f);

  for (const Position& p : kPositions) {
    const float v = editor.GetNumber(layer, p.key);
    const float moved = p.horizontal ? r.oldWidth * v / r.newWidth + r.shiftX * 100.0f / r.newWidth
                                     : r.oldHeight * v / r.newHeight + r.shiftY * 100.0f / r.newHeight;
    editor.SetNumber(layer, p.key, moved);
  }

  // A radius mask is measured in percent of half the smaller side.
  if (editor.GetName(layer, "MaskType") == "Radius") {
    const float oldSide = std::min(r.oldWidth, r.oldHeight);
    const float newSide = std::min(r.newWidth, r.newHeight);
    for (const char* key : kRadiusBounds)
      editor.SetNumber(layer, key, editor.GetNumber(layer, key) * oldSide / newSide);
  }
}

}  // namespace

int ReadDialogInt(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return 0;
  int value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return 0;
  return value;
}

Resize ResizeFromFields(float oldWidth, float oldHeight, const DialogFields& fields) {
  Resize r;
  r.oldWidth = oldWidth;
  r.oldHeight = oldHeight;
  r.newWidth = static_cast<float>(std::clamp(ReadDialogInt(fields.width), kMinSide, kMaxSide));
  r.newHeight = static_cast<float>(std::clamp(ReadDialogInt(fields.height), kMinSide, kMaxSide));
  r.shiftX = static_cast<float>(ReadDialogInt(fields.shiftX));
  r.shiftY = static_cast<float>(ReadDialogInt(fields.shiftY));
  return r;
}

int RunPosarium(std::string_view handleArgument, client::ControlClient& client, Ui& ui) {
  try {
    client::ConnectToEditor(handleArgument, client);
    EditorRequests editor(client);
    const float oldWidth = editor.GetNumber(0, "OutputSizeX");
    const float oldHeight = editor.GetNumber(0, "OutputSizeY");
    const DialogFields initial{std::to_string(client::TruncateToInt(oldWidth)),
                               std::to_string(client::TruncateToInt(oldHeight)), "0", "0"};
    const std::optional<DialogFields> answer = ui.AskLayout(initial);
    if (!answer) {
      editor.Exit();
      return 0;
    }
    const Resize r = ResizeFromFields(oldWidth, oldHeight, *answer);
    editor.SetNumber(0, "OutputSizeX", r.newWidth);
    editor.SetNumber(0, "OutputSizeY", r.newHeight);
    const int layers = client::TruncateToInt(editor.GetNumber(0, "Layers"));
    for (int i = 1; i <= layers; ++i) AdaptLayer(editor, i, r);
    editor.Exit();
  } catch (const client::EditorLost& lost) {
    ui.ShowMessage(client::UnreachableMessage(lost.what()), true);
    return 1;
  }
  ui.ShowMessage(kFinished, false);
  return 0;
}

}  // namespace posarium
