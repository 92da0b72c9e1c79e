#include "core/prefs.h"

#include <algorithm>
#include <limits>

namespace core {

void StyleSet::ResetStyle(int s) {
  if (s < 0 || s >= kMaxStyles) return;
  std::fill(std::begin(visibility[s]), std::end(visibility[s]), 1);
  OutputSizeX[s] = 32;
  OutputSizeY[s] = 32;
  names[s].clear();
}

void StyleSet::Reset() {
  CurrentStyle = 0;
  Styles = 1;
  for (int s = 0; s < kMaxStyles; ++s) ResetStyle(s);
}

int StyleSet::Current() const {
  const int count = std::clamp<int32_t>(Styles, 1, kMaxStyles);
  return std::clamp<int32_t>(CurrentStyle, 0, count - 1);
}

bool StyleSet::operator==(const StyleSet& o) const {
  if (CurrentStyle != o.CurrentStyle || Styles != o.Styles) return false;
  for (int s = 0; s < kMaxStyles; ++s) {
    if (OutputSizeX[s] != o.OutputSizeX[s] || OutputSizeY[s] != o.OutputSizeY[s] || names[s] != o.names[s])
      return false;
    if (!std::equal(std::begin(visibility[s]), std::end(visibility[s]), std::begin(o.visibility[s])))
      return false;
  }
  return true;
}

void Prefs::Reset(int viewMode) {
  *this = Prefs();
  RecomputeDerived(viewMode);
}

namespace {
int32_t Saturate(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}
// v shifted left by s, in 64 bits so that no overflow can occur; a shift outside 0..2
// is held to that range (the oversampling field only holds 0..2).
int32_t Shift(int32_t v, int32_t s) {
  return Saturate(static_cast<int64_t>(v) * (int64_t{1} << std::clamp(s, 0, 2)));
}
}  // namespace

void Prefs::RecomputeDerived(int viewMode) {
  FrameCount = viewMode == kViewPreview ? PreviewFrames : RenderFrames;
  const int32_t x = OutputSizeX();
  const int32_t y = OutputSizeY();
  WorkFrameWidth = Shift(x, OverSampling);
  WorkFrameHeight = Shift(y, OverSampling);
  if (AlignHorizontal == 1) {
    StripWidth = Saturate(static_cast<int64_t>(x) * FrameCount);
    StripHeight = y;
  } else {
    StripWidth = x;
    StripHeight = Saturate(static_cast<int64_t>(y) * FrameCount);
  }
  WorkStripWidth = Shift(StripWidth, OverSampling);
  WorkStripHeight = Shift(StripHeight, OverSampling);
}

bool Prefs::operator==(const Prefs& o) const {
  return styles == o.styles && BkColorR == o.BkColorR && BkColorG == o.BkColorG && BkColorB == o.BkColorB &&
         PreviewFrames == o.PreviewFrames && RenderFrames == o.RenderFrames && FrameCount == o.FrameCount &&
         StripWidth == o.StripWidth && StripHeight == o.StripHeight && OverSampling == o.OverSampling &&
         WorkFrameWidth == o.WorkFrameWidth && WorkFrameHeight == o.WorkFrameHeight &&
         WorkStripWidth == o.WorkStripWidth && WorkStripHeight == o.WorkStripHeight &&
         AlignHorizontal == o.AlignHorizontal && ImageType == o.ImageType && AnimDuration == o.AnimDuration &&
         AnimLoop == o.AnimLoop && AnimBiDir == o.AnimBiDir && UseBgBitmap == o.UseBgBitmap &&
         BgOffsetX == o.BgOffsetX && BgOffsetY == o.BgOffsetY && BgFile == o.BgFile;
}

}  // namespace core
