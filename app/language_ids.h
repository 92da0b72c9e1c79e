#pragma once
// The numeric language identifiers that name language files ("1033.txt" English, United
// States; "1041.txt" Japanese), from a locale.
class QLocale;

namespace app {

inline constexpr int kEnglishLanguageId = 1033;

// The identifier of the locale's language and country; the language's main identifier
// when the country is not listed; 1033 for a language that is not listed.
int LanguageIdForLocale(const QLocale& locale);

}  // namespace app
