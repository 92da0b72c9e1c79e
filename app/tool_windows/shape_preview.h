#pragma once
// The shape as the renderer draws it (the layer's colour, fill or stroke, shading and
// texture), small, over a checkerboard.
#include <QImage>
#include <QWidget>

namespace core {
class Document;
}

namespace tool_windows {

class ShapePreview : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSide = 128;
  explicit ShapePreview(QWidget* parent = nullptr);
  // Draws layer `number` of the document again (empty when it does not exist).
  void Refresh(core::Document& doc, int number);
  const QImage& Image() const { return m_image; }
  QSize sizeHint() const override { return {kSide + 2, kSide + 2}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QImage m_image;
};

}  // namespace tool_windows
