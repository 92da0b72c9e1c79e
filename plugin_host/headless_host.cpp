#include "plugin_host/headless_host.h"

#include "export/export_image.h"
#include "export/preview_renderer.h"
#include "plugin_host/document_title.h"
#include "render/effects/renderer.h"
#include "render/primitives/texture_list.h"
#include "storage/document_reader.h"
#include "storage/document_writer.h"
#include "storage/layer_image_reload.h"

namespace plugin_host {

HeadlessHost::HeadlessHost() : HeadlessHost(Options{}) {}

HeadlessHost::HeadlessHost(const Options& options) {
  m_folders = storage::FoldersUnder(m_workRoot.path());
  storage::CreateFolders(m_folders);
  m_folders.builtinTexture = storage::FindBuiltinTextureFolder();
  m_doc.textures =
      std::make_shared<const core::TextureList>(render::BuildTextureList(m_folders.builtinTexture));
  m_doc.prompt = &m_prompt;
  m_doc.notifier = this;
  storage::InstallLayerImageReload(m_doc, m_folders);
  m_doc.NewDesign();
  m_renderer = std::make_unique<render::Renderer>(m_doc);
  m_renderer->SetupBuffers();
  if (options.renderThread) m_renderer->StartThread();
  m_caption = DocumentTitle(m_doc);
  m_titleFollows = m_doc.Changes().Subscribe([this](const core::Change& c) {
    if (c.kind == core::ChangeKind::kModified || c.kind == core::ChangeKind::kTitle) RebuildTitle();
    // New layers and a new geometry need their buffers, as in the window.
    if (c.kind == core::ChangeKind::kLayerArray || c.kind == core::ChangeKind::kPrefs ||
        c.kind == core::ChangeKind::kStyles)
      m_renderer->RerenderAll(false);
  });
}

HeadlessHost::~HeadlessHost() {
  m_renderer->StopThread();
  m_renderer.reset();
  m_doc.notifier = nullptr;
}

bool HeadlessHost::Open(const QString& path) {
  const bool opened = storage::OpenDocument(m_doc, path, false, m_folders) == storage::OpenResult::Opened;
  if (opened) m_renderer->SetupBuffers();
  m_caption = DocumentTitle(m_doc);
  return opened;
}

void HeadlessHost::RebuildTitle() {
  m_caption = DocumentTitle(m_doc);
}

void HeadlessHost::OpenFile(const QString& path) {
  if (storage::OpenDocument(m_doc, path, false, m_folders) != storage::OpenResult::Opened) return;
  m_renderer->RerenderAll(true);
  RebuildTitle();
}

void HeadlessHost::SaveFile(const QString& path, std::function<void()> done) {
  exports::RenderedPreviewSource previews;
  if (storage::SaveDocument(m_doc, path, m_folders, &previews) == storage::SaveResult::Saved) RebuildTitle();
  if (done) done();
}

void HeadlessHost::ExportImage(const QString& path, std::function<void()> done) {
  const exports::ExportStatus status = exports::Export(m_doc, path, {});
  if (status == exports::ExportStatus::kNotWritten)
    m_doc.GetPrompt().Message(QStringLiteral("Can't write [%1]").arg(path));
  if (done) done();
}

void HeadlessHost::Quit(bool discardChanges) {
  if (onQuit) onQuit(discardChanges);
}

void HeadlessHost::RequestRender() {
  if (m_renderer) m_renderer->RequestRender();
}

}  // namespace plugin_host
