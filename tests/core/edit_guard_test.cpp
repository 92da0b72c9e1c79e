// The edit guard and the change events: what an edit does when it starts and when it
// ends, in which order, also when it ends by an exception or inside another edit.
#include "core/edit_guard.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>

#include "core/document.h"
#include "core/notifier.h"
#include "support/change_log.h"

namespace core {
namespace {

struct RenderCounter : Notifier {
  void RequestRender() override { ++requests; }
  int requests = 0;
};

// Whether another thread could take the document lock now.
bool LockFree(const Document& doc) {
  return std::async(std::launch::async,
                    [&] {
                      if (!doc.Lock().try_lock()) return false;
                      doc.Lock().unlock();
                      return true;
                    })
      .get();
}

struct EditGuardTest : ::testing::Test {
  void SetUp() override {
    doc.NewDesign();
    doc.notifier = &renders;
    for (auto& l : doc.layers) l->Dirty = 0;
    doc.SetModified(false);
  }
  Document doc;
  RenderCounter renders;
};

TEST_F(EditGuardTest, StartsAnEditAndEndsItInOrder) {
  testing::ChangeLog log(doc);
  bool lockFreeWhenTold = false;
  const Subscription probe =
      doc.Changes().Subscribe([&](const Change&) { lockFreeWhenTold = LockFree(doc); });
  const uint64_t before = doc.EditGeneration();
  {
    EditGuard edit(doc);
    EXPECT_EQ(doc.EditGeneration(), before + 1) << "raised before the change";
    EXPECT_FALSE(LockFree(doc));
    edit.MarkStale(DirtyScope::kLayer, 1);
    edit.SetModified();
    edit.Post(Change::Layer(1, FieldGroup::kLayout));
    edit.Post(Change::Layer(1, FieldGroup::kLayout));  // the same change once
    EXPECT_EQ(doc.LayerAt(1)->Dirty, 0) << "marks are applied when the guard ends";
    EXPECT_TRUE(log.lines.isEmpty()) << "nothing is delivered while the lock is held";
    EXPECT_EQ(renders.requests, 0);
  }
  EXPECT_EQ(doc.LayerAt(1)->Dirty, 1);
  EXPECT_TRUE(doc.modified);
  EXPECT_EQ(log.lines, (QStringList{"layer 2 layout", "modified"}));
  EXPECT_TRUE(lockFreeWhenTold);
  EXPECT_EQ(renders.requests, 1);
}

TEST_F(EditGuardTest, NestedGuardsDeliverWhenTheOutermostEnds) {
  testing::ChangeLog log(doc);
  {
    EditGuard outer(doc);
    {
      EditGuard inner(doc);
      inner.Post(Change::Of(ChangeKind::kPrefs));
    }
    EXPECT_TRUE(log.lines.isEmpty());
    EXPECT_FALSE(LockFree(doc));
    outer.Post(Change::Of(ChangeKind::kStyles));
  }
  EXPECT_EQ(log.lines, (QStringList{"prefs", "styles"}));
  EXPECT_TRUE(LockFree(doc));
}

TEST_F(EditGuardTest, AnExceptionStillEndsTheEdit) {
  testing::ChangeLog log(doc);
  EXPECT_THROW(
      {
        EditGuard edit(doc);
        edit.MarkStale(DirtyScope::kAllLayers);
        edit.Post(Change::Of(ChangeKind::kPrefs));
        throw std::runtime_error("out of memory");
      },
      std::runtime_error);
  EXPECT_TRUE(LockFree(doc));
  EXPECT_EQ(renders.requests, 1) << "the raised generation is followed by its request";
  for (const auto& l : doc.layers) EXPECT_EQ(l->Dirty, 1);
  EXPECT_EQ(log.lines, QStringList{"prefs"});
  EXPECT_FALSE(doc.Changes().Holding());
}

// A listener may edit, subscribe and unsubscribe while it is told: its edits' changes
// come after the round, a listener that leaves hears nothing more, one that joins hears
// the next round.
TEST_F(EditGuardTest, ListenersMayEditAndComeAndGoWhileTold) {
  QStringList heard;
  Subscription late;
  Subscription leaving =
      doc.Changes().Subscribe([&](const Change& c) { heard << "leaving " + testing::ChangeText(c); });
  const Subscription editor = doc.Changes().Subscribe([&](const Change& c) {
    heard << "editor " + testing::ChangeText(c);
    if (c.kind != ChangeKind::kPrefs) return;
    leaving.Reset();
    late = doc.Changes().Subscribe([&](const Change& d) { heard << "late " + testing::ChangeText(d); });
    EditGuard edit(doc);
    edit.Post(Change::Of(ChangeKind::kStyles));
  });
  doc.Post(Change::Of(ChangeKind::kPrefs));
  EXPECT_EQ(heard, (QStringList{"leaving prefs", "editor prefs", "editor styles", "late styles"}));
}

TEST_F(EditGuardTest, ACopyForAWorkerStopsAPassAndRendersAgain) {
  const uint64_t before = doc.EditGeneration();
  doc.LayerAt(0)->Name = QStringLiteral("kept");
  const std::unique_ptr<Document> copy = CloneForWorker(doc);
  EXPECT_EQ(copy->LayerAt(0)->Name, QStringLiteral("kept"));
  EXPECT_GT(doc.EditGeneration(), before);
  EXPECT_EQ(renders.requests, 1);
  EXPECT_FALSE(doc.modified);
}

}  // namespace
}  // namespace core
