#pragma once
// The editor's settings file ("Pivarel.ini"): plain sectioned text,
//   [Section]
//   key=value
// read whole and written whole. Sections and keys are matched without regard to case, as
// a private-profile file matches them; sections, keys and lines this program does not
// know are kept in place, so another version's settings survive a save. The file is UTF-8.
//
// A file that cannot be read, or that is not text (a NUL byte, bytes that are not
// UTF-8), reads as empty, so every setting takes its default.
#include <QString>
#include <optional>
#include <vector>

namespace app {

class SettingsStore {
 public:
  // Replaces the content by the file's. False when the file is missing, unreadable or
  // damaged (the store is then empty).
  bool Load(const QString& path);
  // Writes the whole text through a temporary file beside the target that replaces it
  // only when complete. False when it could not be written.
  bool Save(const QString& path) const;

  // The value of key in section; nothing when either is missing.
  std::optional<QString> Value(const QString& section, const QString& key) const;
  QString Text(const QString& section, const QString& key, const QString& def) const;
  // An optional sign and decimal digits at the start of the value (blanks before them
  // skipped); the default when the key is missing or holds no number.
  int Int(const QString& section, const QString& key, int def) const;

  // Sets the value, adding the section (at the end) and the key (at the end of its
  // section) when missing. Line breaks in the value are replaced by blanks.
  void Set(const QString& section, const QString& key, const QString& value);
  void SetInt(const QString& section, const QString& key, int value) {
    Set(section, key, QString::number(value));
  }

  QString ToText() const;
  void FromText(const QString& text);

 private:
  struct Line {
    QString key;  // empty for a line that is not "key=value" (kept as raw)
    QString value;
    QString raw;
  };
  struct Section {
    QString name;
    std::vector<Line> lines;
  };
  Section* FindSection(const QString& name);
  const Section* FindSection(const QString& name) const;

  // Lines before the first section header.
  std::vector<Line> m_preamble;
  std::vector<Section> m_sections;
};

}  // namespace app
