#include "plugin_host/plugin_scan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "platform/files.h"

namespace plugin_host {

namespace {

bool IsExecutableFile(const QString& path) {
  const QFileInfo info(path);
  return info.isFile() && platform::CanRun(QFile::encodeName(path).toStdString());
}

PluginEntry MakeEntry(const QString& name, int interpreter) {
  PluginEntry e;
  e.interpreter = interpreter;
  const qsizetype dot = name.lastIndexOf(u'.');
  e.baseName = dot < 0 ? name : name.left(dot);
  e.extension = dot < 0 ? QString() : name.mid(dot);
  return e;
}

}  // namespace

InterpreterTable DefaultInterpreters() {
  InterpreterTable t;
  t[0].extension = QStringLiteral(".py");
  t[0].command = QStringLiteral("python3");
  return t;
}

bool PluginEntry::IsProgram() const {
  return interpreter == kProgramPlugin || extension.compare(u".exe", Qt::CaseInsensitive) == 0;
}

std::vector<PluginEntry> ScanPlugins(const QString& folder, const InterpreterTable& interpreters) {
  std::vector<PluginEntry> entries;
  QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
  std::sort(names.begin(), names.end());
  for (int k = kProgramPlugin; k < kInterpreterRows; ++k) {
    const QString extension =
        k == kProgramPlugin ? QString() : interpreters[static_cast<size_t>(k)].extension;
    if (k != kProgramPlugin && extension.isEmpty()) continue;
    for (const QString& name : names) {
      const QString path = folder + u'/' + name;
      bool match;
      if (k == kProgramPlugin) {
        match =
            (name.endsWith(u".exe", Qt::CaseInsensitive) || !name.contains(u'.')) && IsExecutableFile(path);
      } else {
        match = name.endsWith(extension, Qt::CaseInsensitive) && QFileInfo(path).isFile();
      }
      if (!match) continue;
      entries.push_back(MakeEntry(name, k));
      if (static_cast<int>(entries.size()) == kMaxPlugins) return entries;
    }
  }
  return entries;
}

std::vector<PluginMenuItem> BuildPluginMenu(const std::vector<PluginEntry>& entries) {
  std::vector<PluginMenuItem> items;
  int previous = kProgramPlugin;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].interpreter != previous) {
      items.push_back(PluginMenuItem{true, {}, 0});
      previous = entries[i].interpreter;
    }
    items.push_back(PluginMenuItem{false, entries[i].baseName, kPluginCommandBase + static_cast<int>(i)});
  }
  return items;
}

}  // namespace plugin_host
