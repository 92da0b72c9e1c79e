// The newer shell's thumbnail provider for documents and skin files.
#include <atomic>
#include <new>

#include "shell_preview/class_factory.h"
#include "shell_preview/class_ids.h"
#include "shell_preview/component.h"
#include "shell_preview/exports.h"
#include "shell_preview/memory_stream.h"
#include "shell_preview/preview_extract.h"
#include "shell_preview/registry.h"
#include "shell_preview/xp_thumbnail.h"

#include <QPainter>

using namespace shellpreview;

namespace {

// Live objects of this library plus server locks.
std::atomic<long> g_moduleCount{0};

class CPvrlThumbProvider final : public TwoInterfaceObject<IInitializeWithStream, IThumbnailProvider> {
 public:
  explicit CPvrlThumbProvider(std::atomic<long>& moduleCount)
      : TwoInterfaceObject(moduleCount, IID_IInitializeWithStream, IID_IThumbnailProvider) {}

  HRESULT Initialize(IStream* stream, uint32_t) override {
    if (image_) {
      image_->Release();
      image_ = nullptr;
    }
    QByteArray file;
    if (ReadWholeStream(stream, file, kMaxInputBytes)) {
      if (auto bytes = ExtractImageBytes(file)) image_ = MemoryStream::Create(std::move(*bytes));
    }
    return S_OK;
  }

  HRESULT GetThumbnail(uint32_t, HBITMAP* bitmap, WTS_ALPHATYPE* alpha) override {
    if (!bitmap) return E_POINTER;
    *bitmap = nullptr;
    if (alpha) *alpha = WTSAT_RGB;
    if (!image_) return E_FAIL;
    const QImage image = DecodePreview(image_->Bytes());
    if (image.isNull()) return E_FAIL;
    // The picture keeps its own size, drawn over opaque grey.
    auto* out = new (std::nothrow) ShellBitmap;
    if (!out) return E_FAIL;
    out->image = QImage(image.size(), QImage::Format_RGB32);
    out->image.fill(QColor(200, 200, 200));
    QPainter p(&out->image);
    p.drawImage(0, 0, image);
    p.end();
    *bitmap = out;
    return S_OK;
  }

 private:
  ~CPvrlThumbProvider() override {
    if (image_) image_->Release();
  }
  MemoryStream* image_ = nullptr;
};

using CClassFactory = ClassFactory<CPvrlThumbProvider, IInitializeWithStream>;

struct Entry {
  QString key;
  QString name;
  QString data;
};

}  // namespace

SHELLPREVIEW_EXPORT HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid, void** out) {
  return GetClassObject<CClassFactory>(CLSID_ThumbarelVista, g_moduleCount, clsid, iid, out);
}

SHELLPREVIEW_EXPORT HRESULT DllCanUnloadNow() {
  return g_moduleCount.load() == 0 ? S_OK : S_FALSE;
}

SHELLPREVIEW_EXPORT HRESULT DllRegisterServer() {
  const QString path = LibraryPathOf(reinterpret_cast<const void*>(&DllRegisterServer));
  if (path.isEmpty()) return HRESULT_FROM_WIN32(kErrorFileNotFound);
  const QString clsKey = "Software\\Classes\\CLSID\\" + kVistaClsid;
  const Entry entries[] = {
      {clsKey, "", "Pvrl/Skin Browser"},
      {clsKey + "\\InProcServer32", "", path},
      {clsKey + "\\InProcServer32", "ThreadingModel", "Apartment"},
      {"Software\\Classes\\.pvrl\\ShellEx\\" + kThumbnailHandlerKey, "", kVistaClsid},
      {"Software\\Classes\\.skin\\ShellEx\\" + kThumbnailHandlerKey, "", kVistaClsid},
  };
  Registry registry;
  for (const Entry& e : entries) {
    if (uint32_t err = registry.SetValue(Hive::CurrentUser, e.key, e.name, e.data)) {
      return HRESULT_FROM_WIN32(err);
    }
  }
  // The association-change notification has no counterpart here: file managers watch the
  // MIME and thumbnailer folders themselves.
  return S_OK;
}

SHELLPREVIEW_EXPORT HRESULT DllUnregisterServer() {
  const QString trees[] = {
      "Software\\Classes\\CLSID\\" + kXpClsid,
      "Software\\Classes\\CLSID\\" + kVistaClsid,
      "Software\\Classes\\.pvrl\\ShellEx\\" + kThumbnailHandlerKey,
      "Software\\Classes\\.skin\\ShellEx\\" + kThumbnailHandlerKey,
      "Software\\Classes\\.pvrl\\ShellEx\\" + kExtractImageKey,
  };
  Registry registry;
  for (const QString& key : trees) {
    uint32_t err = registry.DeleteTree(Hive::CurrentUser, key);
    if (err != kErrorSuccess && err != kErrorFileNotFound) return HRESULT_FROM_WIN32(err);
  }
  return S_OK;
}
