#pragma once
// The pieces both shell preview libraries share: the module count (live objects plus
// server locks, changed atomically), and a class factory for one object type.
#include <atomic>
#include <new>

#include "shell_preview/component.h"

namespace shellpreview {

// Holds one unit of a module count for as long as it lives.
class ModuleUnit {
 public:
  explicit ModuleUnit(std::atomic<long>& count) : m_count(count) { ++m_count; }
  ~ModuleUnit() { --m_count; }
  ModuleUnit(const ModuleUnit&) = delete;
  ModuleUnit& operator=(const ModuleUnit&) = delete;

 private:
  std::atomic<long>& m_count;
};

// An object that serves two interfaces: First (also answered as IUnknown) and Second,
// with a reference count starting at 1, counted in the module count while it lives.
template <class First, class Second>
class TwoInterfaceObject : public First, public Second {
 public:
  TwoInterfaceObject(std::atomic<long>& moduleCount, const IID& firstIid, const IID& secondIid)
      : m_unit(moduleCount), m_firstIid(firstIid), m_secondIid(secondIid) {}

  HRESULT QueryInterface(const IID& iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == m_firstIid) {
      *out = static_cast<First*>(this);
    } else if (iid == m_secondIid) {
      *out = static_cast<Second*>(this);
    } else {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    const ULONG left = --m_refs;
    if (left == 0) delete this;
    return left;
  }

 protected:
  ~TwoInterfaceObject() override = default;

 private:
  ModuleUnit m_unit;
  const IID& m_firstIid;
  const IID& m_secondIid;
  std::atomic<ULONG> m_refs{1};
};

// Makes Object (constructed from the module count). Object's first interface is
// FirstInterface; the creation reference is dropped through it after the requested
// interface has been answered.
template <class Object, class FirstInterface>
class ClassFactory final : public IClassFactory {
 public:
  explicit ClassFactory(std::atomic<long>& moduleCount) : m_moduleCount(moduleCount), m_unit(moduleCount) {}

  HRESULT QueryInterface(const IID& iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
      *out = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    const ULONG left = --m_refs;
    if (left == 0) delete this;
    return left;
  }

  HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* object = new (std::nothrow) Object(m_moduleCount);
    if (!object) return E_OUTOFMEMORY;
    const HRESULT hr = object->QueryInterface(iid, out);
    static_cast<FirstInterface*>(object)->Release();
    return hr;
  }
  HRESULT LockServer(bool lock) override {
    if (lock) {
      ++m_moduleCount;
    } else {
      --m_moduleCount;
    }
    return S_OK;
  }

 private:
  ~ClassFactory() override = default;
  std::atomic<long>& m_moduleCount;
  ModuleUnit m_unit;
  std::atomic<ULONG> m_refs{1};
};

// DllGetClassObject for a library that serves one class.
template <class Factory>
HRESULT GetClassObject(const CLSID& served, std::atomic<long>& moduleCount, const CLSID& clsid,
                       const IID& iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!(clsid == served)) return CLASS_E_CLASSNOTAVAILABLE;
  auto* factory = new (std::nothrow) Factory(moduleCount);
  if (!factory) return E_OUTOFMEMORY;
  const HRESULT hr = factory->QueryInterface(iid, out);
  factory->Release();
  return hr;
}

}  // namespace shellpreview
