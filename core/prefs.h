#pragma once
// Document-wide settings and the style table. Field names are the file keys.
#include <QString>
#include <cstdint>

#include "core/limits.h"

namespace core {

// Up to 32 styles: named variants of the design, each with its own layer visibility row
// and output size. Styles are 0-based here and 1-based in file keys.
struct StyleSet {
  int32_t CurrentStyle = 0;
  int32_t Styles = 1;
  int32_t visibility[kMaxStyles][kMaxLayers];  // [style][layer position], flags 0/1
  int32_t OutputSizeX[kMaxStyles];
  int32_t OutputSizeY[kMaxStyles];
  QString names[kMaxStyles];  // at most kStyleNameCapacity - 1 characters each

  StyleSet() { Reset(); }
  // One default style, current.
  void Reset();
  // Style s back to a new style's values: all layers visible, 32 x 32, no name.
  void ResetStyle(int s);
  // CurrentStyle clamped into 0..Styles-1 (and Styles into 1..32), so that indexing the
  // arrays with it is always safe even after a hostile document.
  int Current() const;

  bool operator==(const StyleSet& o) const;
};

struct Prefs {
  StyleSet styles;

  int32_t BkColorR = 255;
  int32_t BkColorG = 255;
  int32_t BkColorB = 255;
  int32_t PreviewFrames = 5;
  int32_t RenderFrames = 31;
  int32_t FrameCount = 5;   // derived: PreviewFrames in view mode Preview, else RenderFrames
  int32_t StripWidth = 32;  // derived, output strip
  int32_t StripHeight = 160;
  int32_t OverSampling = 0;     // shift: 0 = x1, 1 = x2, 2 = x4
  int32_t WorkFrameWidth = 32;  // derived, oversampled frame and strip
  int32_t WorkFrameHeight = 32;
  int32_t WorkStripWidth = 32;
  int32_t WorkStripHeight = 160;
  int32_t AlignHorizontal = 0;  // 0 = frames top to bottom, 1 = side by side
  int32_t ImageType = 0;        // 0 strip, 1 individual frames, 2 animation
  int32_t AnimDuration = 100;   // ms per frame of animated export
  int32_t AnimLoop = 0;
  int32_t AnimBiDir = 0;
  int32_t UseBgBitmap = 0;
  int32_t BgOffsetX = 0;
  int32_t BgOffsetY = 0;
  QString BgFile;  // at most kPathCapacity - 1 characters
  // The background picture itself is held by the Document (Document::BgBitmap) so that
  // copies of Prefs (undo snapshots) never carry pixels.

  // The current style's output size.
  int32_t& OutputSizeX() { return styles.OutputSizeX[styles.Current()]; }
  int32_t& OutputSizeY() { return styles.OutputSizeY[styles.Current()]; }
  int32_t OutputSizeX() const { return styles.OutputSizeX[styles.Current()]; }
  int32_t OutputSizeY() const { return styles.OutputSizeY[styles.Current()]; }

  // All defaults, one default style, derived sizes recomputed for viewMode.
  void Reset(int viewMode = 0);
  // FrameCount, Strip*, WorkFrame*, WorkStrip* from the current style's size, the frame
  // counts, OverSampling and AlignHorizontal. Products that exceed the int range
  // saturate at INT32_MAX (the renderer refuses such sizes before allocating).
  void RecomputeDerived(int viewMode);

  bool operator==(const Prefs& o) const;
};

// View modes of the document.
enum ViewMode : int32_t { kViewPreview = 0, kViewRender = 1, kViewTest = 2 };

}  // namespace core
