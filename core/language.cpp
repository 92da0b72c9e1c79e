#include "core/language.h"

namespace core {

const LanguageTexts& DefaultLanguage() {
  static const LanguageTexts texts;
  return texts;
}

}  // namespace core
