// Loads each shell preview library with dlopen and drives it as a shell would.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "shell_preview/component.h"
#include "shell_preview/fixtures.h"
#include "shell_preview/memory_stream.h"
#include "shell_preview/registry.h"
#include "shell_preview/xp_thumbnail.h"

using namespace shellpreview;

namespace {

struct Library {
  explicit Library(const char* path) {
    handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return;
    getClassObject = reinterpret_cast<DllGetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
    canUnloadNow = reinterpret_cast<DllCanUnloadNowFn>(dlsym(handle, "DllCanUnloadNow"));
    registerServer = reinterpret_cast<DllRegisterServerFn>(dlsym(handle, "DllRegisterServer"));
    unregisterServer = reinterpret_cast<DllUnregisterServerFn>(dlsym(handle, "DllUnregisterServer"));
  }
  ~Library() {
    if (handle) dlclose(handle);
  }
  bool Complete() const {
    return handle && getClassObject && canUnloadNow && registerServer && unregisterServer;
  }
  void* handle = nullptr;
  DllGetClassObjectFn getClassObject = nullptr;
  DllCanUnloadNowFn canUnloadNow = nullptr;
  DllRegisterServerFn registerServer = nullptr;
  DllUnregisterServerFn unregisterServer = nullptr;
};

QColor Pixel(const QImage& img, int x, int y) {
  return QColor::fromRgba(img.pixel(x, y));
}

class ShellLibraries : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(registryDir.isValid());
    qputenv("PIVAREL_REGISTRY_DIR", registryDir.path().toLocal8Bit());
  }
  void TearDown() override { qunsetenv("PIVAREL_REGISTRY_DIR"); }
  QTemporaryDir registryDir;
};

TEST_F(ShellLibraries, VistaProviderGivesTheFirstPreviewOverGrey) {
  Library lib(THUMBAREL_VISTA_PATH);
  ASSERT_TRUE(lib.Complete()) << dlerror();
  EXPECT_EQ(lib.canUnloadNow(), S_OK);

  void* out = nullptr;
  EXPECT_EQ(lib.getClassObject(CLSID_ThumbarelXP, IID_IClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
  ASSERT_EQ(lib.getClassObject(CLSID_ThumbarelVista, IID_IClassFactory, &out), S_OK);
  auto* factory = static_cast<IClassFactory*>(out);
  EXPECT_EQ(lib.canUnloadNow(), S_FALSE);

  EXPECT_EQ(factory->CreateInstance(factory, IID_IThumbnailProvider, &out), CLASS_E_NOAGGREGATION);
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IInitializeWithStream, &out), S_OK);
  auto* init = static_cast<IInitializeWithStream*>(out);
  ASSERT_EQ(init->QueryInterface(IID_IThumbnailProvider, &out), S_OK);
  auto* provider = static_cast<IThumbnailProvider*>(out);
  EXPECT_EQ(init->QueryInterface(IID_IExtractImage, &out), E_NOINTERFACE);

  HBITMAP bitmap = nullptr;
  WTS_ALPHATYPE alpha = WTSAT_UNKNOWN;
  EXPECT_EQ(provider->GetThumbnail(96, &bitmap, &alpha), E_FAIL);  // not initialised

  QImage half(10, 6, QImage::Format_ARGB32);
  half.fill(Qt::transparent);
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 6; ++y) half.setPixel(x, y, qRgba(0, 0, 255, 255));
  const QByteArray png = test_support::Encode(half);
  MemoryStream* stream = MemoryStream::Create(fixtures::Document({png, fixtures::Png(3, 3, Qt::red)}));
  EXPECT_EQ(init->Initialize(stream, 0), S_OK);
  stream->Release();

  ASSERT_EQ(provider->GetThumbnail(96, &bitmap, &alpha), S_OK);
  EXPECT_EQ(alpha, WTSAT_RGB);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->image.size(), QSize(10, 6));  // the requested size is not used
  EXPECT_EQ(Pixel(bitmap->image, 1, 1), QColor(0, 0, 255));
  EXPECT_EQ(Pixel(bitmap->image, 8, 1), QColor(200, 200, 200));
  DeleteBitmap(bitmap);

  // A stream without a picture replaces the previous one: no thumbnail.
  stream = MemoryStream::Create(QByteArray("not a document"));
  init->Initialize(stream, 0);
  stream->Release();
  EXPECT_EQ(provider->GetThumbnail(96, &bitmap, &alpha), E_FAIL);

  EXPECT_EQ(factory->LockServer(true), S_OK);
  provider->Release();
  init->Release();
  factory->Release();
  EXPECT_EQ(lib.canUnloadNow(), S_FALSE);  // the server lock
  factory = nullptr;
  ASSERT_EQ(lib.getClassObject(CLSID_ThumbarelVista, IID_IUnknown, &out), S_OK);
  static_cast<IClassFactory*>(out)->LockServer(false);
  static_cast<IUnknown*>(out)->Release();
  EXPECT_EQ(lib.canUnloadNow(), S_OK);
}

// A stream that reports a length past the signed 64-bit range and then fills every byte
// asked of it, as a faulty stream might.
class HugeStream final : public IStream {
 public:
  HRESULT QueryInterface(const IID&, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT Read(void* buffer, ULONG count, ULONG* read) override {
    std::memset(buffer, 'P', count);
    if (read) *read = count;
    return S_OK;
  }
  HRESULT Seek(int64_t, StreamSeek origin, uint64_t* newPosition) override {
    if (newPosition) *newPosition = origin == STREAM_SEEK_END ? (1ULL << 63) + 100 : 0;
    return S_OK;
  }
};

TEST_F(ShellLibraries, VistaRefusesAStreamLongerThanItReads) {
  Library lib(THUMBAREL_VISTA_PATH);
  ASSERT_TRUE(lib.Complete());
  void* out = nullptr;
  ASSERT_EQ(lib.getClassObject(CLSID_ThumbarelVista, IID_IClassFactory, &out), S_OK);
  auto* factory = static_cast<IClassFactory*>(out);
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IThumbnailProvider, &out), S_OK);
  auto* provider = static_cast<IThumbnailProvider*>(out);
  ASSERT_EQ(provider->QueryInterface(IID_IInitializeWithStream, &out), S_OK);
  auto* init = static_cast<IInitializeWithStream*>(out);

  HugeStream stream;
  EXPECT_EQ(init->Initialize(&stream, 0), S_OK);
  HBITMAP bitmap = nullptr;
  EXPECT_EQ(provider->GetThumbnail(96, &bitmap, nullptr), E_FAIL);

  init->Release();
  provider->Release();
  factory->Release();
  EXPECT_EQ(lib.canUnloadNow(), S_OK);
}

TEST_F(ShellLibraries, VistaRegistersAndUnregistersItsEntries) {
  Library lib(THUMBAREL_VISTA_PATH);
  ASSERT_TRUE(lib.Complete());
  ASSERT_EQ(lib.registerServer(), S_OK);
  Registry reg(registryDir.path());
  const QString cls = "Software\\Classes\\CLSID\\{6F2C9A10-3B7E-4d21-9C55-1A8E0D47B3F6}";
  EXPECT_EQ(reg.Value(Hive::CurrentUser, cls, ""), QString("Pvrl/Skin Browser"));
  EXPECT_EQ(reg.Value(Hive::CurrentUser, cls + "\\InProcServer32", ""),
            QFileInfo(THUMBAREL_VISTA_PATH).absoluteFilePath());
  EXPECT_EQ(reg.Value(Hive::CurrentUser, cls + "\\InProcServer32", "ThreadingModel"), QString("Apartment"));
  for (const char* ext : {".pvrl", ".skin"}) {
    EXPECT_EQ(
        reg.Value(Hive::CurrentUser,
                  QString("Software\\Classes\\%1\\ShellEx\\{e357fccd-a995-4576-b01f-234630154e96}").arg(ext),
                  ""),
        QString("{6F2C9A10-3B7E-4d21-9C55-1A8E0D47B3F6}"));
  }
  ASSERT_EQ(lib.unregisterServer(), S_OK);
  EXPECT_FALSE(reg.KeyExists(Hive::CurrentUser, cls));
  EXPECT_FALSE(reg.KeyExists(Hive::CurrentUser,
                             "Software\\Classes\\.skin\\ShellEx\\{e357fccd-a995-4576-b01f-234630154e96}"));
  EXPECT_EQ(lib.unregisterServer(), S_OK);  // nothing left: missing keys count as success
}

TEST_F(ShellLibraries, XpExtractorDrawsTheFittedPreviewOnGrey) {
  Library lib(THUMBAREL_XP_PATH);
  ASSERT_TRUE(lib.Complete()) << dlerror();
  QTemporaryDir dir;
  const QString path = dir.filePath("wide.pvrl");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(fixtures::Document({fixtures::Png(400, 100, Qt::blue)}));
  }
  void* out = nullptr;
  EXPECT_EQ(lib.getClassObject(CLSID_ThumbarelXP, IID_IPersistFile, &out), E_NOINTERFACE);
  ASSERT_EQ(lib.getClassObject(CLSID_ThumbarelXP, IID_IClassFactory, &out), S_OK);
  auto* factory = static_cast<IClassFactory*>(out);
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IPersistFile, &out), S_OK);
  auto* persist = static_cast<IPersistFile*>(out);
  ASSERT_EQ(persist->QueryInterface(IID_IExtractImage, &out), S_OK);
  auto* extract = static_cast<IExtractImage*>(out);

  EXPECT_EQ(persist->Load(reinterpret_cast<const char16_t*>(path.utf16()), 0), S_OK);
  char16_t location[300];
  const SIZE size{96, 96};
  EXPECT_EQ(extract->GetLocation(location, 300, nullptr, &size, 32, nullptr), S_OK);
  EXPECT_EQ(QString::fromUtf16(location), path);
  EXPECT_EQ(extract->GetLocation(location, 3, nullptr, &size, 32, nullptr), S_OK);
  EXPECT_EQ(location[0], 0);  // too small: empty text
  EXPECT_EQ(extract->Extract(nullptr), E_POINTER);

  HBITMAP bitmap = nullptr;
  ASSERT_EQ(extract->Extract(&bitmap), S_OK);
  ASSERT_EQ(bitmap->image.size(), QSize(96, 96));
  EXPECT_EQ(Pixel(bitmap->image, 48, 35), QColor(211, 211, 211));
  EXPECT_EQ(Pixel(bitmap->image, 48, 36), QColor(0, 0, 255));
  EXPECT_EQ(Pixel(bitmap->image, 48, 59), QColor(0, 0, 255));
  EXPECT_EQ(Pixel(bitmap->image, 48, 60), QColor(211, 211, 211));
  DeleteBitmap(bitmap);

  // No magic: a plain grey square.
  const QString junk = dir.filePath("junk.pvrl");
  {
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("junk");
  }
  persist->Load(reinterpret_cast<const char16_t*>(junk.utf16()), 0);
  ASSERT_EQ(extract->Extract(&bitmap), S_OK);
  EXPECT_EQ(Pixel(bitmap->image, 48, 48), QColor(211, 211, 211));
  DeleteBitmap(bitmap);

  // A PNG file named .pvrl is drawn as itself: 20 x 40 fitted to 48 x 96 at (24, 0).
  const QString plainPng = dir.filePath("plain.pvrl");
  {
    QFile f(plainPng);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(fixtures::Png(20, 40, Qt::red));
  }
  persist->Load(reinterpret_cast<const char16_t*>(plainPng.utf16()), 0);
  ASSERT_EQ(extract->Extract(&bitmap), S_OK);
  EXPECT_EQ(Pixel(bitmap->image, 23, 48), QColor(211, 211, 211));
  EXPECT_EQ(Pixel(bitmap->image, 24, 48), QColor(255, 0, 0));
  EXPECT_EQ(Pixel(bitmap->image, 71, 48), QColor(255, 0, 0));
  EXPECT_EQ(Pixel(bitmap->image, 72, 48), QColor(211, 211, 211));
  DeleteBitmap(bitmap);

  extract->Release();
  persist->Release();
  EXPECT_EQ(lib.canUnloadNow(), S_FALSE);
  factory->Release();
  EXPECT_EQ(lib.canUnloadNow(), S_OK);
}

TEST_F(ShellLibraries, XpRegistersUnderTheCurrentUserAndRemovesTheOldMachineEntries) {
  Library lib(THUMBAREL_XP_PATH);
  ASSERT_TRUE(lib.Complete());
  Registry reg(registryDir.path());
  const QString clsid = "{9E41D7B2-5C08-4a6f-8B13-72C4F0A95D2E}";
  reg.SetValue(Hive::ClassesRoot, "CLSID\\" + clsid + "\\InProcServer32", "", "old");
  reg.SetValue(Hive::ClassesRoot, ".pvrl\\ShellEx\\{BB2E617C-0920-11d1-9A0B-00C04FC2D6C1}", "", clsid);

  ASSERT_EQ(lib.registerServer(), S_OK);
  EXPECT_FALSE(reg.KeyExists(Hive::ClassesRoot, "CLSID\\" + clsid));
  EXPECT_FALSE(reg.KeyExists(Hive::ClassesRoot, ".pvrl\\ShellEx\\{BB2E617C-0920-11d1-9A0B-00C04FC2D6C1}"));
  const QString cls = "Software\\Classes\\CLSID\\" + clsid;
  EXPECT_EQ(reg.Value(Hive::CurrentUser, cls, ""), QString("PivarelThumbnail"));
  EXPECT_EQ(reg.Value(Hive::CurrentUser, cls + "\\InProcServer32", "ThreadingModel"), QString("Apartment"));
  EXPECT_EQ(reg.Value(Hive::CurrentUser,
                      "Software\\Classes\\.pvrl\\ShellEx\\{BB2E617C-0920-11d1-9A0B-00C04FC2D6C1}", ""),
            clsid);

  ASSERT_EQ(lib.unregisterServer(), S_OK);
  EXPECT_FALSE(reg.KeyExists(Hive::CurrentUser, cls));
  EXPECT_FALSE(reg.KeyExists(Hive::CurrentUser,
                             "Software\\Classes\\.pvrl\\ShellEx\\{BB2E617C-0920-11d1-9A0B-00C04FC2D6C1}"));
  EXPECT_TRUE(reg.KeyExists(Hive::CurrentUser, "Software\\Classes\\.pvrl\\ShellEx"));
}

TEST(XpPlacement, FitsWidthThenHeight) {
  const struct {
    uint32_t w0, h0, W, H;
    QRect expected;
  } cases[] = {
      {400, 100, 96, 96, QRect(0, 36, 96, 24)}, {100, 400, 96, 96, QRect(36, 0, 24, 96)},
      {50, 50, 96, 96, QRect(0, 0, 96, 96)},    {0, 50, 96, 96, QRect(48, 48, 0, 0)},
      {33, 10, 100, 20, QRect(17, 0, 66, 20)},
  };
  for (const auto& c : cases) EXPECT_EQ(XpPlacement(c.w0, c.h0, c.W, c.H), c.expected) << c.w0 << "x" << c.h0;
}

}  // namespace
