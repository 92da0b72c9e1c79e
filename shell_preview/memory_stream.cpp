#include "shell_preview/memory_stream.h"

#include <algorithm>
#include <cstring>

namespace shellpreview {

HRESULT MemoryStream::QueryInterface(const IID& iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IID_IUnknown) {
    *out = static_cast<IUnknown*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG MemoryStream::Release() {
  ULONG left = --m_refs;
  if (left == 0) delete this;
  return left;
}

HRESULT MemoryStream::Read(void* buffer, ULONG count, ULONG* read) {
  int64_t avail = std::max<int64_t>(0, m_bytes.size() - m_pos);
  ULONG n = static_cast<ULONG>(std::min<int64_t>(avail, count));
  if (n > 0) std::memcpy(buffer, m_bytes.constData() + m_pos, n);
  m_pos += n;
  if (read) *read = n;
  return n == count ? S_OK : S_FALSE;
}

HRESULT MemoryStream::Seek(int64_t move, StreamSeek origin, uint64_t* newPosition) {
  int64_t base = origin == STREAM_SEEK_SET ? 0 : origin == STREAM_SEEK_CUR ? m_pos : m_bytes.size();
  int64_t target = base + move;
  if (target < 0) return E_FAIL;
  m_pos = target;
  if (newPosition) *newPosition = static_cast<uint64_t>(m_pos);
  return S_OK;
}

bool ReadWholeStream(IStream* stream, QByteArray& out, int64_t limit) {
  uint64_t end = 0;
  if (!stream || stream->Seek(0, STREAM_SEEK_END, &end) != S_OK) return false;
  // Compared unsigned: a length past the signed range must not wrap below the limit.
  if (limit < 0 || end > static_cast<uint64_t>(limit)) return false;
  if (stream->Seek(0, STREAM_SEEK_SET, nullptr) != S_OK) return false;
  out.resize(static_cast<qsizetype>(end));
  ULONG got = 0;
  if (end > 0 && (stream->Read(out.data(), static_cast<ULONG>(end), &got) < 0 || got != end)) return false;
  return true;
}

}  // namespace shellpreview
