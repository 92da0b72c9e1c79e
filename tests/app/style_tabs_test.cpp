// The style tabs under the offscreen platform: " + " adds, a click selects, the right-click
// menu deletes, duplicates, renames and moves, and the renderer follows the style.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>
#include <mutex>

#include "app/main_window.h"
#include "app/style_tabs.h"
#include "app_test_support.h"
#include "core/document.h"
#include "core/render_lock.h"
#include "core/style_operations.h"
#include "core/undo_ring.h"
#include "core/value_edit.h"
#include "support/undo_steps.h"

namespace app {
namespace {

using apptest::EditorTest;

class StyleTabsTest : public EditorTest {
 protected:
  QStringList Labels() {
    QStringList out;
    for (int i = 0; i < window->Styles()->count(); ++i) out.append(window->Styles()->tabText(i));
    return out;
  }
  void ClickTab(int index) {
    StyleTabs* tabs = window->Styles();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
  }
  // The right-click menu of a tab; the item with that text, or null.
  QAction* MenuItem(int tab, const char* text) {
    StyleTabs* tabs = window->Styles();
    QTest::mousePress(tabs, Qt::RightButton, Qt::NoModifier, tabs->tabRect(tab).center());
    if (tabs->Menu() == nullptr) return nullptr;
    tabs->Menu()->hide();
    for (QAction* a : tabs->Menu()->actions())
      if (a->text() == QLatin1String(text)) return a;
    return nullptr;
  }
  bool Run(int tab, const char* text) {
    QAction* a = MenuItem(tab, text);
    if (a == nullptr) return false;
    a->trigger();
    return true;
  }
  int Steps(int since) { return test_support::UndoStepsSince(doc->Undo(), since); }
};

TEST_F(StyleTabsTest, PlusAddsAClickSelectsAndTheRendererFollows) {
  MakeShown();
  EXPECT_EQ(Labels(), QStringList({"Style:1", " + "}));
  int undoAt = doc->Undo().current();
  ClickTab(1);
  EXPECT_EQ(Labels(), QStringList({"Style:1", "Style:2", " + "}));
  EXPECT_EQ(doc->prefs.styles.CurrentStyle, 1);
  EXPECT_EQ(window->Styles()->currentIndex(), 1);
  EXPECT_EQ(Steps(undoAt), 1);
  ASSERT_TRUE(core::EditValue(*doc, u"Prefs.OutputSizeX", u"48"));
  // A click selects: no undo step, no modified mark; the buffers follow the style's size.
  doc->SetModified(false);
  undoAt = doc->Undo().current();
  ClickTab(0);
  EXPECT_EQ(doc->prefs.styles.CurrentStyle, 0);
  EXPECT_EQ(Steps(undoAt), 0);
  EXPECT_FALSE(doc->modified);
  {
    std::lock_guard<std::recursive_mutex> lock(core::RenderLock(*doc));
    EXPECT_EQ(window->Renderer().Layout().frameWidth, 32);
  }
  ClickTab(1);
  {
    std::lock_guard<std::recursive_mutex> lock(core::RenderLock(*doc));
    EXPECT_EQ(window->Renderer().Layout().frameWidth, 48);
  }
  // Undo takes the added style back.
  window->RunCommand(kCmdUndo);
  window->RunCommand(kCmdUndo);
  EXPECT_EQ(Labels(), QStringList({"Style:1", " + "}));
}

TEST_F(StyleTabsTest, TheMenuDeletesDuplicatesRenamesAndMoves) {
  MakeShown();
  // One style: no Delete.
  EXPECT_EQ(MenuItem(0, "Delete"), nullptr);
  EXPECT_NE(MenuItem(0, "Duplicate"), nullptr);

  // Rename: the name is cut at 63 characters.
  dialogs.styleName = QString(70, u'n');
  ASSERT_TRUE(Run(0, "Rename"));
  EXPECT_EQ(Labels().first(), QString(63, u'n') + QStringLiteral(":1"));
  dialogs.styleName = QStringLiteral("Big");
  ASSERT_TRUE(Run(0, "Rename"));
  dialogs.styleName.reset();  // Cancel
  ASSERT_TRUE(Run(0, "Rename"));
  EXPECT_EQ(Labels(), QStringList({"Big:1", " + "}));

  // Duplicate copies the style into the next place and selects the copy.
  ASSERT_TRUE(Run(0, "Duplicate"));
  EXPECT_EQ(Labels(), QStringList({"Big:1", "Big:2", " + "}));
  EXPECT_EQ(doc->prefs.styles.CurrentStyle, 1);
  dialogs.styleName = QStringLiteral("Small");
  ASSERT_TRUE(Run(1, "Rename"));

  // Moving at the ends does nothing; in between the style moves and stays current.
  int undoAt = doc->Undo().current();
  ASSERT_TRUE(Run(0, "MoveForward"));
  ASSERT_TRUE(Run(1, "MoveBackward"));
  EXPECT_EQ(Labels(), QStringList({"Big:1", "Small:2", " + "}));
  EXPECT_EQ(Steps(undoAt), 0);
  ASSERT_TRUE(Run(1, "MoveForward"));
  EXPECT_EQ(Labels(), QStringList({"Small:1", "Big:2", " + "}));
  EXPECT_EQ(doc->prefs.styles.CurrentStyle, 0);
  EXPECT_EQ(Steps(undoAt), 1);

  // Deleting the last style selects the one before.
  ASSERT_TRUE(Run(1, "Delete"));
  EXPECT_EQ(Labels(), QStringList({"Small:1", " + "}));
  EXPECT_EQ(doc->prefs.styles.CurrentStyle, 0);

  // At 32 styles neither " + " nor Duplicate adds one.
  while (doc->prefs.styles.Styles < core::kMaxStyles) core::AddStyle(*doc);
  undoAt = doc->Undo().current();
  ClickTab(core::kMaxStyles);
  ASSERT_TRUE(Run(5, "Duplicate"));
  EXPECT_EQ(doc->prefs.styles.Styles, core::kMaxStyles);
  EXPECT_EQ(window->Styles()->count(), core::kMaxStyles + 1);
  EXPECT_EQ(Steps(undoAt), 0);
}

}  // namespace
}  // namespace app
