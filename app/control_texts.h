#pragma once
// The built-in texts of the language file's "Controls" section, one line each: the name
// the code uses, the key in the file (several texts share a key, and so a translation),
// the identifier and the English text, in the order lookups see them. The language table
// is made from this list and the panels name their labels by its constants
// (label::kLayoutFrom), so an identifier is written only here.
#define PIVAREL_CONTROL_TEXTS(X)                                             \
  X(Preference, "Preference", 6499, "Preference")                            \
  X(LayerPrimitive, "LayerPrimitive", 3000, "Primitive")                     \
  X(LayerType, "LayerType", 3001, "Type:")                                   \
  X(LayerPrev, "LayerPrev", 3002, "Layer Preview")                           \
  X(LayerPrevFrom, "LayerPrevFrom", 3003, "From")                            \
  X(LayerPrevTo, "LayerPrevTo", 3004, "To")                                  \
  X(PrimImgFile, "PrimImgFile", 5076, "File:")                               \
  X(PrimImgTrans, "PrimImgTrans", 5077, "Transparency")                      \
  X(PrimImgUseAlpha, "PrimImgUseAlpha", 1550, "Use File's Alpha")            \
  X(PrimImgOpaque, "PrimImgOpaque", 1551, "Opaque")                          \
  X(PrimImg1st, "PrimImg1st", 1552, "Use 1st Pixel Color")                   \
  X(PrimImgInteliAlpha, "PrimImgInteliAlpha", 5081, "Intelligent Alpha")     \
  X(PrimImgAutoFit, "PrimImgAutoFit", 1531, "Auto Fit to Rect")              \
  X(PrimImgMultiFrame, "PrimImgMultiFrame", 5083, "Multi Frames")            \
  X(PrimImgFrames, "PrimImgFrames", 5084, "Frames")                          \
  X(PrimImgVert, "PrimImgVert", 1811, "Vertical")                            \
  X(PrimImgHorz, "PrimImgHorz", 1812, "Horizontal")                          \
  X(PrimImgInd, "PrimImgInd", 1813, "Individual")                            \
  X(PrimShape, "PrimShape", 5073, "Shape:")                                  \
  X(PrimShapeEdit, "PrimShapeEdit", 5074, "Edit")                            \
  X(PrimText, "PrimText", 5067, "Text:")                                     \
  X(PrimTextFont, "PrimTextFont", 5068, "Font:")                             \
  X(PrimTextFontSize, "PrimTextFontSize", 5069, "FontSize:")                 \
  X(PrimTextAlign, "PrimTextAlign", 5072, "Align:")                          \
  X(PrimTextBold, "PrimTextBold", 1530, "Bold")                              \
  X(PrimTextItalic, "PrimTextItalic", 1532, "Italic")                        \
  X(PrimAspect, "PrimAspect", 5050, "Aspect:")                               \
  X(PrimWidth, "PrimWidth", 5051, "Width:")                                  \
  X(PrimLength, "PrimLength", 5052, "Length:")                               \
  X(PrimRound, "PrimRound", 5065, "Round:")                                  \
  X(PrimDepth, "PrimDepth", 5049, "Depth:")                                  \
  X(PrimStep, "PrimStep", 5066, "Step:")                                     \
  X(PrimAngleStep, "PrimAngleStep", 5064, "AngleStep:")                      \
  X(PrimSpec, "PrimSpec", 5059, "Specular:")                                 \
  X(PrimSpecWidth, "PrimSpecWidth", 5060, "SpecWidth:")                      \
  X(PrimLightDir, "PrimLightDir", 5061, "LightDir:")                         \
  X(PrimAmbient, "PrimAmbient", 5063, "Ambient:")                            \
  X(PrimDiffuse, "PrimDiffuse", 5056, "Diffuse:")                            \
  X(PrimColor, "PrimColor", 5062, "Color:")                                  \
  X(PrimEmboss, "PrimEmboss", 5057, "Emboss:")                               \
  X(PrimEmbossDiffuse, "PrimEmbossDiffuse", 5058, "EmbDiffuse:")             \
  X(PrimTexture, "PrimTexture", 5053, "Texture:")                            \
  X(PrimTexDepth, "PrimTexDepth", 5054, "TexDepth:")                         \
  X(PrimTexZoom, "PrimTexZoom", 5055, "TexZoom:")                            \
  X(Layout, "Layout", 6000, "Layout")                                        \
  X(LayoutAntialias, "LayoutAntialias", 6001, "Antialias")                   \
  X(LayoutUnfold, "LayoutUnfold", 6002, "Unfold")                            \
  X(LayoutStep, "LayoutStep", 6010, "Step:")                                 \
  X(LayoutFrom, "From", 6020, "From")                                        \
  X(LayoutAnim, "Anim", 6021, "Animate")                                     \
  X(LayoutTo, "To", 6022, "To")                                              \
  X(LayoutZoom, "LayoutZoom", 6030, "Zoom")                                  \
  X(LayoutZoomXYSepa, "LayoutZoomXYSepa", 6031, "XY Separate")               \
  X(LayoutZoomX, "LayoutZoomX", 6110, "X(%)")                                \
  X(LayoutZoomY, "LayoutZoomY", 6120, "Y(%)")                                \
  X(LayoutOffset, "LayoutOffset", 6122, "Offset")                            \
  X(LayoutOffsetX, "LayoutOffsetX", 6123, "X(%)")                            \
  X(LayoutOffsetY, "LayoutOffsetY", 6124, "Y(%)")                            \
  X(LayoutRotate, "LayoutRotate", 6125, "RotateAt")                          \
  X(LayoutRotCenterX, "LayoutRotCenterX", 6126, "CenterX(%)")                \
  X(LayoutRotCenterY, "LayoutRotCenterY", 6127, "CenterY(%)")                \
  X(LayoutRotKeepDir, "LayoutRotKeepDir", 1710, "KeepDir")                   \
  X(LayoutRotAngle, "LayoutRotAngle", 6128, "Angle")                         \
  X(Colors, "Colors", 1703, "Colors")                                        \
  X(ColorsFrom, "From", 6150, "From")                                        \
  X(ColorsAnim, "Anim", 6151, "Animate")                                     \
  X(ColorsTo, "To", 6152, "To")                                              \
  X(ColorsAlpha, "ColorsAlpha", 6153, "Alpha(%)")                            \
  X(ColorBright, "ColorBright", 6154, "Brightness(%)")                       \
  X(ColorContrast, "ColorContrast", 6155, "Contrast(%)")                     \
  X(ColorSaturation, "ColorSaturation", 6156, "Saturation(%)")               \
  X(ColorHue, "ColorHue", 6157, "Hue(deg)")                                  \
  X(Mask, "Mask", 1707, "Mask")                                              \
  X(MaskEnable1, "MaskEnable1", 1300, "MaskEnable1")                         \
  X(MaskFrom, "From", 6170, "From")                                          \
  X(MaskAnim, "Anim", 6171, "Animate")                                       \
  X(MaskTo, "To", 6172, "To")                                                \
  X(MaskType, "MaskType", 6173, "Type:")                                     \
  X(MaskGradation, "MaskGradation", 6174, "Gradation")                       \
  X(MaskStart, "MaskStart", 6180, "Start(deg/%)")                            \
  X(MaskStop, "MaskStop", 6181, "Stop(deg/%)")                               \
  X(MaskEnable2, "MaskEnable2", 1320, "MaskEnable2")                         \
  X(Mask2From, "From", 6190, "From")                                         \
  X(Mask2Anim, "Anim", 6191, "Animate")                                      \
  X(Mask2To, "To", 6192, "To")                                               \
  X(MaskOp, "MaskOp", 1022, "Operation:")                                    \
  X(Mask2Type, "MaskType", 6193, "Type:")                                    \
  X(Mask2Gradation, "MaskGradation", 6194, "Gradation")                      \
  X(Mask2Start, "MaskStart", 6195, "Start(deg/%)")                           \
  X(Mask2Stop, "MaskStop", 6196, "Stop(deg/%)")                              \
  X(MaskFrame, "MaskFrame", 1366, "FrameMaskEnable")                         \
  X(MaskFrameStart, "MaskFrameStart", 6182, "Start(%)")                      \
  X(MaskFrameStop, "MaskFrameStop", 6183, "Stop(%)")                         \
  X(Lighting, "Lighting", 1706, "Lighting")                                  \
  X(LightSpec, "LightSpec", 6200, " Specular")                               \
  X(SpecFrom, "From", 6201, "From")                                          \
  X(SpecAnim, "Anim", 6202, "Animate")                                       \
  X(SpecTo, "To", 6203, "To")                                                \
  X(SpecLightDir, "LightDir", 6204, "LightDir(deg):")                        \
  X(SpecLightDensity, "LightDensity", 6205, "Density(%):")                   \
  X(LightDShadow, "LightDShadow", 6210, " Drop Shadow")                      \
  X(DropShadowFrom, "From", 6211, "From")                                    \
  X(DropShadowAnim, "Anim", 6212, "Animate")                                 \
  X(DropShadowTo, "To", 6213, "To")                                          \
  X(DropShadowLightDir, "LightDir", 6214, "LightDir(deg):")                  \
  X(DropShadowLightOffset, "LightOffset", 6215, "Offset(%):")                \
  X(DropShadowLightDensity, "LightDensity", 6216, "Density(%):")             \
  X(DropShadowLightDiffuse, "LightDiffuse", 6217, "Diffuse:")                \
  X(ShadowType, "ShadowType", 6218, "ShadowType:")                           \
  X(LightIShadow, "LightIShadow", 6220, " Inside Shadow")                    \
  X(InnerShadowFrom, "From", 6221, "From")                                   \
  X(InnerShadowAnim, "Anim", 6222, "Animate")                                \
  X(InnerShadowTo, "To", 6223, "To")                                         \
  X(InnerShadowLightDir, "LightDir", 6224, "LightDir(deg):")                 \
  X(InnerShadowLightOffset, "LightOffset", 6225, "Offset(%):")               \
  X(InnerShadowLightDensity, "LightDensity", 6226, "Density(%):")            \
  X(InnerShadowLightDiffuse, "LightDiffuse", 6227, "Diffuse:")               \
  X(LightEdge, "LightEdge", 6230, " Edge Highlight")                         \
  X(EdgeFrom, "From", 6231, "From")                                          \
  X(EdgeAnim, "Anim", 6232, "Animate")                                       \
  X(EdgeTo, "To", 6233, "To")                                                \
  X(EdgeLightDir, "LightDir", 6234, "LightDir(deg):")                        \
  X(EdgeLightOffset, "LightOffset", 6235, "Offset(%):")                      \
  X(EdgeLightDensity, "LightDensity", 6236, "Density(%):")                   \
  X(PrefOutput, "PrefOutput", 6400, "Output Image")                          \
  X(PrefOutputFramesP, "PrefOutputFramesP", 6401, "Frames(preview):")        \
  X(PrefOutputFramesR, "PrefOutputFramesR", 6404, "Frames(render):")         \
  X(PrefOutputImageSize, "PrefOutputImageSize", 6407, "Output Image Size:")  \
  X(PrefOutputOversampling, "PrefOutputOversampling", 6413, "OverSampling:") \
  X(PrefAlign, "PrefAlign", 6420, "Alignment")                               \
  X(PrefAlignVert, "PrefAlignVert", 6425, "Vertical")                        \
  X(PrefAlignHorz, "PrefAlignHorz", 6426, "Horizontal")                      \
  X(PrefExport, "PrefExport", 6427, "Export Option")                         \
  X(PrefExportStitch, "PrefExportStitch", 6428, "Stitch")                    \
  X(PrefExportIndividual, "PrefExportIndividual", 6429, "Individual")        \
  X(PrefExportAnim, "PrefExportAnim", 6430, "Animation")                     \
  X(PrefExportDuration, "PrefExportDuration", 6435, "Duration(mSec):")       \
  X(PrefExportLoop, "PrefExportLoop", 6437, "Loop:")                         \
  X(PrefExportBiDir, "PrefExportBiDir", 6439, "BiDir")                       \
  X(PrefBg, "PrefBg", 6440, "Background")                                    \
  X(PrefBgColor, "PrefBgColor", 6441, "Color:")                              \
  X(PrefBgUseBmp, "PrefBgUseBmp", 6443, "Use Bitmap in 'Test Mode'")         \
  X(PrefBgFile, "PrefBgFile", 6444, "File:")                                 \
  X(PrefBgFileSet, "PrefBgFileSet", 6446, "Set...")                          \
  X(PrefBgOffsetX, "PrefBgOffsetX", 6447, "OffsetX")                         \
  X(PrefBgOffsetY, "PrefBgOffsetY", 6460, "OffsetY")                         \
  X(PrefSet, "PrefSet", 6463, "Set")                                         \
  X(ScreenPreview, "ScreenPreview", 4000, "Preview")                         \
  X(ScreenRender, "ScreenRender", 4001, "Render")                            \
  X(ScreenTest, "ScreenTest", 4002, "Test")

namespace app::label {

enum : int {
#define PIVAREL_CONTROL_TEXT_ID(name, key, id, text) k##name = id,
  PIVAREL_CONTROL_TEXTS(PIVAREL_CONTROL_TEXT_ID)
#undef PIVAREL_CONTROL_TEXT_ID
};

}  // namespace app::label
