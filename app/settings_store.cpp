#include "app/settings_store.h"

#include <QFile>
#include <QFileInfo>
#include <QStringConverter>
#include <QStringDecoder>

#include "storage/atomic_file.h"

namespace app {

namespace {

// Settings files are small; anything much larger is not one.
constexpr qint64 kMaxSettingsBytes = 4 << 20;

bool SameName(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

bool SettingsStore::Load(const QString& path) {
  m_preamble.clear();
  m_sections.clear();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxSettingsBytes) return false;
  const QByteArray bytes = file.readAll();
  if (bytes.contains('\0')) return false;
  QStringDecoder decode(QStringConverter::Utf8);
  const QString text = decode(bytes);
  if (decode.hasError()) return false;
  FromText(text);
  return true;
}

bool SettingsStore::Save(const QString& path) const {
  // A settings file kept elsewhere through a link (as dotfile managers do) stays linked:
  // the file the link points to is the one replaced.
  const QFileInfo info(path);
  const QString target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : path;
  return storage::WriteFileAtomically(target, ToText().toUtf8());
}

void SettingsStore::FromText(const QString& text) {
  m_preamble.clear();
  m_sections.clear();
  std::vector<Line>* target = &m_preamble;
  QString all = text;
  if (all.startsWith(QChar(0xFEFF))) all.remove(0, 1);
  const QStringList lines = all.split(u'\n');
  for (int n = 0; n < lines.size(); ++n) {
    QString line = lines[n];
    if (line.endsWith(u'\r')) line.chop(1);
    if (n == lines.size() - 1 && line.isEmpty()) break;  // after the last line break
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(u'[') && trimmed.contains(u']')) {
      m_sections.push_back(Section{trimmed.mid(1, trimmed.indexOf(u']') - 1).trimmed(), {}});
      target = &m_sections.back().lines;
      continue;
    }
    const qsizetype eq = line.indexOf(u'=');
    Line l;
    l.raw = line;
    if (eq > 0 && !line.left(eq).trimmed().isEmpty()) {
      l.key = line.left(eq).trimmed();
      l.value = line.mid(eq + 1);
    }
    target->push_back(l);
  }
}

QString SettingsStore::ToText() const {
  QString out;
  auto write = [&out](const std::vector<Line>& lines) {
    for (const Line& l : lines) out += (l.key.isEmpty() ? l.raw : l.key + u'=' + l.value) + u'\n';
  };
  write(m_preamble);
  for (const Section& s : m_sections) {
    out += u'[' + s.name + QStringLiteral("]\n");
    write(s.lines);
  }
  return out;
}

SettingsStore::Section* SettingsStore::FindSection(const QString& name) {
  for (Section& s : m_sections)
    if (SameName(s.name, name)) return &s;
  return nullptr;
}

const SettingsStore::Section* SettingsStore::FindSection(const QString& name) const {
  for (const Section& s : m_sections)
    if (SameName(s.name, name)) return &s;
  return nullptr;
}

std::optional<QString> SettingsStore::Value(const QString& section, const QString& key) const {
  const Section* s = FindSection(section);
  if (s == nullptr) return std::nullopt;
  for (const Line& l : s->lines)
    if (!l.key.isEmpty() && SameName(l.key, key)) return l.value;
  return std::nullopt;
}

QString SettingsStore::Text(const QString& section, const QString& key, const QString& def) const {
  return Value(section, key).value_or(def);
}

int SettingsStore::Int(const QString& section, const QString& key, int def) const {
  const std::optional<QString> v = Value(section, key);
  if (!v) return def;
  const QString t = v->trimmed();
  qsizetype i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) negative = t[i++] == u'-';
  const qsizetype digitsStart = i;
  qint64 value = 0;
  while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') {
    value = value * 10 + (t[i].unicode() - u'0');
    if (value > INT32_MAX) return def;
    ++i;
  }
  if (i == digitsStart) return def;
  return static_cast<int>(negative ? -value : value);
}

void SettingsStore::Set(const QString& section, const QString& key, const QString& value) {
  QString v = value;
  v.replace(u'\r', u' ').replace(u'\n', u' ');
  Section* s = FindSection(section);
  if (s == nullptr) {
    m_sections.push_back(Section{section, {}});
    s = &m_sections.back();
  }
  for (Line& l : s->lines) {
    if (!l.key.isEmpty() && SameName(l.key, key)) {
      l.value = v;
      return;
    }
  }
  // After the section's last key, before trailing blank lines.
  auto at = s->lines.end();
  while (at != s->lines.begin() && std::prev(at)->key.isEmpty() && std::prev(at)->raw.trimmed().isEmpty())
    --at;
  s->lines.insert(at, Line{key, v, {}});
}

}  // namespace app
