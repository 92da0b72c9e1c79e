// The editor with files that are not what they claim to be: every way of opening a design
// leaves the window as it was when the file is no design (or a damaged one is not
// wanted), and Save, Save As and Export refuse what is not a regular file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "app/job_runner.h"
#include "app/main_window.h"
#include "app/menu_commands.h"
#include "app/window_prompt.h"
#include "app_test_support.h"
#include "core/edit_operations.h"
#include "core/undo_ring.h"
#include "support/file_kinds.h"

namespace app {
namespace {

using apptest::EditorTest;
using apptest::ReadAll;
using apptest::SourcePath;

// What a refused or cancelled open must leave as it was.
QString WindowState(MainWindow& w, core::Document& doc) {
  QStringList layers, recent;
  for (const auto& layer : doc.layers) layers.append(layer->Name);
  for (int i = 0; i < 8; ++i) recent.append(w.Recent().At(i));
  return QStringLiteral("layers %1 | path %2 | title %3 | modified %4 | undo %5 %6 | current %7 | recent %8")
      .arg(layers.join(u','), doc.filePath, w.windowTitle())
      .arg(doc.modified)
      .arg(doc.Undo().current())
      .arg(doc.Undo().CanUndo())
      .arg(doc.currentLayer)
      .arg(recent.join(u','));
}

// Each way the editor opens a file (the Open dialog, a drop, a recent entry, a plug-in's
// OpenFile) with unsaved work in the window: a text file under the extension is refused, a
// damaged design opens only when the question is answered OK.
TEST_F(EditorTest, EveryOpenLeavesTheDesignWhenTheFileIsNone) {
  const QString notes = Scratch(QStringLiteral("notes.pvrl"));
  const QString cut = Scratch(QStringLiteral("cut.pvrl"));
  const QString good = Scratch(QStringLiteral("good.pvrl"));
  ASSERT_TRUE(QFile::copy(SourcePath("examples/led.pvrl"), good));
  apptest::WriteAll(notes, "Shopping list\nmilk\n");
  apptest::WriteAll(cut, ReadAll(SourcePath("examples/metal_dial.pvrl")).chopped(300));
  const struct {
    const char* way;
    bool asksIfModified;
    std::function<void(MainWindow&, const QString&)> open;
  } ways[] = {
      {"Open dialog", true,
       [this](MainWindow& w, const QString& path) {
         dialogs.openPath = path;
         w.RunCommand(kCmdOpen);
       }},
      {"drop", true, [](MainWindow& w, const QString& path) { w.OpenDropped({path}); }},
      {"recent entry", true,
       [](MainWindow& w, const QString&) { w.RunCommand(kCmdRecentFirst + 1); }},  // the file opened first
      {"OpenFile", false, [](MainWindow& w, const QString& path) { w.OpenFile(path); }},
  };
  for (const auto& way : ways) {
    for (const QString& file : {notes, cut}) {
      SCOPED_TRACE(testing::Message() << way.way << " of " << QFileInfo(file).fileName().toStdString());
      window.reset();
      MainWindow& w = Make();
      // The file was a design when it was opened first; the recent entry still names it.
      const QByteArray bytes = ReadAll(file);
      ASSERT_TRUE(QFile::remove(file) && QFile::copy(good, file));
      w.OpenDropped({file});
      apptest::WriteAll(file, bytes);
      w.OpenDropped({good});
      core::ToggleVisibleAt(*doc, 2);  // unsaved work
      w.SelectEntry(2);
      const QString before = WindowState(w, *doc);
      prompt.messages.clear();
      prompt.questions.clear();
      // "File Not Saved. Are you sure?" is answered OK, the damaged design's question Cancel.
      prompt.answers = way.asksIfModified ? std::deque<bool>{true, false} : std::deque<bool>{false};
      way.open(w, file);
      if (file == notes) {
        EXPECT_EQ(prompt.messages, QStringList{notes + " is not a Pivarel design."});
      } else {
        EXPECT_EQ(prompt.questions.last(), cut + " is damaged or incomplete. Open what can be read?");
      }
      EXPECT_EQ(WindowState(w, *doc).toStdString(), before.toStdString());
    }
  }
  // Answered OK, the damaged design opens as far as it reads.
  prompt.answers = {true};
  window->OpenFile(cut);
  EXPECT_EQ(doc->filePath, cut);
  EXPECT_FALSE(doc->modified);
}

// Enter answers a question with its default: OK, or Cancel where OK risks something.
TEST(WindowPromptTest, CancelIsTheDefaultOfCautiousQuestions) {
  WindowPrompt prompt;
  for (const bool cautious : {false, true}) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible()) return;
      poll->stop();
      poll->deleteLater();
      QTest::keyClick(box, Qt::Key_Return);
    });
    poll->start(10);
    const bool answer = cautious ? prompt.QuestionDefaultCancel(QStringLiteral("Risky?"))
                                 : prompt.Question(QStringLiteral("Fine?"));
    EXPECT_EQ(answer, !cautious);
  }
}

// Save, Save As, Export and the plug-ins' SaveFile and ExportImage over a name that a
// folder, a FIFO, a socket or a device node has: the message, the entry as it was, the
// design still modified.
TEST_F(EditorTest, WritesRefuseWhatIsNotARegularFile) {
  using test_support::EntryKind;
  MainWindow& w = Make();
  std::vector<EntryKind> kinds = {EntryKind::kFolder, EntryKind::kFifo, EntryKind::kSocket};
  if (test_support::MakeEntry(EntryKind::kDevice, Scratch(QStringLiteral("probe"))))
    kinds.push_back(EntryKind::kDevice);
  const struct {
    const char* writer;
    const char* target;  // in the folder of the case
    std::function<void(const QString& folder)> write;
  } writers[] = {
      {"Save As", "a.pvrl",
       [&](const QString& folder) {
         dialogs.savePath = folder + QStringLiteral("/a.pvrl");
         w.RunCommand(kCmdSaveAs);
       }},
      {"SaveFile", "b.pvrl", [&](const QString& folder) { w.SaveFile(folder + QStringLiteral("/b.pvrl")); }},
      {"Export", "c.png",
       [&](const QString& folder) {
         dialogs.exportChoice = ExportChoice{folder + QStringLiteral("/c.png"), 1};
         w.RunCommand(kCmdExport);
       }},
      {"ExportImage", "d.png",
       [&](const QString& folder) { w.ExportImage(folder + QStringLiteral("/d.png")); }},
      // One file per frame: e0.png, e1.png, ... The second one's name is known once the
      // frames are rendered.
      {"ExportImage of frames", "e1.png",
       [&](const QString& folder) {
         doc->prefs.ImageType = 1;
         w.ExportImage(folder + QStringLiteral("/e0.png"));
         doc->prefs.ImageType = 0;
       }},
  };
  int n = 0;
  for (const auto& writer : writers) {
    for (const EntryKind kind : kinds) {
      SCOPED_TRACE(testing::Message() << writer.writer << " over a " << test_support::EntryKindName(kind));
      const QString folder = Scratch(QStringLiteral("w%1").arg(n++));
      QDir().mkdir(folder);
      const QString target = folder + u'/' + QString::fromLatin1(writer.target);
      ASSERT_TRUE(test_support::MakeEntry(kind, target));
      core::ToggleVisibleAt(*doc, 1);
      prompt.messages.clear();
      writer.write(folder);
      w.Jobs().Wait();
      EXPECT_EQ(prompt.messages, QStringList{target + " is not a regular file"});
      EXPECT_EQ(test_support::KindAt(target), kind);
      EXPECT_TRUE(doc->modified);
      EXPECT_TRUE(doc->filePath.isEmpty());
      EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
  }
}

}  // namespace
}  // namespace app
