#pragma once
// Where a layer's layout handles lie in a frame, and what dragging one of them does to the
// layer's values, apart from any widget. The handles follow the layout transform of the
// effect chain: the source is zoomed about its centre (counter-rotated with KeepDir), moved
// by the offset (percent of the source, right and up positive), rotated clockwise by the
// angle about the rotation centre (percent of the source from its centre, right and up
// positive) and placed in the frame (stretched to it where the fit flag holds, else
// centred). Points are in view pixels: the frame's top-left corner drawn at `origin`,
// `scale` view pixels per output pixel.
//
// A pose is one end of the layer's animation: the From values (every first value) or the
// To values (the last value of each animated group, the first of the others). A drag of
// the From pose edits first values; of the To pose last values, turning their animation
// on. The offset handle moves the first and the last values together in the From pose,
// as the Layout panel's drag handle does.
#include <QPointF>
#include <QString>
#include <array>
#include <vector>

#include "core/param_access.h"

namespace core {
class Document;
struct Layer;
}  // namespace core

namespace app {

enum class Handle {
  kNone,
  kOffset,  // the layer's centre
  kPivot,   // the rotation centre
  kAngle,   // on a ray from the pivot in the angle's direction
  kZoomLeft,
  kZoomRight,
  kZoomTop,
  kZoomBottom,
  kZoomTopLeft,
  kZoomTopRight,
  kZoomBottomLeft,
  kZoomBottomRight,
};

enum class PoseEnd { kFrom, kTo };

// The layout values of one end and the sizes they act on.
struct LayoutPose {
  double sourceWidth = 0;  // the source in output pixels
  double sourceHeight = 0;
  double frameWidth = 0;  // the frame in output pixels
  double frameHeight = 0;
  bool fit = true;  // the source stretched to the frame (else centred in it)
  bool keepDir = false;
  bool separate = false;  // ZoomXYSepa
  float zoomX = 100;
  float zoomY = 100;
  float offsetX = 0;
  float offsetY = 0;
  float pivotX = 0;
  float pivotY = 0;
  float angle = 0;  // degrees, clockwise
  // The last offsets as stored, which a From drag of the offset moves along.
  float lastOffsetX = 0;
  float lastOffsetY = 0;
};

// The pose of layer `layer` of `doc` at one end. The sizes come from the current style's
// output size and oversampling; an Image layer's source is one picture frame.
LayoutPose PoseOf(const core::Document& doc, const core::Layer& layer, PoseEnd end);

// How the frame is drawn in the view.
struct ViewPlacement {
  QPointF origin;    // the frame's top-left corner
  double scale = 1;  // view pixels per output pixel
};

// A handle's place in the view.
QPointF HandlePoint(const LayoutPose& pose, const ViewPlacement& view, Handle handle);
// The corners of the layer's box (its source rectangle after the layout), clockwise from
// the top-left.
std::array<QPointF, 4> LayerBox(const LayoutPose& pose, const ViewPlacement& view);

// The handle within `reach` view pixels of `point` (the nearest), else kOffset on the
// layer's box or near its centre (the layer is moved by dragging it), else kNone. Zoom
// handles are offered only while the box is large enough to tell them apart.
Handle HandleAt(const LayoutPose& pose, const ViewPlacement& view, QPointF point, double reach = 6);
bool ZoomHandlesShown(const LayoutPose& pose, const ViewPlacement& view, double reach = 6);

// One value a drag writes.
struct HandleEdit {
  const char* field;  // the file key ("Angle1")
  core::ConvertedValue value;
};

// A drag of one handle from the pose it was pressed on.
class HandleDrag {
 public:
  HandleDrag(const LayoutPose& pose, const ViewPlacement& view, Handle handle, PoseEnd end,
             QPointF pressedAt);

  // The pointer moved to `point`: every field the handle writes (animate switches
  // included), clamped to the fields' ranges. The angle follows the pointer's turns
  // around the pivot since the press, so it may pass a full turn.
  std::vector<HandleEdit> MoveTo(QPointF point);
  // The value the drag shows, "Angle 45.0" ("To" before it for the last values).
  QString Label() const;
  Handle Kind() const { return m_handle; }

 private:
  LayoutPose m_pose;
  ViewPlacement m_view;
  Handle m_handle;
  PoseEnd m_end;
  QPointF m_pressedAt;
  double m_lastTurn = 0;  // the pointer's direction from the pivot at the last move
  double m_turned = 0;    // degrees turned since the press
  LayoutPose m_now;       // the pose with the values of the last move
};

// The offsets after an arrow key: `dx`, `dy` units (right and up positive) added to the
// first and the last values, as a plain drag of the offset handle moves them.
std::vector<HandleEdit> NudgedOffsets(const core::Layer& layer, float dx, float dy);

}  // namespace app
