// The older shell's image extractor for documents.
#include <QFile>
#include <atomic>
#include <new>

#include "shell_preview/class_factory.h"
#include "shell_preview/class_ids.h"
#include "shell_preview/component.h"
#include "shell_preview/exports.h"
#include "shell_preview/preview_extract.h"
#include "shell_preview/registry.h"
#include "shell_preview/xp_thumbnail.h"

using namespace shellpreview;

namespace {

constexpr int kMaxPath = 259;

std::atomic<long> g_moduleCount{0};

// The preview PNG of the file at `path`, read with the bounds of the preview block.
std::optional<QByteArray> ReadPreview(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray head = f.read(2);
  if (head.size() < 2) return std::nullopt;
  if (static_cast<uint8_t>(head[0]) == 0x89 && static_cast<uint8_t>(head[1]) == 0x50) {
    if (f.size() > kMaxInputBytes) return std::nullopt;
    f.seek(0);
    return f.readAll();
  }
  if (head[0] == 'P' && head[1] == 'V') {
    const QByteArray len = f.read(4);
    if (len.size() < 4) return std::nullopt;
    const uint32_t v = static_cast<uint8_t>(len[0]) | (static_cast<uint8_t>(len[1]) << 8) |
                       (static_cast<uint8_t>(len[2]) << 16) |
                       (static_cast<uint32_t>(static_cast<uint8_t>(len[3])) << 24);
    // Checked before reading, so a huge V never turns into a huge allocation.
    if (v < 6 || v > static_cast<uint64_t>(f.size()) || v > kMaxInputBytes) return std::nullopt;
    f.seek(0);
    return ExtractPreviewPng(f.read(v));
  }
  return std::nullopt;
}

class CShellExtension final : public TwoInterfaceObject<IPersistFile, IExtractImage> {
 public:
  explicit CShellExtension(std::atomic<long>& moduleCount)
      : TwoInterfaceObject(moduleCount, IID_IPersistFile, IID_IExtractImage) {}

  HRESULT IsDirty() override { return S_OK; }
  HRESULT Load(const char16_t* path, uint32_t) override {
    path_ = path ? QString::fromUtf16(path).left(kMaxPath) : QString();
    return S_OK;
  }
  HRESULT Save(const char16_t*, bool) override { return S_OK; }
  HRESULT SaveCompleted(const char16_t*) override { return S_OK; }
  HRESULT GetCurFile(char16_t**) override { return S_OK; }

  HRESULT GetLocation(char16_t* buffer, uint32_t capacity, uint32_t*, const SIZE* size, uint32_t,
                      uint32_t*) override {
    if (buffer && capacity > 0) {
      if (static_cast<uint32_t>(path_.size()) < capacity) {
        std::copy(path_.utf16(), path_.utf16() + path_.size(), buffer);
        buffer[path_.size()] = 0;
      } else {
        buffer[0] = 0;
      }
    }
    if (size) size_ = *size;
    return S_OK;
  }

  HRESULT Extract(HBITMAP* bitmap) override {
    if (!bitmap) return E_POINTER;
    *bitmap = nullptr;
    auto* out = new (std::nothrow) ShellBitmap;
    if (!out) return E_OUTOFMEMORY;
    out->image = XpThumbnail(ReadPreview(path_), size_.cx, size_.cy);
    *bitmap = out;
    return S_OK;
  }

 private:
  ~CShellExtension() override = default;
  QString path_;
  SIZE size_{0, 0};
};

using CShellExtClassFactory = ClassFactory<CShellExtension, IPersistFile>;

}  // namespace

SHELLPREVIEW_EXPORT HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid, void** out) {
  return GetClassObject<CShellExtClassFactory>(CLSID_ThumbarelXP, g_moduleCount, clsid, iid, out);
}

SHELLPREVIEW_EXPORT HRESULT DllCanUnloadNow() {
  return g_moduleCount.load() == 0 ? S_OK : S_FALSE;
}

SHELLPREVIEW_EXPORT HRESULT DllRegisterServer() {
  const QString path = LibraryPathOf(reinterpret_cast<const void*>(&DllRegisterServer));
  if (path.isEmpty()) return E_UNEXPECTED;
  Registry registry;
  // Remove a machine-wide registration of an earlier version; failures are ignored.
  const QString oldServer = "CLSID\\" + kXpClsid + "\\InProcServer32";
  registry.DeleteValue(Hive::ClassesRoot, oldServer, "ThreadingModel");
  registry.DeleteValue(Hive::ClassesRoot, oldServer, "");
  registry.DeleteKey(Hive::ClassesRoot, oldServer);
  registry.DeleteKey(Hive::ClassesRoot, "CLSID\\" + kXpClsid);
  const QString oldHandler = ".pvrl\\ShellEx\\" + kExtractImageKey;
  registry.DeleteValue(Hive::ClassesRoot, oldHandler, "");
  registry.DeleteKey(Hive::ClassesRoot, oldHandler);

  const QString clsKey = "Software\\Classes\\CLSID\\" + kXpClsid;
  registry.CreateKey(Hive::CurrentUser, "Software\\Classes\\.pvrl");
  registry.CreateKey(Hive::CurrentUser, "Software\\Classes\\.pvrl\\ShellEx");
  registry.SetValue(Hive::CurrentUser, "Software\\Classes\\.pvrl\\ShellEx\\" + kExtractImageKey, "",
                    kXpClsid);
  registry.SetValue(Hive::CurrentUser, clsKey, "", "PivarelThumbnail");
  registry.SetValue(Hive::CurrentUser, clsKey + "\\InProcServer32", "", path);
  registry.SetValue(Hive::CurrentUser, clsKey + "\\InProcServer32", "ThreadingModel", "Apartment");
  return S_OK;
}

SHELLPREVIEW_EXPORT HRESULT DllUnregisterServer() {
  Registry registry;
  const QString server = "Software\\Classes\\CLSID\\" + kXpClsid + "\\InProcServer32";
  registry.DeleteValue(Hive::CurrentUser, server, "ThreadingModel");
  registry.DeleteValue(Hive::CurrentUser, server, "");
  registry.DeleteKey(Hive::CurrentUser, server);
  registry.DeleteKey(Hive::CurrentUser, "Software\\Classes\\CLSID\\" + kXpClsid);
  const QString handler = "Software\\Classes\\.pvrl\\ShellEx\\" + kExtractImageKey;
  registry.DeleteValue(Hive::CurrentUser, handler, "");
  registry.DeleteKey(Hive::CurrentUser, handler);
  return S_OK;
}
