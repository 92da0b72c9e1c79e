#pragma once
// One layer of a design, in two parts:
//  - LayerParams: every stored and design field (names = file keys). A plain copyable
//    value: undo snapshots, the layer clipboard and the paste operations copy exactly
//    this, never pixels.
//  - Layer: LayerParams plus the runtime state (rasters, embedded texture, flags).
#include <QString>
#include <cstdint>
#include <memory>

#include "core/anim.h"
#include "core/layer_bitmap.h"
#include "core/limits.h"
#include "core/primitive_table.h"
#include "core/texture_entry.h"

namespace core {

class Document;

struct LayerParams {
  QString Name;  // at most kLayerNameCapacity - 1 characters

  // Primitive parameter block.
  int32_t ColR = 255;
  int32_t ColG = 0;
  int32_t ColB = 0;
  int32_t PrimFill = 1;
  int32_t PrimGridSize = 16;
  int32_t PrimGridVisible = 1;
  int32_t PrimGridEnable = 1;
  int32_t PrimAspect = 0;
  int32_t PrimWidth = 10;
  int32_t PrimSize = 50;  // Text: font size
  int32_t PrimBold = 0;
  int32_t PrimItalic = 0;
  int32_t PrimTextAlign = 0;
  int32_t PrimRound = 0;
  int32_t PrimLength = 50;
  int32_t PrimStep = 20;
  float PrimAngleStep = 45.0f;
  int32_t PrimEmboss = 0;
  int32_t PrimEmbossDiffuse = 0;
  // Index into the built-in texture list (Document::textures); -1 = the layer's own
  // embedded texture (Layer::EmbeddedTexture). Files store the texture's name under the
  // key "PrimTextureFile"; readers map the name to this index.
  int32_t TextureIndex = 0;
  int32_t PrimTexture = 0;  // texture depth; 0 = no texture
  int32_t PrimTexZoom = 100;
  int32_t PrimDiffuse = 0;
  int32_t PrimAmbient = 50;
  int32_t PrimSpecWidth = 50;
  int32_t PrimSpecular = 0;
  int32_t PrimLightDir = -50;
  int32_t PrimFrames = 1;
  int32_t PrimAlign = 0;    // 0 vertical stitched, 1 horizontal stitched, 2 individual files
  int32_t Transparent = 2;  // 0 alpha layer, 1 opaque, 2 first pixel colour
  int32_t AutoFit = 1;
  int32_t IntelliAlpha = 0;
  QString PrimText = QStringLiteral("(1:99)");  // at most kPrimTextCapacity - 1
  QString PrimShape;                            // at most kPrimShapeCapacity - 1
  QString PrimFont = QStringLiteral("Arial");   // at most kFontNameCapacity - 1
  QString PrimFile;                             // at most kPathCapacity - 1

  // Options.
  int32_t VisibleSolo = 0;
  int32_t Antialias = 1;
  int32_t Unfold = 0;
  int32_t KeepDir = 0;
  int32_t AnimStep = 0;
  int32_t Primitive = kPrimNone;  // index into PrimitiveTable()

  // Layout.
  AnimFloat Angle{0.0f, 0.0f, 0, 0};
  int32_t ZoomXYSepa = 0;
  AnimFloat Zoom{100.0f, 100.0f, 0, 0};
  AnimFloat ZoomY{100.0f, 100.0f, 0, 0};
  float RotCenterX1 = 0.0f;
  float RotCenterY1 = 0.0f;
  AnimFloat LayerOffsetX{0.0f, 0.0f, 0, 0};
  AnimFloat LayerOffsetY{0.0f, 0.0f, 0, 0};

  // Colours.
  AnimInt Alpha{100, 100, 0, 0};
  AnimInt Brightness{0, 0, 0, 0};
  AnimInt Contrast{0, 0, 0, 0};
  AnimInt Saturation{0, 0, 0, 0};
  AnimInt Hue{0, 0, 0, 0};

  // Masks.
  int32_t UseMask = 0;
  int32_t MaskType = 0;
  int32_t MaskGradation = 0;
  int32_t MaskGradDir = 0;
  AnimFloat MaskStart{-140.0f, -140.0f, 0, 0};
  AnimFloat MaskStop{140.0f, 140.0f, 0, 0};
  int32_t UseMask2 = 0;
  int32_t Mask2Operation = 0;
  int32_t Mask2Type = 0;
  int32_t Mask2Gradation = 0;
  int32_t Mask2GradDir = 0;
  AnimFloat Mask2Start{-140.0f, -140.0f, 0, 0};
  AnimFloat Mask2Stop{140.0f, 140.0f, 0, 0};
  int32_t UseFMask = 0;
  float FMaskStart = 0.0f;
  float FMaskStop = 0.0f;

  // Lighting and shadows. File keys of the first three groups: LightDir/LightDir2,
  // Lighting/Lighting2, LightDirD/LightDirD2/LightDirDEn (no "1" suffix on value 1).
  AnimInt LightDir{-45, -45, 0, 0};
  AnimInt Lighting{0, 0, 0, 0};            // specular density
  AnimIntSw LightDirD{-45, -45, 0, 0, 0};  // drop shadow; enable = LightDirDEn
  AnimFloat ShadowOffset{5.0f, 5.0f, 0, 0};
  AnimInt ShadowDensity{0, 0, 0, 0};
  AnimInt ShadowDiffuse{20, 20, 0, 0};
  int32_t ShadowType = 0;
  float ShadowGradate = 100.0f;
  AnimIntSw LightDirI{-45, -45, 0, 0, 0};  // inside shadow; enable = LightDirIEn
  AnimFloat IShadowOffset{5.0f, 5.0f, 0, 0};
  AnimInt IShadowDensity{0, 0, 0, 0};
  AnimInt IShadowDiffuse{20, 20, 0, 0};
  AnimIntSw LightDirE{-45, -45, 0, 0, 0};  // edge highlight; enable = LightDirEEn
  AnimInt HilightOffset{5, 5, 0, 0};
  AnimInt HilightDensity{0, 0, 0, 0};
  AnimInt HilightDiffuse{20, 20, 0, 0};

  bool operator==(const LayerParams&) const = default;
};

struct Layer : LayerParams {
  Document* document = nullptr;  // the owning document (non-owning back-pointer)

  // Runtime state, never part of snapshots or clipboard parameters.
  LayerBitmap SourceBitmap;  // the rasterised primitive
  LayerBitmap StripBitmap;   // the layer's rendered frames
  int32_t SourceWidth = 0;   // size of SourceBitmap as last rasterised
  int32_t SourceHeight = 0;
  // The renderer draws the primitive (SourceWidth x SourceHeight, not 0) when a pass
  // needs it and holds no SourceBitmap meanwhile; for Enable it counts as drawn.
  int32_t SourceDeferred = 0;
  LayerBitmap ImageSurface;       // Image primitive: the decoded picture (all its frames)
  int32_t ImageHasAlpha = 0;      // the decoded picture carries alpha
  int32_t PictureFrameWidth = 0;  // one frame of the picture
  int32_t PictureFrameHeight = 0;
  // The file ImageSurface was decoded from, and the PrimFile value it was decoded for: a
  // save embeds that file while PrimFile still names it.
  QString ImageSurfaceFile;
  QString ImageSurfacePrimFile;
  std::shared_ptr<TextureEntry> EmbeddedTexture;  // texture kept in the document, if any
  int32_t Dirty = 1;                              // must be rendered again
  int32_t Enable = 0;                             // takes part in composition (ComputeEnable)
  int32_t index = 0;                              // 0-based position in the layer array
  int32_t RefreshHold = 0;                        // while nonzero, panel changes do not trigger rendering

  // The stored part alone.
  LayerParams& Params() { return *this; }
  const LayerParams& Params() const { return *this; }
};

// s cut to at most capacity - 1 UTF-16 units (capacity counts the terminator of the
// stored form). A surrogate pair is never split: a trailing high surrogate is dropped.
QString CutToCapacity(const QString& s, int capacity);

}  // namespace core
