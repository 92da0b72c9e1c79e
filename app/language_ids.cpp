#include "app/language_ids.h"

#include <QLocale>

namespace app {

namespace {

struct LanguageId {
  QLocale::Language language;
  QLocale::Territory territory;  // AnyTerritory: the language's main identifier
  int id;
};

// Identifiers are a primary language number plus 1024 times the sub-language.
constexpr LanguageId kIds[] = {
    {QLocale::English, QLocale::UnitedStates, 1033},
    {QLocale::English, QLocale::UnitedKingdom, 2057},
    {QLocale::English, QLocale::Australia, 3081},
    {QLocale::English, QLocale::Canada, 4105},
    {QLocale::English, QLocale::AnyTerritory, 1033},
    {QLocale::Japanese, QLocale::AnyTerritory, 1041},
    {QLocale::German, QLocale::Austria, 3079},
    {QLocale::German, QLocale::Switzerland, 2055},
    {QLocale::German, QLocale::AnyTerritory, 1031},
    {QLocale::French, QLocale::Belgium, 2060},
    {QLocale::French, QLocale::Canada, 3084},
    {QLocale::French, QLocale::Switzerland, 4108},
    {QLocale::French, QLocale::AnyTerritory, 1036},
    {QLocale::Spanish, QLocale::Mexico, 2058},
    {QLocale::Spanish, QLocale::AnyTerritory, 3082},
    {QLocale::Italian, QLocale::AnyTerritory, 1040},
    {QLocale::Portuguese, QLocale::Brazil, 1046},
    {QLocale::Portuguese, QLocale::AnyTerritory, 2070},
    {QLocale::Dutch, QLocale::Belgium, 2067},
    {QLocale::Dutch, QLocale::AnyTerritory, 1043},
    {QLocale::Chinese, QLocale::Taiwan, 1028},
    {QLocale::Chinese, QLocale::HongKong, 3076},
    {QLocale::Chinese, QLocale::AnyTerritory, 2052},
    {QLocale::Korean, QLocale::AnyTerritory, 1042},
    {QLocale::Russian, QLocale::AnyTerritory, 1049},
    {QLocale::Polish, QLocale::AnyTerritory, 1045},
    {QLocale::Czech, QLocale::AnyTerritory, 1029},
    {QLocale::Danish, QLocale::AnyTerritory, 1030},
    {QLocale::Finnish, QLocale::AnyTerritory, 1035},
    {QLocale::Greek, QLocale::AnyTerritory, 1032},
    {QLocale::Hungarian, QLocale::AnyTerritory, 1038},
    {QLocale::NorwegianBokmal, QLocale::AnyTerritory, 1044},
    {QLocale::Swedish, QLocale::AnyTerritory, 1053},
    {QLocale::Turkish, QLocale::AnyTerritory, 1055},
    {QLocale::Ukrainian, QLocale::AnyTerritory, 1058},
    {QLocale::Hebrew, QLocale::AnyTerritory, 1037},
    {QLocale::Arabic, QLocale::AnyTerritory, 1025},
    {QLocale::Thai, QLocale::AnyTerritory, 1054},
    {QLocale::Vietnamese, QLocale::AnyTerritory, 1066},
    {QLocale::Indonesian, QLocale::AnyTerritory, 1057},
    {QLocale::Romanian, QLocale::AnyTerritory, 1048},
    {QLocale::Slovak, QLocale::AnyTerritory, 1051},
    {QLocale::Slovenian, QLocale::AnyTerritory, 1060},
    {QLocale::Croatian, QLocale::AnyTerritory, 1050},
    {QLocale::Bulgarian, QLocale::AnyTerritory, 1026},
    {QLocale::Catalan, QLocale::AnyTerritory, 1027},
};

}  // namespace

int LanguageIdForLocale(const QLocale& locale) {
  for (const LanguageId& l : kIds)
    if (l.language == locale.language() && l.territory == locale.territory()) return l.id;
  for (const LanguageId& l : kIds)
    if (l.language == locale.language() && l.territory == QLocale::AnyTerritory) return l.id;
  return kEnglishLanguageId;
}

}  // namespace app
