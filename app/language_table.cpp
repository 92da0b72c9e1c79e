#include "app/language_table.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "app/control_texts.h"
#include "app/menu_commands.h"
#include "storage/text_store.h"

namespace app {

namespace {

struct BuiltInText {
  const char* key;
  int id;
  const char* text;
};

// The order matters: lookups by key or identifier take the first entry.
const BuiltInText kControls[] = {
#define PIVAREL_CONTROL_TEXT_ROW(name, key, id, text) {key, id, text},
    PIVAREL_CONTROL_TEXTS(PIVAREL_CONTROL_TEXT_ROW)
#undef PIVAREL_CONTROL_TEXT_ROW
};

const BuiltInText kMessages[] = {
    {"NotSaved", 6500, "File Not Saved. Are you sure?"},
    {"DelLayer", 6501, "Delete Layer. Are you sure?"},
    {"CantAddLayer", 6503, "Can't add more layer"},
    {"AnimNotSupport", 6502, "Only .gif/.png support Animation"},
};

const BuiltInText kToolTips[] = {
    {"AddLayer", 6600, "Add Layer"},
    {"DupLayer", 6601, "Duplicate Layer"},
    {"DelLayer", 6602, "Delete Layer"},
    {"MoveBg", 6603, "Move Layer To Background"},
    {"MoveFg", 6604, "Move Layer to Foreground"},
    {"DragIcon", 6605, "Drag:Move / Ctrl+Drag:Animate"},
};

}  // namespace

const std::vector<MenuTextEntry>& MenuTextTable() {
  static const std::vector<MenuTextEntry> table = [] {
    std::vector<MenuTextEntry> t;
    for (int p = 0; p < static_cast<int>(MenuPopups().size()); ++p) {
      t.push_back({MenuPopups()[static_cast<size_t>(p)].languageKey, p, 0});
      for (const MenuCommand& c : MenuCommands())
        if (c.popup == p && c.languageKey != nullptr) t.push_back({c.languageKey, p, c.id});
    }
    return t;
  }();
  return table;
}

QString UnescapeMenuText(const QString& value) {
  QString out;
  out.reserve(value.size());
  for (qsizetype i = 0; i < value.size(); ++i) {
    if (value[i] != u'\\') {
      out += value[i];
    } else if (i + 1 < value.size() && value[i + 1] == u't') {
      out += u'\t';
      ++i;
    }
  }
  return out;
}

LanguageTable::LanguageTable() {
  auto add = [this](const char* section, const BuiltInText* begin, const BuiltInText* end) {
    for (const BuiltInText* t = begin; t != end; ++t) {
      const QString text = QString::fromUtf8(t->text);
      m_entries.push_back(
          LanguageEntry{QString::fromLatin1(section), QString::fromLatin1(t->key), t->id, text, text});
    }
  };
  add("Controls", std::begin(kControls), std::end(kControls));
  add("Messages", std::begin(kMessages), std::end(kMessages));
  add("ToolTip", std::begin(kToolTips), std::end(kToolTips));
}

bool LanguageTable::Load(const QString& path) {
  storage::TextStoreReader reader;
  reader.SetRepairUtf8(true);
  if (path.isEmpty() || !reader.Open(path)) return false;
  QString section;
  bool found = false;
  for (LanguageEntry& e : m_entries) {
    if (e.section != section) {
      section = e.section;
      found = reader.FindSection(section);
    }
    if (!found) continue;  // a section the file lacks keeps the built-in texts
    const QString value = reader.ReadText(e.key, QString(), kLanguageValueChars + 1);
    if (!value.isEmpty()) e.text = value;
  }
  m_menu.clear();
  if (reader.FindSection(QStringLiteral("Menu"))) {
    for (const MenuTextEntry& m : MenuTextTable()) {
      const QString key = QString::fromLatin1(m.key);
      const QString value = reader.ReadText(key, QString(), kLanguageValueChars + 1);
      if (!value.isEmpty()) m_menu.insert(key, UnescapeMenuText(value));
    }
  }
  return true;
}

QString LanguageTable::Text(const QString& section, const QString& key, const QString& fallback) const {
  for (const LanguageEntry& e : m_entries)
    if (e.section == section && e.key == key) return e.text;
  return fallback;
}

QString LanguageTable::ById(const QString& section, int id) const {
  for (const LanguageEntry& e : m_entries)
    if (e.section == section && e.id == id) return e.text;
  return QString();
}

QString LanguageTable::MenuText(const QString& key) const {
  return m_menu.value(key);
}

QString FindLanguageFile(int languageId) {
  const QString name = QStringLiteral("Language/%1.txt").arg(languageId);
  const QString program = QCoreApplication::applicationDirPath();
  const QString beside = program + u'/' + name;
  if (QFileInfo(beside).isFile()) return beside;
  QDir dir(program);
  for (int up = 0; up < 4; ++up) {
    const QString candidate = dir.filePath(QStringLiteral("share/pivarel/") + name);
    if (QFileInfo(candidate).isFile()) return QDir::cleanPath(candidate);
    if (!dir.cdUp()) break;
  }
  return QString();
}

}  // namespace app
