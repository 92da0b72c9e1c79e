#pragma once
// A small file-backed registry: two hives (the current user's and the machine-wide classes
// root), each a tree of keys holding named text values ("" is the default value). Key names
// compare without regard to case. Results are platform error codes: 0 on success,
// kErrorFileNotFound for a missing key or value, kErrorAccessDenied for deleting a key that
// still has subkeys, kErrorWriteFault when the store cannot be written.
//
// The store lives in the folder named by PIVAREL_REGISTRY_DIR, else in the per-user
// configuration folder under Ostrel/Pivarel/registry.
#include <QString>
#include <cstdint>
#include <optional>

namespace shellpreview {

constexpr uint32_t kErrorSuccess = 0;
constexpr uint32_t kErrorFileNotFound = 2;
constexpr uint32_t kErrorAccessDenied = 5;
constexpr uint32_t kErrorWriteFault = 29;

enum class Hive { CurrentUser, ClassesRoot };

class Registry {
 public:
  explicit Registry(QString folder = DefaultFolder());
  static QString DefaultFolder();

  uint32_t CreateKey(Hive hive, const QString& key);
  uint32_t SetValue(Hive hive, const QString& key, const QString& name, const QString& data);
  uint32_t DeleteValue(Hive hive, const QString& key, const QString& name);
  uint32_t DeleteKey(Hive hive, const QString& key);
  uint32_t DeleteTree(Hive hive, const QString& key);

  bool KeyExists(Hive hive, const QString& key) const;
  std::optional<QString> Value(Hive hive, const QString& key, const QString& name) const;

 private:
  QString FilePath(Hive hive) const;
  QString m_folder;
};

}  // namespace shellpreview
