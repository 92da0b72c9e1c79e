#pragma once
// Layers whose frames repeat in the ways a frame reuse must tell apart: a frame mask,
// steps shared by several frames, unfolded steps, a text that changes per frame, texts
// that repeat in frames apart or stay while their layer moves, a strong reduction and a
// zoom that reaches 0 (which stops the frame). Appended to the document in that order.
#include <QString>

#include "core/document.h"
#include "core/primitive_table.h"

namespace render {

struct RepeatingFrameLayers {
  core::Layer* masked;
  core::Layer* stepped;
  core::Layer* unfolded;
  core::Layer* text;
  core::Layer* repeating;
  core::Layer* label;
  core::Layer* reduced;
  core::Layer* vanishing;
};

inline RepeatingFrameLayers AppendRepeatingFrameLayers(core::Document& doc) {
  RepeatingFrameLayers l{};
  l.masked = doc.AppendLayer();
  l.masked->Primitive = core::kPrimCircleFill;
  l.masked->UseFMask = 1;
  l.masked->FMaskStart = 20.0f;
  l.masked->FMaskStop = 70.0f;
  l.masked->ShadowDensity = {60, 60, 0, 0};
  l.masked->ShadowDiffuse = {40, 40, 0, 0};

  l.stepped = doc.AppendLayer();
  l.stepped->Primitive = core::kPrimRectFill;
  l.stepped->AnimStep = 3;
  l.stepped->Zoom = {40.0f, 40.0f, 0, 0};
  l.stepped->LayerOffsetX = {-30.0f, 30.0f, 1, 0};
  l.stepped->HilightOffset = {10, 10, 0, 0};
  l.stepped->HilightDensity = {90, 90, 0, 0};

  l.unfolded = doc.AppendLayer();
  l.unfolded->Primitive = core::kPrimLine;
  l.unfolded->Unfold = 1;
  l.unfolded->AnimStep = 4;
  l.unfolded->Angle = {0.0f, 270.0f, 1, 0};
  l.unfolded->IShadowDensity = {-50, -50, 0, 0};

  l.text = doc.AppendLayer();
  l.text->Primitive = core::kPrimText;
  l.text->PrimFont = QStringLiteral("DejaVu Sans");
  l.text->PrimText = QStringLiteral("(1:9)");

  l.repeating = doc.AppendLayer();
  l.repeating->Primitive = core::kPrimText;
  l.repeating->PrimFont = QStringLiteral("DejaVu Sans");
  l.repeating->PrimText = QStringLiteral("A,B,A");

  l.label = doc.AppendLayer();
  l.label->Primitive = core::kPrimText;
  l.label->PrimFont = QStringLiteral("DejaVu Sans");
  l.label->PrimText = QStringLiteral("GAIN");
  l.label->AnimStep = 2;
  l.label->LayerOffsetY = {-20.0f, 20.0f, 1, 0};

  l.reduced = doc.AppendLayer();  // zoom 25 %: the box filter (r = 2)
  l.reduced->Primitive = core::kPrimTriangle;
  l.reduced->Zoom = {25.0f, 25.0f, 0, 0};
  l.reduced->Angle = {0.0f, 90.0f, 1, 0};

  l.vanishing = doc.AppendLayer();
  l.vanishing->Primitive = core::kPrimCircle;
  l.vanishing->Zoom = {100.0f, 0.0f, 1, 0};  // the last frame has zoom 0
  return l;
}

}  // namespace render
