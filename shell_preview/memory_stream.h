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
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override;
  HRESULT Read(void* buffer, ULONG count, ULONG* read) override;
  HRESULT Seek(int64_t move, StreamSeek origin, uint64_t* newPosition) override;

  const QByteArray& Bytes() const { return bytes_; }

 private:
  explicit MemoryStream(QByteArray bytes) : bytes_(std::move(bytes)) {}
  std::atomic<ULONG> refs_{1};
  QByteArray bytes_;
  int64_t pos_ = 0;
};

// Reads a whole stream from its start, at most `limit` bytes. False when the stream fails
// or is longer than the limit.
bool ReadWholeStream(IStream* stream, QByteArray& out, int64_t limit);

}  // namespace shellpreview
