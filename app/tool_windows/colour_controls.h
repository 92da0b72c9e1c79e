#pragma once
// The controls of the "Color" window: the hue/saturation map, the lightness bar, the
// swatch with its hex text, the eyedropper and the palette cells. Each only draws and
// reports the pointer; the window applies the colour rules (core/picker_colour.h).
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <cstdint>

#include "core/picker_colour.h"

namespace tool_windows {

// H = 240 * x div w across, S = 240 - 240 * y div h down, drawn at lightness 120.
class HueSaturationMap : public QWidget {
  Q_OBJECT

 public:
  explicit HueSaturationMap(QWidget* parent = nullptr);
  void SetHueSaturation(int h, int s);
  QSize sizeHint() const override { return {241, 181}; }

 signals:
  void pressed();
  void picked(int h, int s);
  void released();

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  void Pick(const QPoint& at);
  QImage m_image;
  int m_h = 0;
  int m_s = 0;
  bool m_dragging = false;
};

// L = 240 - 240 * y div h; 240 rows, row y showing HLS(H, 240 - y, S).
class LightnessBar : public QWidget {
  Q_OBJECT

 public:
  explicit LightnessBar(QWidget* parent = nullptr);
  void SetColour(const core::Hls& c);
  QSize sizeHint() const override { return {24, 181}; }

 signals:
  void pressed();
  void picked(int l);
  void released();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  void Pick(const QPoint& at);
  core::Hls m_colour;
  QImage m_rows;  // 1 x 240
  bool m_rowsDrawn = false;
  bool m_dragging = false;
};

// The current colour with its hex text ("%02x%02x%02x" of blue, green, red).
class ColourSwatch : public QWidget {
  Q_OBJECT

 public:
  explicit ColourSwatch(QWidget* parent = nullptr);
  void SetColour(const core::Rgb& c);
  QString Text() const { return m_text; }
  QSize sizeHint() const override { return {72, 28}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  core::Rgb m_colour;
  QString m_text;
};

// Press grabs the mouse; while the button is held `tick` comes every 200 ms with the
// pointer's screen position; release ends it.
class Eyedropper : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kTickMs = 200;
  explicit Eyedropper(QWidget* parent = nullptr);
  bool Sampling() const { return m_timer.isActive(); }
  QSize sizeHint() const override { return {28, 28}; }

 signals:
  void pressed();
  void tick(const QPoint& global);
  void released();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void changeEvent(QEvent*) override;

 private:
  void Stop();
  QTimer m_timer;
};

// One palette register, painted from its 0x00BBGGRR value.
class PaletteCell : public QWidget {
  Q_OBJECT

 public:
  PaletteCell(int index, QWidget* parent = nullptr);
  void SetRegister(int32_t value);
  QSize sizeHint() const override { return {18, 18}; }

 signals:
  void clicked(int index);
  void menuRequested(int index, const QPoint& global);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;

 private:
  int m_index;
  int32_t m_register = 0;
};

}  // namespace tool_windows
