#include "app/tool_windows/screen_sampler.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QScreen>

namespace tool_windows {

namespace {

std::optional<uint32_t> Grab(const QPoint& global) {
  QScreen* screen = QGuiApplication::screenAt(global);
  if (!screen) return std::nullopt;
  const QPoint at = global - screen->geometry().topLeft();
  const QPixmap pixel = screen->grabWindow(0, at.x(), at.y(), 1, 1);
  if (pixel.isNull()) return std::nullopt;
  const QImage image = pixel.toImage();
  if (image.isNull() || image.width() < 1 || image.height() < 1) return std::nullopt;
  return static_cast<uint32_t>(image.pixel(0, 0)) & 0xFFFFFFu;
}

class SystemSampler : public ScreenSampler {
 public:
  bool Available() override {
    if (!m_probed) {
      m_probed = true;
      m_available = Probe();
    }
    return m_available;
  }
  std::optional<uint32_t> Sample(const QPoint& global) override { return Grab(global); }

 private:
  static bool Probe() {
    // Wayland compositors hand no client the screen's pixels.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return false;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return false;
    // An X server answers a grab of its root window; other platforms only grab where one
    // of our windows is, so a failed probe there says nothing.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
      return Grab(screen->geometry().topLeft()).has_value();
    return true;
  }

  bool m_probed = false;
  bool m_available = false;
};

}  // namespace

ScreenSampler& SystemScreenSampler() {
  static SystemSampler sampler;
  return sampler;
}

QString ScreenUnreadableText() {
  return QStringLiteral("The display server does not let programs read the screen, so the eyedropper is off");
}

}  // namespace tool_windows
