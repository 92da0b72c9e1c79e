#pragma once
// Language texts: looked up by section and key, falling back to the built-in English
// default that the caller passes. The editor loads language files; everything else
// uses the defaults.
#include <QString>

namespace core {

class LanguageTexts {
 public:
  virtual ~LanguageTexts() = default;
  virtual QString Text(const QString& section, const QString& key, const QString& fallback) const {
    (void)section;
    (void)key;
    return fallback;
  }
};

// The built-in English texts.
const LanguageTexts& DefaultLanguage();

}  // namespace core
