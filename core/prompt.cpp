#include "core/prompt.h"

#include <cstdio>

namespace core {

void StderrPrompt::Message(const QString& text) {
  std::fprintf(stderr, "Pivarel: %s\n", text.toUtf8().constData());
}

bool StderrPrompt::Question(const QString& text) {
  std::fprintf(stderr, "Pivarel: %s\n", text.toUtf8().constData());
  return true;
}

}  // namespace core
