#pragma once
// Reading the colour of one screen pixel, for the picker's eyedropper. Behind an
// interface so that tests without a display can feed it.
#include <QString>
#include <cstdint>
#include <optional>

class QPoint;

namespace tool_windows {

class ScreenSampler {
 public:
  virtual ~ScreenSampler() = default;
  // Whether the display server lets the program read the screen at all.
  virtual bool Available() = 0;
  // The pixel at a global position as 0x00RRGGBB; nothing where it cannot be read.
  virtual std::optional<uint32_t> Sample(const QPoint& global) = 0;
};

// The display's pixels (nothing under display servers that keep the screen private).
ScreenSampler& SystemScreenSampler();

// Why the eyedropper is off, shown as its tooltip.
QString ScreenUnreadableText();

}  // namespace tool_windows
