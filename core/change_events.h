#pragma once
// What changed in a document, told to any number of listeners. Edits post their changes
// while they hold the document (see edit_guard.h); the changes are delivered once the
// outermost edit has let go of the document lock, each distinct change once, in the order
// first posted. A change posted while no edit is open is delivered at once.
//
// Views subscribe themselves and refresh only what a change names. Delivery runs on the
// thread that edits the document (the editor's user-interface thread); a listener may
// read the document, start edits of its own (their changes follow after the current
// round) and subscribe or unsubscribe, itself included.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace core {

enum class ChangeKind : uint8_t {
  kLayer,       // one layer's values: Change::layer and Change::group say which
  kLayerArray,  // layers added, removed, moved or replaced: anything about layers may differ
  kPrefs,       // Prefs values (output size, frame counts, background, export options)
  kStyles,      // the style table: count, names, order, the current style
  kCurves,      // the user curves
  kSelection,   // the current layer (Document::currentLayer)
  kTitle,       // the file name or anything else the title shows
  kModified,    // the modified flag changed value
};

// The group of a layer's fields that a kLayer change touched.
enum class FieldGroup : uint8_t {
  kAll,         // anything (a paste, a picture loaded again, undo)
  kName,        // the layer's name
  kVisibility,  // the visible and solo marks (the layer list's columns)
  kPrimitive,   // the type, the colour and the primitive's parameters
  kLayout,
  kColors,
  kMask,
  kLighting,
};

struct Change {
  ChangeKind kind = ChangeKind::kLayer;
  int layer = -1;  // 0-based, for kLayer
  FieldGroup group = FieldGroup::kAll;

  static Change Layer(int index0, FieldGroup g = FieldGroup::kAll) { return {ChangeKind::kLayer, index0, g}; }
  static Change Of(ChangeKind k) { return {k, -1, FieldGroup::kAll}; }
  bool operator==(const Change&) const = default;
  // Whether this change concerns layer index0 (a kLayer change of it, or of every layer).
  bool IsLayer(int index0) const { return kind == ChangeKind::kLayer && layer == index0; }
};

using ChangeListener = std::function<void(const Change&)>;

class ChangeHub;

// A listener's registration; destroying it (or Reset) unsubscribes. Keep it as a member
// of the view that listens, so the listener never outlives its view. It must not outlive
// the hub either: views live shorter than their document.
class Subscription {
 public:
  Subscription() = default;
  ~Subscription() { Reset(); }
  Subscription(Subscription&& other) noexcept;
  Subscription& operator=(Subscription&& other) noexcept;
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  void Reset();

 private:
  friend class ChangeHub;
  Subscription(ChangeHub* hub, uint64_t id) : m_hub(hub), m_id(id) {}
  ChangeHub* m_hub = nullptr;
  uint64_t m_id = 0;
};

class ChangeHub {
 public:
  ChangeHub() = default;
  ChangeHub(const ChangeHub&) = delete;
  ChangeHub& operator=(const ChangeHub&) = delete;

  [[nodiscard]] Subscription Subscribe(ChangeListener listener);
  // Delivers now, or at the end of the outermost hold.
  void Post(const Change& change);
  // Holds delivery; the last Release delivers what was posted meanwhile.
  void Hold() { ++m_holds; }
  void Release();
  bool Holding() const { return m_holds > 0; }

 private:
  friend class Subscription;
  void Unsubscribe(uint64_t id);
  void Deliver();

  struct Entry {
    uint64_t id;
    std::shared_ptr<ChangeListener> listener;
  };
  std::vector<Entry> m_listeners;
  std::vector<Change> m_pending;
  uint64_t m_nextId = 1;
  int m_holds = 0;
  bool m_delivering = false;
};

}  // namespace core
