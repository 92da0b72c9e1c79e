#include "app/recent_list.h"

#include "app/editor_settings.h"
#include "storage/document_paths.h"

namespace app {

void RecentList::Load(const QStringList& stored) {
  for (int i = 0; i < kRecentSlots; ++i)
    m_slots[i] = i < kRecentShown && i < stored.size() ? stored[i] : QString();
}

QStringList RecentList::Stored() const {
  QStringList out;
  for (int i = 0; i < kRecentShown; ++i) out.append(m_slots[i]);
  return out;
}

void RecentList::Add(const QString& path) {
  for (int i = 0; i < kRecentSlots; ++i) {
    if (m_slots[i] == path) {
      for (int j = i; j + 1 < kRecentSlots; ++j) m_slots[j] = m_slots[j + 1];
      m_slots[kRecentSlots - 1].clear();
      break;
    }
  }
  for (int j = kRecentSlots - 1; j > 0; --j) m_slots[j] = m_slots[j - 1];
  m_slots[0] = path.left(kPathChars);
}

QString RecentList::MenuText(int slot) const {
  if (slot < 0 || slot >= kRecentShown || m_slots[slot].isEmpty()) return QString();
  return QStringLiteral("&%1: %2").arg(slot + 1).arg(storage::FileNamePart(m_slots[slot]));
}

}  // namespace app
