#pragma once
// An in-memory stream over a byte array, the counterpart of a stream on global memory.
#include <QByteArray>
#include <atomic>

#include "shell_preview/component.h"

namespace shellpreview {

class MemoryStream final : public IStream {
 public:
  // Returns a stream with one reference held by the caller.
  static MemoryStream* Create(QByteArray bytes) { return new MemoryStream(std::move(bytes)); }

  HRESULT QueryInterface(const IID& iid, void** out) override;
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override;
  HRESULT Read(void* buffer, ULONG count, ULONG* read) override;
  HRESULT Seek(int64_t move, StreamSeek origin, uint64_t* newPosition) override;

  const QByteArray& Bytes() const { return m_bytes; }

 private:
  explicit MemoryStream(QByteArray bytes) : m_bytes(std::move(bytes)) {}
  std::atomic<ULONG> m_refs{1};
  QByteArray m_bytes;
  int64_t m_pos = 0;
};

// Reads a whole stream from its start, at most `limit` bytes. False when the stream fails
// or is longer than the limit.
bool ReadWholeStream(IStream* stream, QByteArray& out, int64_t limit);

}  // namespace shellpreview
