#pragma once
// What a left-button press and release in the layer list do. Entry 0 (the document) is
// the top row, layers 1..N follow in rows of 24 pixels. Released over the row it was
// pressed on, a press within the first 20 pixels of a layer row toggles that layer's
// visibility in the current style, from 20 to 35 pixels its solo mark, further right
// (and anywhere on row 0) selects the entry. A layer pressed on and released elsewhere
// moves to the gap between rows nearest the release.
namespace app {

inline constexpr int kLayerRowHeight = 24;
inline constexpr int kVisibleZoneEnd = 20;
inline constexpr int kSoloZoneEnd = 35;

struct LayerListGesture {
  enum Kind { kNone, kSelect, kToggleVisible, kToggleSolo, kMove };
  Kind kind = kNone;
  int entry = 0;  // the entry acted on (the moved layer's number for kMove)
  int to = 0;     // kMove: the layer's new number
  bool operator==(const LayerListGesture&) const = default;
};

// The entry (0..layers) under y, or -1 outside the rows.
int EntryAt(int y, int layers);

// Press at (pressX, pressY), release at releaseY, with `layers` layers in the list.
LayerListGesture ClassifyLayerListGesture(int pressX, int pressY, int releaseY, int layers);

}  // namespace app
