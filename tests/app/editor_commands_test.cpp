// The shortcuts users know from other editors, the layer clipboard commands behind them,
// the layer list's context menu, and the Save / Discard / Cancel question before a
// modified design is closed or replaced.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "app/job_runner.h"
#include "app/layer_list_view.h"
#include "app/main_window.h"
#include "app/preferences_dialog.h"
#include "app/tool_windows/colour_picker.h"
#include "app/tool_windows/colour_target.h"
#include "app/tool_windows/shape_editor.h"
#include "app/unsaved_changes.h"
#include "app_test_support.h"
#include "core/document.h"
#include "core/edit_operations.h"
#include "core/undo_ring.h"

namespace app {
namespace {

using apptest::EditorTest;
using apptest::SourcePath;
using core::SaveAnswer;

TEST_F(EditorTest, ShortcutsRunTheirCommands) {
  MainWindow& w = MakeShown();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  w.SelectEntry(2);
  QWidget* focus = w.LayerList()->Rows();
  focus->setFocus();
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int command;
  } cases[] = {
      {Qt::Key_C, Qt::ControlModifier, kCmdCopyLayer},
      {Qt::Key_V, Qt::ControlModifier, kCmdPasteNewLayer},
      {Qt::Key_D, Qt::ControlModifier, kCmdDuplicateLayer},
      {Qt::Key_X, Qt::ControlModifier, kCmdCutLayer},
      {Qt::Key_Delete, Qt::NoModifier, kCmdDeleteLayer},
      {Qt::Key_Z, Qt::ControlModifier, kCmdUndo},
      {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, kCmdRedo},
      {Qt::Key_Y, Qt::ControlModifier, kCmdRedo},
      {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, kCmdSaveAs},  // the dialog is cancelled
      {Qt::Key_F2, Qt::NoModifier, kCmdRename},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QKeySequence(c.key | c.mods).toString().toStdString());
    QList<int> ran;
    std::vector<QMetaObject::Connection> spies;
    for (const MenuCommand& row : MenuCommands()) {
      if (QAction* a = w.Action(row.id)) {
        const int id = row.id;
        spies.push_back(QObject::connect(a, &QAction::triggered, [&ran, id] { ran.append(id); }));
      }
    }
    QTest::keyClick(focus, c.key, c.mods);
    for (const auto& s : spies) QObject::disconnect(s);
    EXPECT_EQ(ran, QList<int>({c.command}));
  }
}

// Copy, paste as a new layer just above, cut, each one undo step; Paste Layer keeps
// pasting into the current layer.
TEST_F(EditorTest, CutCopyAndPasteAsANewLayer) {
  MainWindow& w = Make();
  ASSERT_EQ(doc->LayerCount(), 3);
  for (int i = 0; i < 3; ++i) doc->layers[static_cast<size_t>(i)]->Name = QStringLiteral("L%1").arg(i + 1);
  auto names = [&] {
    QStringList out;
    for (const auto& l : doc->layers) out.append(l->Name);
    return out.join(u' ');
  };
  w.SelectEntry(2);
  w.RunCommand(kCmdCopyLayer);
  w.RunCommand(kCmdPasteNewLayer);
  EXPECT_EQ(names(), QStringLiteral("L1 L2 L2 L3"));
  EXPECT_EQ(doc->currentLayer, 3);
  w.SelectEntry(4);
  w.RunCommand(kCmdCutLayer);
  EXPECT_EQ(names(), QStringLiteral("L1 L2 L2"));
  EXPECT_TRUE(prompt.questions.isEmpty());  // Cut does not ask; Undo brings the layer back
  w.SelectEntry(0);
  w.RunCommand(kCmdPasteNewLayer);  // the document entry: on top
  EXPECT_EQ(names(), QStringLiteral("L1 L2 L2 L3"));
  w.RunCommand(kCmdUndo);
  w.RunCommand(kCmdUndo);
  EXPECT_EQ(names(), QStringLiteral("L1 L2 L2 L3"));
  w.RunCommand(kCmdUndo);
  EXPECT_EQ(names(), QStringLiteral("L1 L2 L3"));
  // Del asks the Delete Layer question; Cancel keeps the layer.
  prompt.answers = {false};
  w.SelectEntry(1);
  w.RunCommand(kCmdDeleteLayer);
  EXPECT_EQ(prompt.questions.value(0), QStringLiteral("Delete Layer. Are you sure?"));
  EXPECT_EQ(doc->LayerCount(), 3);
}

TEST_F(EditorTest, TheLayerListsContextMenuSelectsTheRowAndOffersTheLayerCommands) {
  MainWindow& w = MakeShown();
  LayerRows* rows = w.LayerList()->Rows();
  emit rows->contextMenuAt(rows->mapToGlobal(QPoint(60, 2 * kLayerRowHeight + 4)), 2);
  EXPECT_EQ(doc->currentLayer, 2);
  QMenu* menu = w.LayerMenu();
  EXPECT_TRUE(menu->isVisible());
  QList<int> ids;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) ids.append(a->data().toInt());
  for (int id : {kCmdCutLayer, kCmdCopyLayer, kCmdPasteNewLayer, kCmdAddLayer, kCmdDeleteLayer, kCmdRename,
                 kCmdLayerUp, kCmdPasteLayer})
    EXPECT_TRUE(ids.contains(id)) << id;
  menu->hide();
}

// The question's outcome for each answer: Save goes on only once the design is saved
// (Save As for a design without a name), Discard goes on, Cancel stays.
TEST_F(EditorTest, TheUnsavedChangesQuestionSavesDiscardsOrCancels) {
  struct Case {
    const char* name;
    bool named;
    SaveAnswer answer;
    const char* savePath;  // what the Save As dialog answers
    bool goOn;
    bool saved;
  } cases[] = {
      {"Save: saved under its name", true, SaveAnswer::kSave, "", true, true},
      {"Save, no name: Save As", false, SaveAnswer::kSave, "named.pvrl", true, true},
      {"Save, Save As cancelled", false, SaveAnswer::kSave, "", false, false},
      {"Save fails: a folder is in the way", false, SaveAnswer::kSave, "folder.pvrl", false, false},
      {"Discard", true, SaveAnswer::kDiscard, "", true, false},
      {"Cancel", true, SaveAnswer::kCancel, "", false, false},
  };
  QDir(Scratch(QString())).mkdir(QStringLiteral("folder.pvrl"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainWindow& w = Make();
    const QString own = Scratch(QStringLiteral("own.pvrl"));
    QFile::remove(own);
    QFile::remove(Scratch(QStringLiteral("named.pvrl")));
    if (c.named) {
      w.SaveFile(own);
      QFile::remove(own);
    }
    core::InsertLayer(*doc);
    ASSERT_TRUE(doc->modified);
    prompt.questions.clear();
    prompt.messages.clear();
    prompt.saveAnswers = {c.answer};
    dialogs.savePath = *c.savePath ? Scratch(QString::fromLatin1(c.savePath)) : QString();
    const UnsavedOutcome out = w.SettleUnsavedChanges();
    EXPECT_EQ(prompt.questions, QStringList({"File Not Saved. Are you sure?"}));
    EXPECT_EQ(out.answer, c.answer);
    EXPECT_EQ(out.goOn, c.goOn);
    const QString target = c.named ? own : dialogs.savePath;
    EXPECT_EQ(!target.isEmpty() && QFileInfo(target).isFile(), c.saved);
    EXPECT_EQ(doc->modified, !c.saved);
    if (QString(c.name).startsWith(QStringLiteral("Save fails"))) {
      EXPECT_EQ(prompt.messages.size(), 1);
    }
    window.reset();
  }
  // Not modified: nothing asked.
  MainWindow& w = Make();
  prompt.questions.clear();
  EXPECT_TRUE(w.SettleUnsavedChanges().goOn);
  EXPECT_TRUE(prompt.questions.isEmpty());
}

// New, Open and closing all ask it; Cancel leaves the design, Save then New replaces it.
TEST_F(EditorTest, NewOpenAndCloseAskTheSaveQuestion) {
  MainWindow& w = MakeShown();
  core::InsertLayer(*doc);
  prompt.saveAnswers = {SaveAnswer::kCancel, SaveAnswer::kCancel, SaveAnswer::kCancel};
  w.RunCommand(kCmdNew);
  dialogs.openPath = SourcePath("examples/led.pvrl");
  w.RunCommand(kCmdOpen);
  EXPECT_FALSE(w.close());
  EXPECT_EQ(prompt.questions.size(), 3);
  EXPECT_EQ(doc->LayerCount(), 4);
  EXPECT_TRUE(doc->modified);
  prompt.saveAnswers = {SaveAnswer::kSave};
  dialogs.savePath = Scratch(QStringLiteral("kept.pvrl"));
  w.RunCommand(kCmdNew);
  EXPECT_TRUE(QFileInfo(dialogs.savePath).isFile());
  EXPECT_EQ(doc->LayerCount(), 3);
  EXPECT_FALSE(doc->modified);
}

// Esc closes a tool window; Ctrl+Tab steps through the entries from one as from the main
// window.
TEST_F(EditorTest, ToolWindowsCloseWithEscAndPassCtrlTabOn) {
  MainWindow& w = MakeShown();
  w.SelectEntry(1);
  tool_windows::ColourPicker* picker = w.Picker();
  picker->Open(tool_windows::ColourTarget::LayerColour(1));
  ASSERT_TRUE(picker->isVisible());
  QTest::keyClick(picker, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(doc->currentLayer, 2);
  QTest::keyClick(picker, Qt::Key_Escape);
  EXPECT_FALSE(picker->isVisible());
  w.Shapes()->Open(1);
  ASSERT_TRUE(w.Shapes()->isVisible());
  QTest::keyClick(w.Shapes(), Qt::Key_Escape);
  EXPECT_FALSE(w.Shapes()->isVisible());
}

// Export Image starts in the design's folder under its name, then in the last folder
// chosen; F1 without a help viewer says where the help is.
TEST_F(EditorTest, TheExportDialogStartsAtTheDesignAndHelpSaysWhereItIs) {
  MainWindow& w = Make();
  w.OpenFile(SourcePath("examples/metal_dial.pvrl"));
  w.RunCommand(kCmdExport);
  EXPECT_EQ(dialogs.exportStart, SourcePath("examples/metal_dial.png"));
  const QString png = Scratch(QStringLiteral("out/dial.png"));
  QDir().mkpath(QFileInfo(png).absolutePath());
  dialogs.exportChoice = ExportChoice{png, 1};
  w.RunCommand(kCmdExport);
  w.Jobs().Wait();
  dialogs.exportChoice.reset();
  w.RunCommand(kCmdExport);
  EXPECT_EQ(dialogs.exportStart,
            QDir(QFileInfo(png).absolutePath()).filePath(QStringLiteral("metal_dial.png")));

  dialogs.urlOpens = false;
  w.RunCommand(kCmdHelp);
  ASSERT_FALSE(prompt.messages.isEmpty());
  EXPECT_TRUE(prompt.messages.last().contains(QStringLiteral("help")))
      << prompt.messages.last().toStdString();
  EXPECT_TRUE(prompt.messages.last().contains(dialogs.urls.value(0).toLocalFile()));
}

// The "Option..." dialog: its folders take effect at once in the dialogs that start in
// them; a command chosen with "Set..." reaches the plug-in launcher also when the dialog
// is then cancelled, as it stays in the dialog's rows.
TEST_F(EditorTest, OptionsTakeEffectAtOnce) {
  MainWindow& w = MakeShown();
  std::vector<plugin_host::InterpreterTable> launcher;
  QObject::connect(&w, &MainWindow::interpretersChanged,
                   [&launcher](const plugin_host::InterpreterTable& rows) { launcher.push_back(rows); });
  auto answer = [](const std::function<void(QDialog&)>& act) {
    QTimer::singleShot(0, [act] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) act(*d);
    });
  };
  dialogs.pluginCommand = QStringLiteral("/usr/bin/lua5.4");
  answer([](QDialog& d) {
    QPushButton* set = nullptr;
    for (QPushButton* b : d.findChildren<QPushButton*>())
      if (b->text() == QLatin1String("Set...")) set = b;  // the last interpreter row's
    set->click();
    d.reject();
  });
  w.RunCommand(kCmdOption);
  ASSERT_EQ(launcher.size(), 1u);
  EXPECT_EQ(launcher[0][4].command, QStringLiteral("/usr/bin/lua5.4"));

  answer([this](QDialog& d) {
    auto* pd = static_cast<PreferencesDialog*>(&d);
    pd->FolderEdit(0)->setText(Scratch(QStringLiteral("designs")));
    pd->FolderEdit(2)->setText(Scratch(QStringLiteral("shapes")));
    for (QPushButton* b : d.findChildren<QPushButton*>())
      if (b->objectName() == QLatin1String("OK")) b->click();
  });
  w.RunCommand(kCmdOption);
  EXPECT_EQ(w.Shapes()->ShapeFolder(), Scratch(QStringLiteral("shapes")));
  EXPECT_EQ(w.Picker()->PaletteFolder(), Scratch(QStringLiteral("designs")));
}

}  // namespace
}  // namespace app
