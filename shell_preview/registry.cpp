#include "shell_preview/registry.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace shellpreview {

namespace {

// One hive in memory: key path -> {value name -> data}. Key paths use "\\" separators.
struct HiveData {
  QJsonObject keys;

  QString Find(const QString& key) const {
    for (auto it = keys.begin(); it != keys.end(); ++it) {
      if (it.key().compare(key, Qt::CaseInsensitive) == 0) return it.key();
    }
    return {};
  }
  bool IsBelow(const QString& candidate, const QString& key) const {
    return candidate.size() > key.size() && candidate.startsWith(key, Qt::CaseInsensitive) &&
           candidate[key.size()] == u'\\';
  }
};

QString Normalize(const QString& key) {
  QString k = key;
  while (k.endsWith(u'\\')) k.chop(1);
  return k;
}

bool Load(const QString& path, HiveData& hive) {
  QFile f(path);
  if (!f.exists()) return true;
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
  hive.keys = doc.object();
  return true;
}

bool Store(const QString& path, const HiveData& hive) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(QJsonDocument(hive.keys).toJson());
  return f.commit();
}

}  // namespace

Registry::Registry(QString folder) : m_folder(std::move(folder)) {}

QString Registry::DefaultFolder() {
  const QByteArray env = qgetenv("PIVAREL_REGISTRY_DIR");
  if (!env.isEmpty()) return QString::fromLocal8Bit(env);
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Ostrel/Pivarel/registry";
}

QString Registry::FilePath(Hive hive) const {
  return m_folder + (hive == Hive::CurrentUser ? "/HKEY_CURRENT_USER.json" : "/HKEY_CLASSES_ROOT.json");
}

uint32_t Registry::CreateKey(Hive hive, const QString& key) {
  HiveData h;
  if (!Load(FilePath(hive), h)) return kErrorWriteFault;
  const QString k = Normalize(key);
  // Creating a key creates its parents, as the platform does.
  const QStringList parts = k.split(u'\\', Qt::SkipEmptyParts);
  QString path;
  bool changed = false;
  for (const QString& part : parts) {
    path = path.isEmpty() ? part : path + u'\\' + part;
    if (h.Find(path).isEmpty()) {
      h.keys.insert(path, QJsonObject());
      changed = true;
    }
  }
  if (changed && !Store(FilePath(hive), h)) return kErrorWriteFault;
  return kErrorSuccess;
}

uint32_t Registry::SetValue(Hive hive, const QString& key, const QString& name, const QString& data) {
  if (uint32_t e = CreateKey(hive, key)) return e;
  HiveData h;
  if (!Load(FilePath(hive), h)) return kErrorWriteFault;
  const QString found = h.Find(Normalize(key));
  QJsonObject values = h.keys.value(found).toObject();
  values.insert(name, data);
  h.keys.insert(found, values);
  return Store(FilePath(hive), h) ? kErrorSuccess : kErrorWriteFault;
}

uint32_t Registry::DeleteValue(Hive hive, const QString& key, const QString& name) {
  HiveData h;
  if (!Load(FilePath(hive), h)) return kErrorWriteFault;
  const QString found = h.Find(Normalize(key));
  if (found.isEmpty()) return kErrorFileNotFound;
  QJsonObject values = h.keys.value(found).toObject();
  if (!values.contains(name)) return kErrorFileNotFound;
  values.remove(name);
  h.keys.insert(found, values);
  return Store(FilePath(hive), h) ? kErrorSuccess : kErrorWriteFault;
}

uint32_t Registry::DeleteKey(Hive hive, const QString& key) {
  HiveData h;
  if (!Load(FilePath(hive), h)) return kErrorWriteFault;
  const QString found = h.Find(Normalize(key));
  if (found.isEmpty()) return kErrorFileNotFound;
  for (auto it = h.keys.begin(); it != h.keys.end(); ++it) {
    if (h.IsBelow(it.key(), found)) return kErrorAccessDenied;
  }
  h.keys.remove(found);
  return Store(FilePath(hive), h) ? kErrorSuccess : kErrorWriteFault;
}

uint32_t Registry::DeleteTree(Hive hive, const QString& key) {
  HiveData h;
  if (!Load(FilePath(hive), h)) return kErrorWriteFault;
  const QString found = h.Find(Normalize(key));
  if (found.isEmpty()) return kErrorFileNotFound;
  QStringList doomed{found};
  for (auto it = h.keys.begin(); it != h.keys.end(); ++it) {
    if (h.IsBelow(it.key(), found)) doomed.append(it.key());
  }
  for (const QString& k : doomed) h.keys.remove(k);
  return Store(FilePath(hive), h) ? kErrorSuccess : kErrorWriteFault;
}

bool Registry::KeyExists(Hive hive, const QString& key) const {
  HiveData h;
  return Load(FilePath(hive), h) && !h.Find(Normalize(key)).isEmpty();
}

std::optional<QString> Registry::Value(Hive hive, const QString& key, const QString& name) const {
  HiveData h;
  if (!Load(FilePath(hive), h)) return std::nullopt;
  const QString found = h.Find(Normalize(key));
  if (found.isEmpty()) return std::nullopt;
  const QJsonObject values = h.keys.value(found).toObject();
  if (!values.contains(name)) return std::nullopt;
  return values.value(name).toString();
}

}  // namespace shellpreview
