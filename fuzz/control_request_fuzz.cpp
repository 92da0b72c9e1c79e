// The control protocol: any text as the set-text messages of a plug-in, one per line, run
// against an editor without a window; then the live view renders what they left. Lines
// starting with "#" go as they are (a caption change); the others are requests. The host
// opens, saves and exports nothing: the harness writes no file a request names.
#include <QByteArray>
#include <QList>
#include <QString>

#include "core/prefs.h"
#include "fuzz/fuzz_support.h"
#include "plugin_host/control_dispatcher.h"
#include "plugin_host/headless_host.h"
#include "render/effects/renderer.h"

namespace {

constexpr int kMaxMessages = 64;
constexpr int kMaxLayers = 16;
constexpr int64_t kMaxStripPixels = int64_t{1} << 18;

class FuzzHost : public plugin_host::HeadlessHost {
 public:
  void OpenFile(const QString&) override {}
  void SaveFile(const QString&, std::function<void()> done) override {
    if (done) done();
  }
  void ExportImage(const QString&, std::function<void()> done) override {
    if (done) done();
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::InitQt(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzHost host;
  plugin_host::ControlDispatcher dispatcher(host);
  const QList<QByteArray> lines =
      QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)).split('\n');
  int sent = 0;
  for (const QByteArray& line : lines) {
    if (++sent > kMaxMessages) break;
    const QString text = QString::fromUtf8(line);
    dispatcher.HandleText(text.startsWith(u'#') ? text : QStringLiteral("PivarelCtl:") + text, {});
    (void)dispatcher.CaptionText();
  }

  core::Document& doc = host.Doc();
  if (doc.LayerCount() > kMaxLayers) return 0;
  core::Prefs sizes = doc.prefs;
  sizes.RecomputeDerived(doc.viewMode);
  if (int64_t{sizes.WorkStripWidth} * sizes.WorkStripHeight > kMaxStripPixels) return 0;
  if (host.Renderer().SetupBuffers()) host.Renderer().RenderAllFrames(false, -1);
  return 0;
}
