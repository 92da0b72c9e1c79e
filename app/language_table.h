#pragma once
// The user-interface texts: a fixed table of (section, key, identifier, English text) with
// 150 "Controls", 4 "Messages" and 6 "ToolTip" entries, whose texts a language file
// (Language/<id>.txt, sectioned key-value text) may replace; and the "Menu" section of
// the same file, which names menu items by key.
//
// Keys repeated within a section ("From", "To", "LightDir", ...) take the same value from
// the file for every entry. Values are cut at 255 characters and end at the first
// character below 32; an empty or missing value keeps the built-in text, and so does a
// whole section the file lacks. Texts that begin with a blank keep it.
#include <QHash>
#include <QString>
#include <vector>

#include "core/language.h"

namespace app {

struct LanguageEntry {
  QString section;  // "Controls", "Messages" or "ToolTip"
  QString key;
  int id = 0;
  QString builtIn;
  QString text;  // the built-in text or the language file's
};

// A menu item named by the "Menu" section: a top-level popup by its position
// (commandId 0) or an item of a popup by its command identifier. Made from the menu's
// command table (menu_commands.h).
struct MenuTextEntry {
  const char* key;
  int popup;
  int commandId;
};
const std::vector<MenuTextEntry>& MenuTextTable();

// Menu text as the file writes it: backslash-t is a tab, other backslashes are dropped
// (the character after them is kept).
QString UnescapeMenuText(const QString& value);

inline constexpr int kLanguageValueChars = 255;

class LanguageTable : public core::LanguageTexts {
 public:
  LanguageTable();  // the built-in texts

  // Replaces texts by the file's. False when the file cannot be opened (every built-in
  // text stays). The file's "Menu" section is read too (see MenuText).
  bool Load(const QString& path);

  // The text of the first entry of section with that key, else fallback.
  QString Text(const QString& section, const QString& key, const QString& fallback) const override;
  // The text of the first entry of section with that identifier; empty when none.
  QString ById(const QString& section, int id) const;
  // The file's text for a menu key (unescaped); empty when the file has none.
  QString MenuText(const QString& key) const;

  const std::vector<LanguageEntry>& Entries() const { return m_entries; }

 private:
  std::vector<LanguageEntry> m_entries;
  QHash<QString, QString> m_menu;
};

// Language/<id>.txt beside the program, else share/pivarel/Language/<id>.txt in the
// program's folder or one of its parents (build tree and install prefix). Empty when
// neither exists.
QString FindLanguageFile(int languageId);

}  // namespace app
