#pragma once
// "Layer Preview": the selected layer alone at its first ("From") and last ("To")
// frame, each pane scaled into a square with rulers along its top and left edge that
// mark the frame's centre and every quarter of the frame (in percent, as the offsets and
// the rotation centre count).
#include <QImage>
#include <QWidget>

#include "render/effects/layer_preview.h"

namespace app {

class LanguageTable;

class LayerPreviewPane : public QWidget {
  Q_OBJECT

 public:
  explicit LayerPreviewPane(QWidget* parent);
  // The pane's picture and the frame's share of it in percent (see LayerPreviewPanes).
  void SetPicture(QImage picture, int horizontalScale, int verticalScale);
  const QImage& Picture() const { return m_picture; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage m_picture;
  int m_horizontalScale = 100;
  int m_verticalScale = 100;
};

class LayerPreviewView : public QWidget {
  Q_OBJECT

 public:
  LayerPreviewView(const LanguageTable& language, QWidget* parent);

  // Shows the panes (empty ones clear the view).
  void SetPanes(const render::LayerPreviewPanes& panes);
  void Clear();
  LayerPreviewPane* From() const { return m_from; }
  LayerPreviewPane* To() const { return m_to; }

 private:
  LayerPreviewPane* m_from;
  LayerPreviewPane* m_to;
};

}  // namespace app
