#pragma once
// Whether the display shows per-pixel alpha of top-level windows: on X11 a compositing
// manager owns the selection _NET_WM_CM_S<screen>. Without one (and on platforms the
// check does not know, such as offscreen) the answer is false, and translucent windows
// are filled with a colour instead.
namespace app {

bool CompositingManagerRunning();

}  // namespace app
