#pragma once
// A minimal component layer for the two shell preview libraries: result codes, class and
// interface identifiers, IUnknown and the handful of shell interfaces the libraries serve,
// with exactly the methods they use. The desktop shell (or a test) loads a library, asks
// DllGetClassObject for a class factory and drives the objects through these interfaces.
#include <QImage>
#include <cstdint>
#include <cstring>

namespace shellpreview {

using HRESULT = int32_t;
using ULONG = uint32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);

// Platform error e (positive) as a result: 0x80070000 OR (e AND 0xFFFF).
constexpr HRESULT HRESULT_FROM_WIN32(uint32_t e) {
  return static_cast<int32_t>(e) <= 0 ? static_cast<HRESULT>(e)
                                      : static_cast<HRESULT>(0x80070000u | (e & 0xFFFFu));
}

struct GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
  bool operator==(const GUID& o) const { return std::memcmp(this, &o, sizeof(GUID)) == 0; }
};
using IID = GUID;
using CLSID = GUID;

constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID IID_IPersistFile = {0x0000010b, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID IID_IInitializeWithStream = {
    0xb824b49d, 0x22ac, 0x4161, {0xac, 0x8a, 0x99, 0x16, 0xe8, 0xfa, 0x3f, 0x7f}};
constexpr IID IID_IThumbnailProvider = {
    0xe357fccd, 0xa995, 0x4576, {0xb0, 0x1f, 0x23, 0x46, 0x30, 0x15, 0x4e, 0x96}};
constexpr IID IID_IExtractImage = {
    0xBB2E617C, 0x0920, 0x11d1, {0x9A, 0x0B, 0x00, 0xC0, 0x4F, 0xC2, 0xD6, 0xC1}};

constexpr CLSID CLSID_ThumbarelVista = {
    0x6F2C9A10, 0x3B7E, 0x4d21, {0x9C, 0x55, 0x1A, 0x8E, 0x0D, 0x47, 0xB3, 0xF6}};
constexpr CLSID CLSID_ThumbarelXP = {
    0x9E41D7B2, 0x5C08, 0x4a6f, {0x8B, 0x13, 0x72, 0xC4, 0xF0, 0xA9, 0x5D, 0x2E}};

// A bitmap handed back to the shell; the receiver owns it and frees it with DeleteBitmap.
struct ShellBitmap {
  QImage image;
};
using HBITMAP = ShellBitmap*;
inline void DeleteBitmap(HBITMAP b) {
  delete b;
}

struct SIZE {
  int32_t cx;
  int32_t cy;
};

class IUnknown {
 public:
  virtual HRESULT QueryInterface(const IID& iid, void** out) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  virtual ~IUnknown() = default;
};

class IClassFactory : public IUnknown {
 public:
  virtual HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** out) = 0;
  virtual HRESULT LockServer(bool lock) = 0;
};

enum StreamSeek : uint32_t { STREAM_SEEK_SET = 0, STREAM_SEEK_CUR = 1, STREAM_SEEK_END = 2 };

class IStream : public IUnknown {
 public:
  // Reads up to `count` bytes; *read receives the number read. S_FALSE when fewer were read.
  virtual HRESULT Read(void* buffer, ULONG count, ULONG* read) = 0;
  virtual HRESULT Seek(int64_t move, StreamSeek origin, uint64_t* newPosition) = 0;
};

class IInitializeWithStream : public IUnknown {
 public:
  virtual HRESULT Initialize(IStream* stream, uint32_t mode) = 0;
};

enum WTS_ALPHATYPE : uint32_t { WTSAT_UNKNOWN = 0, WTSAT_RGB = 1, WTSAT_ARGB = 2 };

class IThumbnailProvider : public IUnknown {
 public:
  virtual HRESULT GetThumbnail(uint32_t cx, HBITMAP* bitmap, WTS_ALPHATYPE* alpha) = 0;
};

class IPersistFile : public IUnknown {
 public:
  virtual HRESULT IsDirty() = 0;
  virtual HRESULT Load(const char16_t* path, uint32_t mode) = 0;
  virtual HRESULT Save(const char16_t* path, bool remember) = 0;
  virtual HRESULT SaveCompleted(const char16_t* path) = 0;
  virtual HRESULT GetCurFile(char16_t** path) = 0;
};

class IExtractImage : public IUnknown {
 public:
  virtual HRESULT GetLocation(char16_t* buffer, uint32_t capacity, uint32_t* priority, const SIZE* size,
                              uint32_t colorDepth, uint32_t* flags) = 0;
  virtual HRESULT Extract(HBITMAP* bitmap) = 0;
};

// The four exports of each library.
using DllGetClassObjectFn = HRESULT (*)(const CLSID&, const IID&, void**);
using DllCanUnloadNowFn = HRESULT (*)();
using DllRegisterServerFn = HRESULT (*)();
using DllUnregisterServerFn = HRESULT (*)();

}  // namespace shellpreview
