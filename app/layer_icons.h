#pragma once
// The small pictures of the layer list, drawn here rather than loaded: the visible and
// solo marks of a row and the icons of the five tool buttons.
#include <QIcon>
#include <QRect>

class QPainter;

namespace app {

// An eye, open when on, a faint outline when off.
void DrawVisibleMark(QPainter& p, const QRect& box, bool on, const QColor& colour);
// A badge with an "S", filled when on, a faint outline when off.
void DrawSoloMark(QPainter& p, const QRect& box, bool on, const QColor& colour);

enum class ToolIcon { kAdd, kDuplicate, kDelete, kMoveBackground, kMoveForeground };
QIcon MakeToolIcon(ToolIcon which, const QColor& colour);

}  // namespace app
