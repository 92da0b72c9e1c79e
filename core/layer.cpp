#include "core/layer.h"

namespace core {

QString CutToCapacity(const QString& s, int capacity) {
  const qsizetype limit = capacity > 0 ? capacity - 1 : 0;
  if (s.size() <= limit) return s;
  qsizetype n = limit;
  if (n > 0 && s[n - 1].isHighSurrogate()) --n;
  return s.left(n);
}

}  // namespace core
