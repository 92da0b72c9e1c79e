#pragma once
// Where each frame sits in an exported strip, and the file names of frames written
// one file per frame. Pure functions: no pixels, no files.
#include <QString>
#include <cstdint>

namespace exports {

// Frames laid out in rows of `columns` frames, left to right, top to bottom.
// A horizontal strip has columns = frames, a vertical one columns = 1.
struct StripLayout {
  int32_t frameWidth = 0;
  int32_t frameHeight = 0;
  int32_t frames = 0;
  int32_t columns = 1;

  static StripLayout Horizontal(int32_t w, int32_t h, int32_t frames) { return {w, h, frames, frames}; }
  static StripLayout Vertical(int32_t w, int32_t h, int32_t frames) { return {w, h, frames, 1}; }
  static StripLayout Grid(int32_t w, int32_t h, int32_t frames, int32_t columns);

  bool Valid() const;  // positive sizes, at least one frame and column, strip size fits in int32
  int32_t Rows() const;
  int32_t Width() const;   // columns actually used x frame width
  int32_t Height() const;  // rows x frame height
  int32_t FrameX(int32_t j) const;
  int32_t FrameY(int32_t j) const;
};

// File name of frame j when frames are written one file per frame. Frame 0 keeps the
// path; each next frame increments the decimal digits that end the file name (before
// its extension), keeping their width when they start with "0"; a name without
// trailing digits gets 1, 2, ... appended. Only the file-name part of the path is
// looked at, so dots and digits in folder names never matter.
QString FrameFileName(const QString& path, int32_t j);

}  // namespace exports
