#pragma once
// "New from Template...": the templates grouped by category, each with its thumbnail (the
// preview picture saved in the design), and for the selected one a larger preview that
// plays its frames (a slider picks one) and its description. The preview's frames are
// rendered on a thread of the dialog's own; the dialog never waits for them, except
// for the render's stop when it closes.
#include <QDialog>
#include <QImage>
#include <memory>
#include <thread>
#include <vector>

#include "core/texture_entry.h"
#include "storage/template_library.h"

class QLabel;
class QSlider;
class QTimer;
class QTreeWidget;
class QTemporaryDir;

namespace render {
class ExportProgress;
}

namespace app {

class TemplateDialog : public QDialog {
  Q_OBJECT

 public:
  TemplateDialog(std::vector<storage::TemplateEntry> templates, std::shared_ptr<const core::TextureList> textures,
                 QWidget* parent = nullptr);
  ~TemplateDialog() override;

  // The selected template, or null.
  const storage::TemplateEntry* Chosen() const;
  // Selects the template of that index in the list given.
  void Select(size_t index);

  // For tests: the list, the frame slider, and the frames of the selected template's
  // preview (empty until its render has finished).
  QTreeWidget* List() const { return m_list; }
  QSlider* FrameSlider() const { return m_slider; }
  const std::vector<QImage>& PreviewFrames() const { return m_frames; }
  QString Description() const;

 signals:
  // The selected template's frames are there.
  void PreviewReady();

 private:
  void SelectionChanged();
  void StartPreview(size_t index);
  void StopPreview();
  void PreviewRendered(int serial, std::vector<QImage> frames);
  void ShowFrame(int frame);

  std::vector<storage::TemplateEntry> m_templates;
  std::shared_ptr<const core::TextureList> m_textures;
  QTreeWidget* m_list = nullptr;
  QLabel* m_preview = nullptr;
  QLabel* m_description = nullptr;
  QSlider* m_slider = nullptr;
  QTimer* m_play = nullptr;
  std::vector<QImage> m_frames;
  int m_chosen = -1;
  int m_serial = 0;  // of the preview asked for last; older results are dropped
  std::unique_ptr<QTemporaryDir> m_work;  // embedded pictures of the previewed designs
  std::shared_ptr<render::ExportProgress> m_progress;
  std::thread m_worker;
};

}  // namespace app
