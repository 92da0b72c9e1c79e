#include "plugin_host/headless_host.h"

#include <mutex>

#include "core/render_lock.h"
#include "export/export_image.h"
#include "export/preview_renderer.h"
#include "plugin_host/document_title.h"
#include "render/effects/renderer.h"
#include "render/primitives/render_primitive.h"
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
  m_doc.mainWindowReady = true;
  storage::InstallLayerImageReload(m_doc, m_folders);
  m_doc.NewDesign();
  m_renderer = std::make_unique<render::Renderer>(m_doc);
  m_renderer->SetupBuffers();
  if (options.renderThread) m_renderer->StartThread();
  m_caption = DocumentTitle(m_doc);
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

int HeadlessHost::SelectedEntry() const {
  return m_doc.currentLayer;
}

void HeadlessHost::SelectEntry(int entry) {
  calls << QStringLiteral("SelectEntry %1").arg(entry);
  m_doc.currentLayer = entry;
}

void HeadlessHost::RebuildLayerRow(int layerNumber) {
  calls << QStringLiteral("RebuildLayerRow %1").arg(layerNumber);
}

void HeadlessHost::ReloadPrefsPanel() {
  calls << QStringLiteral("ReloadPrefsPanel");
}

void HeadlessHost::ReloadLayerPanels(int layerNumber) {
  calls << QStringLiteral("ReloadLayerPanels %1").arg(layerNumber);
}

void HeadlessHost::RebuildTitle() {
  calls << QStringLiteral("RebuildTitle");
  m_caption = DocumentTitle(m_doc);
}

void HeadlessHost::RenderLayerPrimitive(int layerNumber) {
  calls << QStringLiteral("RenderLayerPrimitive %1").arg(layerNumber);
  m_doc.RaiseEditGeneration();
  std::lock_guard<std::recursive_mutex> lock(core::RenderLock(m_doc));
  if (core::Layer* layer = m_doc.LayerByNumber(layerNumber)) render::RenderPrimitive(*layer, 0, 0);
}

void HeadlessHost::RerenderAll(bool primitivesToo) {
  calls << QStringLiteral("RerenderAll %1").arg(primitivesToo ? 1 : 0);
  ++wakes;
  m_renderer->RerenderAll(primitivesToo);
}

void HeadlessHost::WakeRenderer() {
  calls << QStringLiteral("WakeRenderer");
  ++wakes;
  m_renderer->RequestRender();
}

void HeadlessHost::OpenFile(const QString& path) {
  calls << QStringLiteral("OpenFile %1").arg(path);
  if (storage::OpenDocument(m_doc, path, false, m_folders) != storage::OpenResult::Opened) return;
  RerenderAll(true);
  SelectEntry(m_doc.currentLayer);
  RebuildTitle();
}

void HeadlessHost::SaveFile(const QString& path) {
  calls << QStringLiteral("SaveFile %1").arg(path);
  exports::RenderedPreviewSource previews;
  if (storage::SaveDocument(m_doc, path, m_folders, &previews) == storage::SaveResult::Saved) RebuildTitle();
}

void HeadlessHost::ExportImage(const QString& path) {
  calls << QStringLiteral("ExportImage %1").arg(path);
  const exports::ExportStatus status = exports::Export(m_doc, path, {});
  if (status == exports::ExportStatus::kNotWritten)
    m_doc.GetPrompt().Message(QStringLiteral("Can't write [%1]").arg(path));
}

void HeadlessHost::Quit(bool discardChanges) {
  calls << (discardChanges ? QStringLiteral("Quit discard") : QStringLiteral("Quit"));
  if (onQuit) onQuit();
}

void HeadlessHost::RequestRender() {
  ++wakes;
  if (m_renderer) m_renderer->RequestRender();
}

void HeadlessHost::ModifiedChanged(bool) {
  m_caption = DocumentTitle(m_doc);
}

void HeadlessHost::TitleChanged() {
  m_caption = DocumentTitle(m_doc);
}

}  // namespace plugin_host
