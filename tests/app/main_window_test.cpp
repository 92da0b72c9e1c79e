// The main window under the offscreen platform: menus, the document entry's menu state,
// the title, the layer list's clicks and drags, Ctrl+Tab, dropped files, closing and the
// layout written when the window goes away.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include "app/layer_list_view.h"
#include "app/main_window.h"
#include "app/program_resources.h"
#include "app/settings_store.h"
#include "app/strip_view.h"
#include "app_test_support.h"
#include "core/document.h"
#include "core/edit_operations.h"
#include "core/style_operations.h"
#include "core/undo_ring.h"

namespace app {
namespace {

using apptest::EditorTest;
using apptest::SourcePath;

QString Shortcuts(const QAction* a) {
  QStringList keys;
  for (const QKeySequence& k : a->shortcuts()) keys.append(k.toString(QKeySequence::PortableText));
  return keys.join(QStringLiteral(", "));
}

// The window icon comes from the icons beside the program, every size of them.
TEST(ApplicationIcon, HoldsEverySizeOfTheIconsBesideTheProgram) {
  const QList<QSize> sizes = ApplicationIcon(QStringLiteral(PIVAREL_BINARY_DIR "/bin")).availableSizes();
  for (int side : {16, 48, 512}) EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
}

TEST_F(EditorTest, MenusHaveTheirTextsIdentifiersAndShortcuts) {
  MainWindow& w = Make();
  struct Row {
    int id;
    const char* text;
    const char* keys;
  } rows[] = {
      {32841, "&New\tCtrl+N", "Ctrl+N"},
      {32843, "&ExportImage...", ""},
      {32871, "&Open...\tCtrl+O", "Ctrl+O"},
      {32872, "&Save\tCtrl+S", "Ctrl+S"},
      {32870, "SaveAs...\tCtrl+Shift+S", "Ctrl+Shift+S"},
      {32840, "Option...", ""},
      {32846, "E&xit", ""},
      {32849, "&Undo\tCtrl+Z", "Ctrl+Z"},
      {32852, "&Redo\tCtrl+Y, Ctrl+Shift+Z", "Ctrl+Y, Ctrl+Shift+Z"},
      {32901, "Cu&t Layer\tCtrl+X", "Ctrl+X"},
      {32902, "Paste as &New Layer\tCtrl+V", "Ctrl+V"},
      {32818, "&Visible", ""},
      {32869, "Visible&Solo", ""},
      {32814, "&Rename...\tF2", "F2"},
      {32836, "Add New Layer", ""},
      {32838, "Duplicate Layer\tCtrl+D", "Ctrl+D"},
      {32815, "Delete Layer\tDel", "Del"},
      {32819, "&Up", ""},
      {32820, "&Down", ""},
      {32827, "Copy Layer\tCtrl+C", "Ctrl+C"},
      {32828, "Paste Layer", ""},
      {32834, "Paste Effects", ""},
      {32833, "Paste Primitive", ""},
      {32832, "Paste PrimitiveColor", ""},
      {32858, "Curve &1", ""},
      {32857, "Curve &2", ""},
      {32859, "Curve &3", ""},
      {32860, "Curve &4", ""},
      {32848, "Show&Help\tF1", "F1"},
      {32847, "&Version...", "Alt+/, Alt+?"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    const QAction* a = w.Action(r.id);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(), QString::fromUtf8(r.text));
    EXPECT_EQ(Shortcuts(a), QString::fromUtf8(r.keys));
  }
  EXPECT_EQ(w.Popup(kPopupFile)->title(), QStringLiteral("&File"));
  EXPECT_EQ(w.Popup(kPopupPlugins)->title(), QStringLiteral("&Plugins"));
  EXPECT_TRUE(w.Popup(kPopupPlugins)->actions().isEmpty());
  // Curve 1..4 open the curve editor on their curve (32858 is Curve 1, 32857 Curve 2).
  EXPECT_TRUE(w.Action(kCmdCurve1)->isEnabled());
  int edited = 0;
  w.SetCurveEditor([&edited](int curve) {
    edited = curve;
    return false;
  });
  w.Action(kCmdCurve2)->trigger();
  EXPECT_EQ(edited, 2);
  // The About box shows the version as major.minor with two digits.
  w.RunCommand(kCmdVersion);
  ASSERT_EQ(dialogs.about.size(), 1);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^Pivarel Version \\d+\\.\\d\\d$"))
                  .match(dialogs.about[0])
                  .hasMatch())
      << dialogs.about[0].toStdString();
}

TEST_F(EditorTest, DocumentEntryDisablesExactlyTheLayerItems) {
  MainWindow& w = Make();
  auto disabled = [&w] {
    QStringList out;
    for (QAction* a : w.Popup(kPopupLayer)->actions())
      if (!a->isSeparator() && !a->isEnabled()) out.append(a->text());
    return out;
  };
  w.SelectEntry(0);
  EXPECT_EQ(disabled(), QStringList({"&Visible", "&Rename...\tF2", "Duplicate Layer\tCtrl+D",
                                     "Delete Layer\tDel", "&Up", "&Down", "Copy Layer\tCtrl+C", "Paste Layer",
                                     "Paste Effects", "Paste Primitive", "Paste PrimitiveColor"}));
  w.SelectEntry(2);
  EXPECT_EQ(disabled(), QStringList());
  // With entry 0 selected the Layer commands that remain do what they do without a layer.
  w.SelectEntry(0);
  w.RunCommand(kCmdAddLayer);
  EXPECT_EQ(doc->LayerCount(), 4);
  EXPECT_EQ(w.Doc().currentLayer, 1);
}

TEST_F(EditorTest, TitleFollowsFileAndModifiedFlag) {
  MainWindow& w = Make();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Pivarel - []"));
  core::ToggleVisibleAt(*doc, 2);
  QCoreApplication::processEvents();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Pivarel - []*"));
  w.RunCommand(kCmdUndo);
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Pivarel - []"));
  w.OpenFile(SourcePath("examples/metal_dial.pvrl"));
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Pivarel - [metal_dial.pvrl]"));
  // A file that cannot be read keeps the design and its title.
  w.OpenFile(Scratch(QStringLiteral("missing.pvrl")));
  EXPECT_EQ(prompt.messages.last(), QStringLiteral("File Not Found."));
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Pivarel - [metal_dial.pvrl]"));
  // The control protocol's replies go to the caption; the visible title stays.
  w.SetCaption(QStringLiteral("100.00"));
  EXPECT_EQ(w.Caption(), QStringLiteral("100.00"));
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Pivarel - [metal_dial.pvrl]"));
  w.RunCommand(kCmdNew);
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Pivarel - []"));
}

// Clicks and drags in the layer list, as the user makes them.
TEST_F(EditorTest, LayerListClicksAndDrags) {
  struct Case {
    int pressX, pressRow, releaseY;  // release y in pixels (rows are 24 high)
    const char* expected;            // names in layer order, and what changed
  } cases[] = {
      {10, 2, 2 * 24 + 5, "A B C | visible 1 0 1 | solo 0 0 0 | current 1"},
      {25, 3, 3 * 24 + 20, "A B C | visible 1 1 1 | solo 0 0 1 | current 1"},
      {60, 2, 2 * 24 + 12, "A B C | visible 1 1 1 | solo 0 0 0 | current 2"},
      {60, 0, 10, "A B C | visible 1 1 1 | solo 0 0 0 | current 0"},
      {60, 1, 3 * 24, "B A C | visible 1 1 1 | solo 0 0 0 | current 2"},      // the gap below B
      {60, 1, 4 * 24 + 2, "B C A | visible 1 1 1 | solo 0 0 0 | current 3"},  // below the last row
      {60, 3, 1 * 24 + 3, "C A B | visible 1 1 1 | solo 0 0 0 | current 2"},  // up to the first place
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    MainWindow& w = MakeShown();
    for (int i = 0; i < 3; ++i) doc->layers[static_cast<size_t>(i)]->Name = QString(QChar(u'A' + i));
    w.LayerList()->Refresh();
    w.SelectEntry(1);
    QWidget* rows = w.LayerList()->Rows();
    QTest::mousePress(rows, Qt::LeftButton, {}, QPoint(c.pressX, c.pressRow * 24 + 12));
    QTest::mouseRelease(rows, Qt::LeftButton, {}, QPoint(c.pressX, c.releaseY));
    QStringList names, visible, solo;
    for (int i = 0; i < doc->LayerCount(); ++i) {
      names.append(doc->layers[static_cast<size_t>(i)]->Name);
      visible.append(QString::number(doc->Visible(i)));
      solo.append(QString::number(doc->layers[static_cast<size_t>(i)]->VisibleSolo));
    }
    const QString state = QStringLiteral("%1 | visible %2 | solo %3 | current %4")
                              .arg(names.join(u' '), visible.join(u' '), solo.join(u' '))
                              .arg(doc->currentLayer);
    EXPECT_EQ(state.toStdString(), c.expected);
    // A toggle or a move is one undo step; a selection is none.
    const bool edit = state.contains(QStringLiteral("0 1 | solo")) ||
                      state.contains(QStringLiteral("solo 0 0 1")) ||
                      !state.startsWith(QStringLiteral("A B C"));
    EXPECT_EQ(doc->Undo().CanUndo(), edit);
    if (edit) {
      w.RunCommand(kCmdUndo);
      EXPECT_FALSE(doc->Undo().CanUndo());
    }
    window.reset();
  }
}

TEST_F(EditorTest, CtrlTabCyclesThroughTheEntries) {
  MainWindow& w = MakeShown();
  w.SelectEntry(2);
  std::vector<int> seen;
  for (int i = 0; i < 3; ++i) {
    QTest::keyClick(static_cast<QWidget*>(w.LayerList()->Rows()), Qt::Key_Tab, Qt::ControlModifier);
    seen.push_back(w.Doc().currentLayer);
  }
  for (int i = 0; i < 2; ++i) {
    QTest::keyClick(static_cast<QWidget*>(w.Strip()), Qt::Key_Backtab,
                    Qt::ControlModifier | Qt::ShiftModifier);
    seen.push_back(w.Doc().currentLayer);
  }
  EXPECT_EQ(seen, std::vector<int>({3, 0, 1, 0, 3}));
}

TEST_F(EditorTest, DroppedFilesOpenOnlyTheFirstDesign) {
  MainWindow& w = Make();
  const QString upper = Scratch(QStringLiteral("DIAL.PVRL"));
  ASSERT_TRUE(QFile::copy(SourcePath("examples/metal_dial.pvrl"), upper));
  EXPECT_FALSE(w.OpenDropped({Scratch(QStringLiteral("notes.txt")), upper}));
  EXPECT_TRUE(doc->filePath.isEmpty());
  EXPECT_TRUE(w.OpenDropped({upper, SourcePath("examples/led.pvrl")}));
  EXPECT_EQ(doc->filePath, upper);
  EXPECT_EQ(w.Recent().At(0), upper);
  EXPECT_EQ(w.Action(kCmdRecentFirst)->text(), QStringLiteral("&1: DIAL.PVRL"));
  EXPECT_FALSE(w.Action(kCmdRecentFirst + 1)->isVisible());
}

TEST_F(EditorTest, StartsWithTheDocumentAndStyleOfTheCommandLine) {
  context.startup.documentPath = SourcePath("examples/led_sizes.pvrl");
  context.startup.styleIndex = 2;
  Make();
  ASSERT_TRUE(apptest::WaitUntil([&] { return doc->filePath == SourcePath("examples/led_sizes.pvrl"); }));
  EXPECT_EQ(doc->prefs.styles.CurrentStyle, 2);
  EXPECT_FALSE(doc->modified);
  EXPECT_EQ(window->Recent().At(0), SourcePath("examples/led_sizes.pvrl"));
  // The start-up path is used once: the next Open shows the dialog.
  dialogs.openPath = SourcePath("examples/led.pvrl");
  window->RunCommand(kCmdOpen);
  EXPECT_EQ(doc->filePath, SourcePath("examples/led.pvrl"));
  EXPECT_EQ(doc->prefs.styles.CurrentStyle, 0);
}

TEST_F(EditorTest, LanguageFileGivesTheMenuTexts) {
  ASSERT_TRUE(context.language.Load(SourcePath("tests/app/data/Language/1041.txt")));
  MainWindow& w = Make();
  EXPECT_EQ(w.Popup(kPopupFile)->title(), QStringLiteral("ファイル(&F)"));
  EXPECT_EQ(w.Action(kCmdNew)->text(), QStringLiteral("新規(&N)\tCtrl+N"));
  EXPECT_EQ(w.Action(kCmdAddLayer)->text(), QStringLiteral("新しいレイヤー"));
  EXPECT_EQ(w.Action(kCmdOpen)->text(), QStringLiteral("&Open...\tCtrl+O"));  // not in the file
  EXPECT_EQ(w.findChild<QWidget*>(QStringLiteral("AddLayer"))->toolTip(), QStringLiteral("レイヤーを追加"));
}

TEST_F(EditorTest, ClosingAsksOnlyWhenModified) {
  struct Case {
    bool modified;
    bool answer;
    int questions;
    bool closed;
  } cases[] = {{false, false, 0, true}, {true, false, 1, false}, {true, true, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.modified << c.answer);
    QFile::remove(context.settingsFile);
    prompt.questions.clear();
    prompt.answers = {c.answer};
    MainWindow& w = MakeShown();
    if (c.modified) core::ToggleVisibleAt(*doc, 1);
    const bool closed = w.close();
    EXPECT_EQ(closed, c.closed);
    EXPECT_EQ(prompt.questions.size(), c.questions);
    if (c.questions > 0) {
      EXPECT_EQ(prompt.questions[0], QStringLiteral("File Not Saved. Are you sure?"));
    }
    EXPECT_EQ(QFileInfo::exists(context.settingsFile), c.closed);
    // Cancel leaves everything as it was; the window goes on working.
    if (!c.closed) {
      EXPECT_TRUE(doc->modified);
      EXPECT_TRUE(w.Renderer().Thread().Running());
    }
    window.reset();
  }
}

TEST_F(EditorTest, WindowLayoutIsWrittenByState) {
  struct Case {
    const char* state;
    const char* expected;  // Zoom, x, y, width, height, Sep1 as written ("-" missing)
  } cases[] = {
      {"normal", "0 30 40 900 700 150"}, {"maximised", "1 5 6 7 8 150"}, {"minimised", "- 5 6 7 8 -"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    apptest::WriteAll(context.settingsFile, "[Window]\nx=5\ny=6\nwidth=7\nheight=8\n[Other]\nkeep=1\n");
    Make();
    window->setGeometry(30, 40, 900, 700);
    const QString state = QString::fromLatin1(c.state);
    if (state == QLatin1String("maximised")) {
      window->showMaximized();
    } else if (state == QLatin1String("minimised")) {
      window->showMinimized();
    } else {
      window->show();
    }
    QTest::qWait(20);
    window->RunCommand(kCmdAddLayer);  // modified: the close question is answered OK
    dialogs.openPath = SourcePath("examples/led.pvrl");
    window->RunCommand(kCmdOpen);
    ASSERT_TRUE(window->close());
    SettingsStore store;
    ASSERT_TRUE(store.Load(context.settingsFile));
    QStringList got;
    for (const char* key : {"Zoom", "x", "y", "width", "height", "Sep1"})
      got.append(
          store.Value(QStringLiteral("Window"), QString::fromLatin1(key)).value_or(QStringLiteral("-")));
    EXPECT_EQ(got.join(u' ').toStdString(), c.expected);
    EXPECT_EQ(store.Text(QStringLiteral("Recent"), QStringLiteral("1"), {}), SourcePath("examples/led.pvrl"));
    EXPECT_EQ(store.Text(QStringLiteral("Other"), QStringLiteral("keep"), {}), QStringLiteral("1"));
    window.reset();
  }
}

}  // namespace
}  // namespace app
