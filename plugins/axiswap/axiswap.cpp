#include "plugins/axiswap/axiswap.h"

#include "plugins/client/control_client.h"
#include "plugins/client/editor_requests.h"

namespace axiswap {

namespace {

using client::EditorRequests;

// The keys whose values are exchanged, in request order.
struct Pair {
  const char* x;
  const char* y;
};
constexpr Pair kPairs[] = {
    {"OffsetX1", "OffsetY1"},
    {"OffsetX2", "OffsetY2"},
    {"OffsetXAnim", "OffsetYAnim"},
    {"RotCenterX", "RotCenterY"},
};
// A layer whose zoom is separate in X and Y (a slider's track or thumb) keeps its shape
// only when the two zooms are exchanged with the positions; "Zoom" is the X zoom then.
constexpr Pair kSeparateZoomPairs[] = {
    {"Zoom1", "ZoomY1"},
    {"Zoom2", "ZoomY2"},
};

void ExchangeValues(EditorRequests& editor, int layer, const Pair& p) {
  const float c = editor.GetNumber(layer, p.x);
  editor.SetNumber(layer, p.x, editor.GetNumber(layer, p.y));
  editor.SetNumber(layer, p.y, c);
}

// Writes the other name of a horizontal/vertical pair; any other name is left alone.
void ExchangeName(EditorRequests& editor, int layer, const char* key, const char* a, const char* b) {
  const std::string name = editor.GetName(layer, key);
  if (name == a) {
    editor.SetName(layer, key, b);
  } else if (name == b) {
    editor.SetName(layer, key, a);
  }
}

void ExchangeLayer(EditorRequests& editor, int layer) {
  ExchangeName(editor, layer, "Primitive", "H-Lines", "V-Lines");
  editor.SetNumber(layer, "Aspect", -editor.GetNumber(layer, "Aspect"));
  for (const Pair& p : kPairs) ExchangeValues(editor, layer, p);
  if (editor.GetNumber(layer, "ZoomXYSepa") != 0.0f)
    for (const Pair& p : kSeparateZoomPairs) ExchangeValues(editor, layer, p);
  ExchangeName(editor, layer, "MaskType", "Horizontal", "Vertical");
}

}  // namespace

int RunAxiswap(std::string_view handleArgument, client::ControlClient& client, Ui& ui) {
  try {
    client::ConnectToEditor(handleArgument, client);
    EditorRequests editor(client);
    if (!ui.Confirm(kConfirmText)) {
      editor.Exit();
      return 0;
    }
    const float layers = editor.GetNumber(0, "Layers");
    const float w = editor.GetNumber(0, "OutputSizeX");
    editor.SetNumber(0, "OutputSizeX", editor.GetNumber(0, "OutputSizeY"));
    editor.SetNumber(0, "OutputSizeY", w);
    const int n = client::TruncateToInt(layers);
    for (int i = 1; i <= n; ++i) ExchangeLayer(editor, i);
    editor.Exit();
  } catch (const client::EditorLost& lost) {
    ui.ShowMessage(client::UnreachableMessage(lost.what()), true);
    return 1;
  }
  ui.ShowMessage(kFinished, false);
  return 0;
}

}  // namespace axiswap
