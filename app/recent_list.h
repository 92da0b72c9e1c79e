#pragma once
// The recent-files list: ten slots, of which the first eight are stored and shown in the
// File menu as "&1: name" ... "&8: name" (the file-name part of the path). Adding a path
// removes a slot holding exactly the same text (case-sensitive), moves every slot down
// one place (the tenth is lost) and puts the path first.
#include <QString>
#include <QStringList>
#include <array>

namespace app {

inline constexpr int kRecentSlots = 10;

class RecentList {
 public:
  // Slots 1..8 from the stored list (longer lists are cut, missing entries empty).
  void Load(const QStringList& stored);
  QStringList Stored() const;  // the first eight slots

  void Add(const QString& path);
  const QString& At(int slot) const { return m_slots[static_cast<size_t>(slot)]; }

  // Menu text of slot i (0..7): "&%d: %s"; empty for an empty slot (its item is hidden).
  QString MenuText(int slot) const;

 private:
  std::array<QString, kRecentSlots> m_slots;
};

}  // namespace app
