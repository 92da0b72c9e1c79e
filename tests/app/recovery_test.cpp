// Unsaved work survives a crash: the recovery copy follows the edits on its schedule, is
// the design a save would write, goes when the design no longer has unsaved changes, and
// copies of editors that ended are offered at the next start.
#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>
#include <QSignalSpy>
#include <optional>

#include "app/job_runner.h"
#include "app/recovery_files.h"
#include "app/recovery_keeper.h"
#include "app/recovery_offer.h"
#include "app/recovery_schedule.h"
#include "app_test_support.h"
#include "core/document.h"
#include "core/param_access.h"
#include "core/value_edit.h"
#include "storage/document_reader.h"
#include "storage/document_writer.h"
#include "storage/layer_image_reload.h"

namespace app {
namespace {

using apptest::EditorTest;

// A process id above the system's highest: never a running process.
constexpr platform::ProcessId kEndedProcess = 4194305;

// The design's text as a save writes it, readable in a failure's diff.
std::string DesignText(core::Document& doc, const storage::Folders& folders) {
  const QByteArray utf16 = storage::DocumentText(doc, folders);
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(utf16.constData()), utf16.size() / 2)
      .toStdString();
}

TEST(RecoverySchedule, QuietAfterEditsIntervalWhileTheyKeepComing) {
  struct Event {
    char kind;  // 'e' edited, 'w' written, 'c' cleared
    int64_t at;
  };
  struct Case {
    const char* what;
    int64_t interval, quiet;
    std::vector<Event> events;
    std::optional<int64_t> due;
  };
  std::vector<Event> steady;  // an edit every second for 40 s, never a pause
  for (int64_t t = 0; t <= 40000; t += 1000) steady.push_back({'e', t});
  const Case cases[] = {
      {"nothing edited", 30000, 3000, {}, std::nullopt},
      {"one edit: once edits stop", 30000, 3000, {{'e', 1000}}, 4000},
      {"a burst: quiet after its last edit", 30000, 3000, {{'e', 0}, {'e', 1000}, {'e', 2500}}, 5500},
      {"edits that keep coming: the interval", 30000, 3000, steady, 30000},
      {"written, nothing since", 30000, 3000, {{'e', 0}, {'w', 3000}}, std::nullopt},
      {"an edit after a write waits for the interval",
       30000,
       3000,
       {{'e', 0}, {'w', 3000}, {'e', 4000}},
       33000},
      {"a late edit after a write is quiet again", 30000, 3000, {{'e', 0}, {'w', 3000}, {'e', 60000}}, 63000},
      {"cleared: no copy left, the next comes soon",
       30000,
       3000,
       {{'e', 0}, {'w', 3000}, {'c', 4000}, {'e', 5000}},
       8000},
      {"quiet cut to a shorter interval", 2000, 3000, {{'e', 0}}, 2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecoverySchedule s(c.interval, c.quiet);
    for (const Event& e : c.events) {
      if (e.kind == 'e') s.Edited(e.at);
      if (e.kind == 'w') s.Written(e.at);
      if (e.kind == 'c') s.Clear();
    }
    EXPECT_EQ(s.Due(), c.due);
  }
}

class RecoveryTest : public EditorTest {
 protected:
  QString Folder() const { return RecoveryFolder(context.folders.settings); }
  std::unique_ptr<RecoveryKeeper> MakeKeeper(int64_t intervalMs, int64_t quietMs) {
    return std::make_unique<RecoveryKeeper>(
        *doc, context.folders, RecoveryFiles::Of(Folder(), RecoveryOwner::Current()), intervalMs, quietMs);
  }
  // Edits until the keeper has written a copy.
  void EditUntilWritten(RecoveryKeeper& keeper, const char* value) {
    QSignalSpy written(&keeper, &RecoveryKeeper::written);
    ASSERT_TRUE(core::EditValue(*doc, u"Layer2.Zoom1", QString::fromLatin1(value)));
    ASSERT_TRUE(written.wait(30000));
    EXPECT_TRUE(written.first().first().toBool());
  }
};

// The copy is the design with its picture, opened anywhere, under its original path; a
// save, New and opening another design each take it away, and an interval of 0 writes none.
TEST_F(RecoveryTest, TheCopyIsTheDesignUntilNothingIsUnsaved) {
  MainWindow& w = Make();
  const QString picture = Scratch(QStringLiteral("dot.png"));
  QImage dot(3, 2, QImage::Format_ARGB32);
  dot.fill(0xff20a040u);
  ASSERT_TRUE(dot.save(picture));
  const QString original = Scratch(QStringLiteral("dial.pvrl"));
  ASSERT_TRUE(core::EditValue(*doc, u"Layer1.Primitive", u"Image"));
  ASSERT_TRUE(core::EditValue(*doc, u"Layer1.File", picture));
  dialogs.savePath = original;
  w.RunCommand(kCmdSaveAs);
  w.Jobs().Wait();
  ASSERT_FALSE(doc->modified);

  std::unique_ptr<RecoveryKeeper> keeper = MakeKeeper(200, 20);
  const RecoveryFiles files = keeper->Files();
  EditUntilWritten(*keeper, "61");
  ASSERT_TRUE(QFileInfo::exists(files.copy));
  EXPECT_EQ(apptest::ReadAll(files.origin), QFile::encodeName(original));
  const std::string saved = DesignText(*doc, context.folders);
  ASSERT_TRUE(QFile::remove(picture)) << "the copy must carry the picture itself";

  QTemporaryDir elsewhere;
  core::RecordingPrompt quiet;
  core::Document reopened;
  reopened.prompt = &quiet;
  reopened.textures = doc->textures;
  const storage::Folders otherFolders = storage::FoldersUnder(elsewhere.path());
  storage::CreateFolders(otherFolders);
  storage::InstallLayerImageReload(reopened, otherFolders);
  ASSERT_EQ(storage::OpenDocument(reopened, files.copy, false, otherFolders), storage::OpenResult::Opened);
  EXPECT_EQ(core::GetValue(reopened, u"Layer2.Zoom1").value_or(QString()), QStringLiteral("61.00"));
  EXPECT_EQ(reopened.layers[0]->ImageSurface.width, 3) << quiet.messages.join(' ').toStdString();
  EXPECT_EQ(DesignText(reopened, otherFolders), saved);

  // Each way out of the unsaved state removes the copy.
  struct Way {
    const char* what;
    std::function<void()> run;
  };
  const Way ways[] = {
      {"a save",
       [&] {
         w.RunCommand(kCmdSave);
         w.Jobs().Wait();
       }},
      {"New", [&] { w.RunCommand(kCmdNew); }},
      {"opening another design", [&] { w.OpenFile(apptest::SourcePath("examples/led.pvrl")); }},
  };
  int value = 70;
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    EditUntilWritten(*keeper, QByteArray::number(++value).constData());
    ASSERT_TRUE(QFileInfo::exists(files.copy));
    way.run();
    EXPECT_FALSE(doc->modified);
    EXPECT_FALSE(QFileInfo::exists(files.copy));
    EXPECT_FALSE(QFileInfo::exists(files.origin));
  }

  // Turned off: edits leave no copy behind, but a signal's exit would find nothing either.
  keeper.reset();
  std::unique_ptr<RecoveryKeeper> off = MakeKeeper(0, 0);
  ASSERT_TRUE(core::EditValue(*doc, u"Layer2.Zoom1", u"90"));
  QTest::qWait(100);
  EXPECT_FALSE(off->WriteNow());
  EXPECT_FALSE(QFileInfo::exists(files.copy));
}

// The end by a signal writes the copy at once, the normal exit removes it.
TEST_F(RecoveryTest, WriteNowAndForget) {
  Make();
  std::unique_ptr<RecoveryKeeper> keeper = MakeKeeper(3600 * 1000, 3600 * 1000);
  EXPECT_FALSE(keeper->WriteNow()) << "nothing unsaved";
  ASSERT_TRUE(core::EditValue(*doc, u"Layer2.Zoom1", u"44"));
  EXPECT_FALSE(QFileInfo::exists(keeper->Files().copy)) << "long before its time";
  EXPECT_TRUE(keeper->WriteNow());
  EXPECT_TRUE(QFileInfo::exists(keeper->Files().copy));
  EXPECT_EQ(apptest::ReadAll(keeper->Files().origin), QByteArray()) << "an unnamed design";
  keeper->Forget();
  EXPECT_FALSE(QFileInfo::exists(keeper->Files().copy));
  ASSERT_TRUE(core::EditValue(*doc, u"Layer2.Zoom1", u"45"));
  EXPECT_FALSE(keeper->WriteNow()) << "forgotten: no more copies";
}

// Copies of editors that ended, newest first, answered Later, Discard and Recover; a running
// editor's copy is not offered, and once one is recovered the rest wait.
TEST_F(RecoveryTest, TheStartUpOfferFollowsTheAnswers) {
  Make();
  const QString folder = Folder();
  const RecoveryOwner self = RecoveryOwner::Current();
  struct Planted {
    RecoveryOwner owner;
    QString original;
    int minutesAgo;
    const char* zoom;
  };
  const QString named = Scratch(QStringLiteral("dial.pvrl"));
  const Planted planted[] = {
      {{kEndedProcess, 1}, Scratch(QStringLiteral("later.pvrl")), 1, "11"},
      {{kEndedProcess + 1, 7}, QString(), 2, "12"},  // never saved
      // This process's id, but another start: an editor that ran under it before.
      {{self.process, self.start + 1}, named, 3, "13"},
      {{kEndedProcess + 2, 0}, Scratch(QStringLiteral("oldest.pvrl")), 4, "14"},
      {self, Scratch(QStringLiteral("mine.pvrl")), 0, "15"},  // this editor runs: never offered
  };
  for (const Planted& p : planted) {
    core::Document design;
    core::RecordingPrompt quiet;
    design.prompt = &quiet;
    design.NewDesign();
    ASSERT_TRUE(core::EditValue(design, u"Layer2.Zoom1", QString::fromLatin1(p.zoom)));
    const RecoveryFiles files = RecoveryFiles::Of(folder, p.owner);
    design.filePath = p.original;
    ASSERT_TRUE(WriteRecoveryCopy(design, context.folders, files));
    QFile copy(files.copy);
    ASSERT_TRUE(copy.open(QIODevice::ReadWrite));
    ASSERT_TRUE(copy.setFileTime(QDateTime::currentDateTime().addSecs(-60 * p.minutesAgo),
                                 QFileDevice::FileModificationTime));
  }
  const RecoveryFiles later = RecoveryFiles::Of(folder, planted[0].owner);
  const RecoveryFiles untitled = RecoveryFiles::Of(folder, planted[1].owner);
  const RecoveryFiles recovered = RecoveryFiles::Of(folder, planted[2].owner);
  const RecoveryFiles waiting = RecoveryFiles::Of(folder, planted[3].owner);
  // An origin file whose copy never came (its editor ended between the two) is tidied away.
  const RecoveryFiles half = RecoveryFiles::Of(folder, {kEndedProcess + 3, 0});
  apptest::WriteAll(half.origin, "x");

  std::unique_ptr<RecoveryKeeper> keeper = std::make_unique<RecoveryKeeper>(
      *doc, context.folders, RecoveryFiles::Of(folder, {self.process, self.start + 2}), 3600 * 1000);
  const QString minute = QStringLiteral("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}");

  // Later for the newest, Recover for the untitled one: it stays untitled.
  prompt.choices = {2, 0};
  EXPECT_TRUE(OfferRecovery(*window, *keeper, folder));
  ASSERT_EQ(prompt.questions.size(), 2) << prompt.questions.join('\n').toStdString();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^Recover unsaved changes to later.pvrl from ") + minute +
                                 QStringLiteral("\\?$"))
                  .match(prompt.questions[0])
                  .hasMatch())
      << prompt.questions[0].toStdString();
  EXPECT_TRUE(
      prompt.questions[1].startsWith(QStringLiteral("Recover unsaved changes to an untitled design from ")));
  EXPECT_TRUE(QFileInfo::exists(later.copy) && QFileInfo::exists(later.origin)) << "Later keeps it";
  EXPECT_EQ(core::GetValue(*doc, u"Layer2.Zoom1").value_or(QString()), QStringLiteral("12.00"));
  EXPECT_TRUE(doc->filePath.isEmpty());
  EXPECT_TRUE(doc->modified);
  EXPECT_EQ(window->Caption(), QStringLiteral("Pivarel - []*"));
  EXPECT_FALSE(QFileInfo::exists(untitled.copy));
  EXPECT_TRUE(QFileInfo::exists(keeper->Files().copy)) << "the copy became this editor's";
  EXPECT_TRUE(QFileInfo::exists(recovered.copy) && QFileInfo::exists(waiting.copy))
      << "not asked after a recovery";
  EXPECT_FALSE(QFileInfo::exists(half.origin));

  // The next start: Discard the newest, Recover the one under this process's id.
  doc->SetModified(false);
  prompt.questions.clear();
  prompt.choices = {1, 0};
  EXPECT_TRUE(OfferRecovery(*window, *keeper, folder));
  ASSERT_EQ(prompt.questions.size(), 2) << prompt.questions.join('\n').toStdString();
  EXPECT_TRUE(prompt.questions[1].startsWith(QStringLiteral("Recover unsaved changes to dial.pvrl from ")));
  EXPECT_FALSE(QFileInfo::exists(later.copy) || QFileInfo::exists(later.origin)) << "Discard deletes it";
  EXPECT_EQ(core::GetValue(*doc, u"Layer2.Zoom1").value_or(QString()), QStringLiteral("13.00"));
  EXPECT_EQ(doc->filePath, named) << "Save writes where the user expects";
  EXPECT_TRUE(doc->modified);
  EXPECT_EQ(window->Caption(), QStringLiteral("Pivarel - [dial.pvrl]*"));
  EXPECT_EQ(apptest::ReadAll(keeper->Files().origin), QFile::encodeName(named));
  EXPECT_FALSE(window->Recent().Stored().contains(named));
  EXPECT_TRUE(QFileInfo::exists(waiting.copy));
  EXPECT_TRUE(QFileInfo::exists(RecoveryFiles::Of(folder, self).copy)) << "a running editor's copy stays";
}

}  // namespace
}  // namespace app
