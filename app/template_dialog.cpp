#include "app/template_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/document.h"
#include "core/prompt.h"
#include "export/export_image.h"
#include "render/effects/export_progress.h"
#include "storage/document_reader.h"
#include "storage/folders.h"

namespace app {

namespace {

constexpr int kThumbnailSide = 64;
constexpr int kPreviewSide = 320;
constexpr int kIndexRole = Qt::UserRole + 1;

// The template's frames at twice its output size (crisp on the larger preview), or none
// when it cannot be read or the render was stopped. Runs on the preview thread: the
// design is a document of its own, its embedded pictures unpacked into `folders`.
std::vector<QImage> RenderPreviewFrames(const QString& path, const storage::Folders& folders,
                                        std::shared_ptr<const core::TextureList> textures,
                                        render::ExportProgress* progress) {
  core::Document doc;
  core::RecordingPrompt prompt;  // a design that asks something is shown as far as it renders
  doc.prompt = &prompt;
  doc.textures = std::move(textures);
  if (storage::OpenDocument(doc, path, false, folders) != storage::OpenResult::Opened) return {};
  core::Prefs& p = doc.prefs;
  p.OutputSizeX() *= 2;
  p.OutputSizeY() *= 2;
  doc.RecomputeDerivedSizes();
  doc.ComputeAllEnable();
  doc.MarkAllDirty();
  const exports::RenderedStrip strip = exports::RenderCopyStrip(doc, false, progress);
  if (strip.pixels.Empty() || strip.frames <= 0) return {};
  const QImage whole(reinterpret_cast<const uchar*>(strip.pixels.pixels.data()), strip.pixels.width,
                     strip.pixels.height, strip.pixels.width * 4, QImage::Format_ARGB32);
  std::vector<QImage> frames;
  frames.reserve(static_cast<size_t>(strip.frames));
  for (int i = 0; i < strip.frames; ++i) {
    const int x = strip.horizontal ? i * strip.frameWidth : 0;
    const int y = strip.horizontal ? 0 : i * strip.frameHeight;
    frames.push_back(whole.copy(x, y, strip.frameWidth, strip.frameHeight));
  }
  return frames;
}

// A picture scaled down to fit a square of `side`, never up.
QPixmap Fitted(const QImage& image, int side) {
  if (image.isNull()) return QPixmap();
  const QImage fitted = image.width() > side || image.height() > side
                            ? image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                            : image;
  return QPixmap::fromImage(fitted);
}

// The picture fitted and centred on a square of `side`, so that the names line up.
QIcon Thumbnail(const QImage& image, int side) {
  QPixmap square(side, side);
  square.fill(Qt::transparent);
  const QPixmap fitted = Fitted(image, side);
  QPainter painter(&square);
  painter.drawPixmap((side - fitted.width()) / 2, (side - fitted.height()) / 2, fitted);
  return QIcon(square);
}

}  // namespace

TemplateDialog::TemplateDialog(std::vector<storage::TemplateEntry> templates,
                               std::shared_ptr<const core::TextureList> textures, QWidget* parent)
    : QDialog(parent),
      m_templates(std::move(templates)),
      m_textures(std::move(textures)),
      m_work(std::make_unique<QTemporaryDir>()) {
  setWindowTitle(tr("New from Template"));

  m_list = new QTreeWidget(this);
  m_list->setHeaderHidden(true);
  m_list->setIconSize(QSize(kThumbnailSide, kThumbnailSide));
  m_list->setRootIsDecorated(false);
  m_list->setMinimumWidth(300);
  QTreeWidgetItem* category = nullptr;
  for (size_t i = 0; i < m_templates.size(); ++i) {
    const storage::TemplateEntry& t = m_templates[i];
    if (category == nullptr || category->text(0) != t.category) {
      category = new QTreeWidgetItem(m_list, {t.category});
      category->setFlags(Qt::ItemIsEnabled);
      QFont bold = category->font(0);
      bold.setBold(true);
      category->setFont(0, bold);
      category->setExpanded(true);
    }
    auto* item = new QTreeWidgetItem(category, {t.name});
    item->setIcon(0, Thumbnail(storage::ReadDesignPreview(t.path), kThumbnailSide));
    item->setToolTip(0, t.description);
    item->setData(0, kIndexRole, static_cast<int>(i));
  }
  m_list->expandAll();

  m_preview = new QLabel(this);
  m_preview->setFixedSize(kPreviewSide, kPreviewSide);
  m_preview->setAlignment(Qt::AlignCenter);
  m_preview->setStyleSheet(QStringLiteral("background: #3a3d44;"));
  m_slider = new QSlider(Qt::Horizontal, this);
  m_slider->setEnabled(false);
  m_description = new QLabel(this);
  m_description->setWordWrap(true);
  m_description->setMinimumHeight(48);
  m_description->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  m_play = new QTimer(this);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(tr("Open"));
  buttons->button(QDialogButtonBox::Ok)->setEnabled(false);

  auto* side = new QVBoxLayout;
  side->addWidget(m_preview);
  side->addWidget(m_slider);
  side->addWidget(m_description);
  side->addStretch(1);
  auto* columns = new QHBoxLayout;
  columns->addWidget(m_list, 1);
  columns->addLayout(side);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addWidget(buttons);

  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(m_list, &QTreeWidget::currentItemChanged, this, [this, buttons] {
    SelectionChanged();
    buttons->button(QDialogButtonBox::Ok)->setEnabled(m_chosen >= 0);
  });
  connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    if (item->data(0, kIndexRole).isValid()) accept();
  });
  // The slider shows the frame it is on; playback moves it, a drag stops playback.
  connect(m_slider, &QSlider::valueChanged, this, &TemplateDialog::ShowFrame);
  connect(m_slider, &QSlider::sliderPressed, m_play, &QTimer::stop);
  connect(m_play, &QTimer::timeout, this, [this] {
    if (m_frames.size() > 1) m_slider->setValue((m_slider->value() + 1) % static_cast<int>(m_frames.size()));
  });

  if (!m_templates.empty()) Select(0);
}

TemplateDialog::~TemplateDialog() {
  StopPreview();
}

const storage::TemplateEntry* TemplateDialog::Chosen() const {
  return m_chosen >= 0 ? &m_templates[static_cast<size_t>(m_chosen)] : nullptr;
}

void TemplateDialog::Select(size_t index) {
  for (QTreeWidgetItemIterator it(m_list); *it; ++it)
    if ((*it)->data(0, kIndexRole).toInt() == static_cast<int>(index) && (*it)->data(0, kIndexRole).isValid())
      m_list->setCurrentItem(*it);
}

QString TemplateDialog::Description() const {
  return m_description->text();
}

void TemplateDialog::SelectionChanged() {
  const QTreeWidgetItem* item = m_list->currentItem();
  const QVariant index = item != nullptr ? item->data(0, kIndexRole) : QVariant();
  if (!index.isValid()) return;  // a category: the template stays selected
  m_chosen = index.toInt();
  const storage::TemplateEntry& t = m_templates[static_cast<size_t>(m_chosen)];
  m_description->setText(QStringLiteral("<b>%1</b> (%2)<br>%3")
                             .arg(t.name.toHtmlEscaped(), t.category.toHtmlEscaped(), t.description.toHtmlEscaped()));
  StartPreview(static_cast<size_t>(m_chosen));
}

void TemplateDialog::StopPreview() {
  if (m_progress) m_progress->Cancel();
  if (m_worker.joinable()) m_worker.join();
  m_progress.reset();
}

void TemplateDialog::StartPreview(size_t index) {
  StopPreview();
  m_play->stop();
  m_frames.clear();
  m_slider->setEnabled(false);
  // Until the frames are there, the saved preview picture stands in.
  const QImage still = storage::ReadDesignPreview(m_templates[index].path);
  m_preview->setPixmap(Fitted(still.isNull() ? still : still.scaled(still.size() * 2, Qt::KeepAspectRatio,
                                                                      Qt::SmoothTransformation),
                              kPreviewSide));
  const int serial = ++m_serial;
  m_progress = std::make_shared<render::ExportProgress>();
  const std::shared_ptr<render::ExportProgress> progress = m_progress;
  const QString path = m_templates[index].path;
  const storage::Folders folders = storage::FoldersUnder(m_work->path());
  storage::CreateFolders(folders);
  std::shared_ptr<const core::TextureList> textures = m_textures;
  // The thread is joined before the dialog goes (StopPreview), so `this` outlives it; a
  // result that arrives after another template was selected is dropped by its serial.
  m_worker = std::thread([this, serial, path, folders, textures, progress] {
    std::vector<QImage> frames = RenderPreviewFrames(path, folders, textures, progress.get());
    if (progress->Cancelled()) return;
    QMetaObject::invokeMethod(
        this, [this, serial, frames = std::move(frames)]() mutable { PreviewRendered(serial, std::move(frames)); },
        Qt::QueuedConnection);
  });
}

void TemplateDialog::PreviewRendered(int serial, std::vector<QImage> frames) {
  if (serial != m_serial) return;
  m_frames = std::move(frames);
  if (m_frames.empty()) return;
  m_slider->setRange(0, static_cast<int>(m_frames.size()) - 1);
  m_slider->setEnabled(m_frames.size() > 1);
  m_slider->setValue(0);
  ShowFrame(0);
  // Two-state controls flip slowly, continuous ones play at about 30 frames a second.
  if (m_frames.size() > 1) m_play->start(m_frames.size() > 2 ? 33 : 700);
  emit PreviewReady();
}

void TemplateDialog::ShowFrame(int frame) {
  if (frame < 0 || frame >= static_cast<int>(m_frames.size())) return;
  m_preview->setPixmap(Fitted(m_frames[static_cast<size_t>(frame)], kPreviewSide));
}

}  // namespace app
