#include "core/change_events.h"

#include <algorithm>

namespace core {

Subscription::Subscription(Subscription&& other) noexcept : m_hub(other.m_hub), m_id(other.m_id) {
  other.m_hub = nullptr;
}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
  if (this != &other) {
    Reset();
    m_hub = other.m_hub;
    m_id = other.m_id;
    other.m_hub = nullptr;
  }
  return *this;
}

void Subscription::Reset() {
  if (m_hub != nullptr) m_hub->Unsubscribe(m_id);
  m_hub = nullptr;
}

Subscription ChangeHub::Subscribe(ChangeListener listener) {
  const uint64_t id = m_nextId++;
  m_listeners.push_back({id, std::make_shared<ChangeListener>(std::move(listener))});
  return Subscription(this, id);
}

void ChangeHub::Unsubscribe(uint64_t id) {
  std::erase_if(m_listeners, [id](const Entry& e) { return e.id == id; });
}

void ChangeHub::Post(const Change& change) {
  if (std::find(m_pending.begin(), m_pending.end(), change) == m_pending.end()) m_pending.push_back(change);
  if (m_holds == 0) Deliver();
}

void ChangeHub::Release() {
  if (m_holds > 0 && --m_holds == 0) Deliver();
}

void ChangeHub::Deliver() {
  // A listener's own edits post into the next round; one loop delivers them all.
  if (m_delivering) return;
  m_delivering = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{m_delivering};
  while (!m_pending.empty() && m_holds == 0) {
    std::vector<Change> round;
    round.swap(m_pending);
    for (const Change& c : round) {
      // Listeners that subscribe during the round hear the next one; those that leave
      // are skipped (the copy keeps a departing listener's function alive while it runs).
      std::vector<Entry> listeners = m_listeners;
      for (const Entry& e : listeners) {
        const bool present =
            std::any_of(m_listeners.begin(), m_listeners.end(), [&](const Entry& x) { return x.id == e.id; });
        if (present) (*e.listener)(c);
      }
    }
  }
}

}  // namespace core
