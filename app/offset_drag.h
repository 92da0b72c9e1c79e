#pragma once
// The drag handle's arithmetic, apart from any widget: a mouse movement in view pixels
// moves a layer's offset by the same distance in percent of the frame as the strip view
// shows it (the frame of frameWidth x frameHeight output pixels drawn at zoom/8). Right
// and up are positive, as the offsets are; a plain drag moves the first and the last
// values together, Ctrl+drag only the last ones (the layer's path of motion).
#include <QPoint>

namespace app {

struct LayerOffsets {
  float fromX = 0.0f;  // LayerOffsetX1, LayerOffsetY1
  float fromY = 0.0f;
  float toX = 0.0f;  // LayerOffsetX2, LayerOffsetY2
  float toY = 0.0f;
  bool operator==(const LayerOffsets&) const = default;
};

// The offsets after a drag of `moved` view pixels (y grows downward) from `start`.
// Nothing moves for a frame or zoom that is not positive.
LayerOffsets DraggedOffsets(const LayerOffsets& start, QPoint moved, int frameWidth, int frameHeight,
                            int zoom, bool toOnly);

}  // namespace app
