// The strip view paints the published frame exactly; exports and saves run from a copy
// beside the window and write what the command-line renderer writes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QProcess>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "app/job_runner.h"
#include "app/main_window.h"
#include "app/strip_view.h"
#include "app_test_support.h"
#include "core/document.h"
#include "core/edit_guard.h"
#include "core/edit_operations.h"
#include "core/value_edit.h"
#include "export/preview_renderer.h"
#include "render/effects/render_settings.h"
#include "storage/document_reader.h"
#include "storage/document_writer.h"
#include "storage/file_name_bytes.h"
#include "support/byte_names.h"

namespace app {
namespace {

using apptest::EditorTest;
using apptest::ReadAll;
using apptest::SourcePath;

// pivarel-render's output for a design, written to `out`.
void RenderWithCli(const QString& design, const QString& out, const QString& settings) {
  QProcess cli;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("PIVAREL_SETTINGS_DIR"), settings);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  cli.setProcessEnvironment(env);
  cli.start(QStringLiteral(PIVAREL_RENDER_EXE), {QStringLiteral("-o"), out, design});
  ASSERT_TRUE(cli.waitForFinished(120000));
  ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
}

// Waits until the strip shows a frame of the document's current generation.
void WaitForFrame(MainWindow& w, int viewMode) {
  const StripCanvas* canvas = w.Strip()->Canvas();
  ASSERT_TRUE(apptest::WaitUntil(
      [&] {
        return canvas->Frame() != nullptr && canvas->Frame()->viewMode == viewMode &&
               canvas->Frame()->generation == w.Doc().EditGeneration();
      },
      60000));
}

TEST_F(EditorTest, StripAtOneToOneIsTheExportOverTheBackground) {
  MainWindow& w = MakeShown();
  w.Strip()->SetViewChoice(ViewChoice::kStrip);  // the strip alone: room for its rulers
  w.OpenFile(SourcePath("examples/metal_dial.pvrl"));
  ASSERT_EQ(doc->filePath, SourcePath("examples/metal_dial.pvrl"));
  // Render mode, by its radio button; a dark background.
  QTest::mouseClick(w.Strip()->findChild<QAbstractButton*>(QStringLiteral("ScreenRender")), Qt::LeftButton);
  ASSERT_TRUE(core::EditValue(*doc, u"Prefs.BgColor", u"2113568"));  // 0x204020
  WaitForFrame(w, 1);
  EXPECT_EQ(doc->viewMode, 1);

  const QString png = Scratch(QStringLiteral("dial.png"));
  w.ExportImage(png);
  ASSERT_EQ(w.LastJobOutcome(), JobOutcome::kDone);
  QImage strip(png);
  ASSERT_EQ(strip.size(), QSize(64, 64 * 31));
  strip = strip.convertToFormat(QImage::Format_ARGB32);
  StripCanvas* canvas = w.Strip()->Canvas();
  const QImage shot = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QPoint o = canvas->StripOrigin();
  const QColor bg(0x20, 0x40, 0x20);
  int compared = 0, worst = 0;
  for (int y = 0; y < strip.height(); ++y) {
    for (int x = 0; x < strip.width(); ++x) {
      const QPoint at = o + QPoint(x, y);
      if (!shot.rect().contains(at)) continue;
      const QRgb e = strip.pixel(x, y);
      const int a = qAlpha(e);
      auto over = [a](int c, int b) { return (c * a + b * (255 - a)) / 255; };
      const QRgb s = shot.pixel(at);
      worst = std::max({worst, std::abs(qRed(s) - over(qRed(e), bg.red())),
                        std::abs(qGreen(s) - over(qGreen(e), bg.green())),
                        std::abs(qBlue(s) - over(qBlue(e), bg.blue()))});
      ++compared;
    }
  }
  EXPECT_GT(compared, 64 * 300);
  EXPECT_LE(worst, 1);
  // The strip's centre lies at the view's centre.
  EXPECT_EQ(w.Strip()->ScrollOffsets(), QPoint(32, 31 * 64 / 2));
  // Scrolled to its top: the rulers, white on the dark green, black on white.
  w.Strip()->VerticalBar()->setValue(0);
  const QPoint top = canvas->StripOrigin();
  const QImage dark = canvas->grab().toImage();
  EXPECT_EQ(dark.pixel(top.x() + 10, top.y() - 3), qRgb(255, 255, 255));      // the top ruler
  EXPECT_EQ(dark.pixel(top.x() - 3 - 7, top.y() + 64), qRgb(255, 255, 255));  // a tick at a frame edge
  EXPECT_EQ(dark.pixel(top.x() - 3 - 7, top.y() + 60), bg.rgb());
  ASSERT_TRUE(core::EditValue(*doc, u"Prefs.BgColor", u"16777215"));
  const QImage light = canvas->grab().toImage();
  EXPECT_EQ(light.pixel(top.x() + 10, top.y() - 3), qRgb(0, 0, 0));
}

TEST_F(EditorTest, ZoomAndScrolling) {
  MainWindow& w = MakeShown();
  WaitForFrame(w, 0);
  StripView* s = w.Strip();
  // The busy indicator follows the render thread: idle once the pass is done.
  ASSERT_TRUE(apptest::WaitUntil([&] { return !s->Busy(); }));
  doc->notifier->RendererBusy(true);
  EXPECT_TRUE(s->Busy());
  doc->RequestRender();
  ASSERT_TRUE(apptest::WaitUntil([&] { return !s->Busy(); }));
  auto click = [s](const char* name) {
    QTest::mouseClick(s->findChild<QToolButton*>(QString::fromLatin1(name)), Qt::LeftButton);
    return s->Zoom();
  };
  EXPECT_EQ(click("ZoomIn"), 16);
  EXPECT_EQ(click("ZoomOut"), 8);
  EXPECT_EQ(click("ZoomOut"), 4);
  EXPECT_EQ(click("ZoomReset"), 8);
  auto wheel = [s](int delta, Qt::KeyboardModifiers mods) {
    QWidget* c = s->Canvas();
    QWheelEvent e(QPointF(10, 10), c->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  mods, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(c, &e);
  };
  wheel(120, Qt::ControlModifier);
  EXPECT_EQ(s->Zoom(), 10);
  // The default design: 5 frames of 32 x 32 below each other; the view starts at the middle.
  EXPECT_EQ(s->VerticalBar()->maximum(), 160);
  EXPECT_EQ(s->ScrollOffsets(), QPoint(16, 80));
  wheel(-120, Qt::NoModifier);
  EXPECT_EQ(s->ScrollOffsets(), QPoint(16, 100));
  s->VerticalBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(s->ScrollOffsets().y(), 120);
  s->VerticalBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);      // page steps do nothing
  s->HorizontalBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // nor line steps across
  EXPECT_EQ(s->ScrollOffsets(), QPoint(16, 120));
}

TEST_F(EditorTest, ExportFromTheMenuWritesWhatTheRendererWrites) {
  MainWindow& w = Make();
  w.OpenFile(SourcePath("examples/metal_dial.pvrl"));
  ASSERT_EQ(doc->filePath, SourcePath("examples/metal_dial.pvrl"));
  const QString out = Scratch(QStringLiteral("out/dial.png"));
  QDir().mkpath(QFileInfo(out).absolutePath());
  dialogs.exportChoice = ExportChoice{out, 4};
  w.RunCommand(kCmdExport);
  EXPECT_EQ(dialogs.exportFilterShown, 1);  // the first export offers filter 1
  // The window goes on while the export runs: an edit now is not in the file.
  core::ToggleVisibleAt(*doc, 3);
  w.Jobs().Wait();
  EXPECT_EQ(w.LastJobOutcome(), JobOutcome::kDone);
  const QString reference = Scratch(QStringLiteral("reference.png"));
  RenderWithCli(SourcePath("examples/metal_dial.pvrl"), reference, Scratch(QStringLiteral("cli")));
  const QByteArray bytes = ReadAll(out);
  ASSERT_FALSE(bytes.isEmpty());
  EXPECT_TRUE(bytes == ReadAll(reference));
  EXPECT_TRUE(prompt.messages.isEmpty()) << prompt.messages.join(u'\n').toStdString();

  // The filter is remembered; a name the filter refuses gives its message and no export.
  dialogs.exportChoice = ExportChoice{Scratch(QStringLiteral("strip.jpeg")), 1};
  w.RunCommand(kCmdExport);
  EXPECT_EQ(dialogs.exportFilterShown, 4);
  EXPECT_FALSE(w.Jobs().Busy());
  EXPECT_EQ(prompt.messages.value(0), QStringLiteral("Unknown File Type"));

  // A file that cannot be written says so, and leaves nothing behind.
  const QString nowhere = Scratch(QStringLiteral("missing/folder/dial.png"));
  dialogs.exportChoice = ExportChoice{nowhere, 1};
  w.RunCommand(kCmdExport);
  w.Jobs().Wait();
  EXPECT_EQ(w.LastJobOutcome(), JobOutcome::kFailed);
  EXPECT_EQ(prompt.messages.last(), QStringLiteral("Can't write [%1]").arg(nowhere));
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(nowhere).absolutePath()));
}

TEST_F(EditorTest, SaveRunsFromACopyAndClearsTheModifiedMark) {
  MainWindow& w = Make();
  core::InsertLayer(*doc);
  doc->layers[0]->Name = QStringLiteral("Kept");
  EXPECT_TRUE(doc->modified);
  const QString path = Scratch(QStringLiteral("saved.pvrl"));
  dialogs.savePath = path;
  w.RunCommand(kCmdSave);  // no file yet: as SaveAs
  w.Jobs().Wait();
  EXPECT_EQ(w.LastJobOutcome(), JobOutcome::kDone);
  EXPECT_EQ(doc->filePath, path);
  EXPECT_FALSE(doc->modified);
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Pivarel - [saved.pvrl]"));
  EXPECT_EQ(w.Recent().At(0), path);
  QDir folder(Scratch(QString()));
  EXPECT_EQ(folder.entryList({QStringLiteral(".*saving*")}, QDir::Files | QDir::Hidden), QStringList());

  // An edit made while the save runs is never lost: the file holds the design as it was
  // copied, and the design stays modified; the next save clears it. A copy of the
  // design taken meanwhile (the recovery copy's) is no edit.
  core::ToggleVisibleAt(*doc, 1);
  w.RunCommand(kCmdSave);
  ASSERT_TRUE(w.Jobs().Busy());
  core::ToggleVisibleAt(*doc, 2);
  w.Jobs().Wait();
  EXPECT_EQ(w.LastJobOutcome(), JobOutcome::kDone);
  EXPECT_TRUE(doc->modified);
  {
    core::Document saved;
    ASSERT_EQ(storage::OpenDocument(saved, path, false, context.folders), storage::OpenResult::Opened);
    EXPECT_NE(saved.Visible(1), doc->Visible(1)) << "the edit made during the save is not in the file";
  }
  bool answered = false;
  w.SaveFile(path, [&] { answered = true; });
  ASSERT_TRUE(w.Jobs().Busy()) << "a request's save runs beside the window too";
  EXPECT_FALSE(answered);
  core::CloneForWorker(*doc);
  ASSERT_TRUE(apptest::WaitUntil([&] { return answered; }));
  EXPECT_EQ(w.LastJobOutcome(), JobOutcome::kDone);
  EXPECT_FALSE(doc->modified);
  {
    // The previews rendered on the workers are those of one thread with the plain loops.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const render::RenderSettings kept = render::DefaultRenderSettings();
    render::SetDefaultRenderSettings({1, render::KernelChoice::kLiteral});
    exports::RenderedPreviewSource previews;
    const std::optional<QByteArray> single = storage::DocumentFileBytes(*doc, context.folders, &previews);
    render::SetDefaultRenderSettings(kept);
    ASSERT_TRUE(single.has_value());
    EXPECT_TRUE(file.readAll() == *single);
  }

  // Reading it back gives the design.
  core::Document reread;
  ASSERT_EQ(storage::OpenDocument(reread, path, false, context.folders), storage::OpenResult::Opened);
  EXPECT_EQ(reread.LayerCount(), 4);
  EXPECT_EQ(reread.layers[0]->Name, QStringLiteral("Kept"));

  // Another extension asks first; Cancel writes nothing.
  prompt.answers = {false};
  w.SaveFile(Scratch(QStringLiteral("saved.txt")));
  EXPECT_EQ(prompt.questions.last(), QStringLiteral("Not .pvrl file. Are you sure?"));
  EXPECT_FALSE(QFileInfo::exists(Scratch(QStringLiteral("saved.txt"))));
  // A folder that does not exist: the message, and the design stays modified.
  core::ToggleVisibleAt(*doc, 2);
  w.SaveFile(Scratch(QStringLiteral("missing/saved.pvrl")));
  EXPECT_EQ(w.LastJobOutcome(), JobOutcome::kFailed);
  EXPECT_EQ(prompt.messages.last(), QStringLiteral("File Open Error"));
  EXPECT_TRUE(doc->modified);
  EXPECT_EQ(doc->filePath, path);
}

// Names of every kind, as the system gives them, open and save in the editor; a name
// the system refuses or one that lost its bytes says why instead of "File Not Found.".
TEST_F(EditorTest, NamesOfEveryKindOpenAndSave) {
  MainWindow& w = Make();
  const QByteArray folder = storage::EncodeFileName(Scratch(QString()));
  const QByteArray design = ReadAll(SourcePath("examples/led.pvrl"));
  const QByteArray names[] = {
      "x\xff\xfe",
      "Gr\xc3\xb6\xc3\x9f"
      "e \xce\xa9 \xe6\x97\xa5\xe6\x9c\xac \xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7 \xf0\x9f\x98\x80",
      "a b'c\"d$e%f&g`h:i*j?k",
  };
  for (const QByteArray& name : names) {
    SCOPED_TRACE(name.toStdString());
    ASSERT_TRUE(test_support::WriteAt(folder + name + ".pvrl", design));
    const QString path = storage::DecodeFileName(folder + name + ".pvrl");
    w.OpenFile(path);
    EXPECT_EQ(doc->filePath, path);
    EXPECT_EQ(doc->LayerCount(), 2);
    core::ToggleVisibleAt(*doc, 1);
    const QString saved = storage::DecodeFileName(folder + name + "-saved.pvrl");
    w.SaveFile(saved);
    EXPECT_EQ(w.LastJobOutcome(), JobOutcome::kDone);
    EXPECT_TRUE(test_support::ExistsAt(storage::EncodeFileName(saved)));
    EXPECT_FALSE(doc->modified);
  }
  EXPECT_EQ(QDir(Scratch(QString())).entryList({QStringLiteral(".*saving*")}, QDir::Files | QDir::Hidden),
            QStringList());

  const QString tooLong = Scratch(QString(300, u'n') + QStringLiteral(".pvrl"));
  w.OpenFile(tooLong);
  EXPECT_EQ(prompt.messages.last(), QStringLiteral("Cannot open the file: File name too long."));
  w.OpenFile(Scratch(QString::fromUtf16(u"x\uFFFD.pvrl")));
  EXPECT_TRUE(prompt.messages.last().contains(QStringLiteral("the name cannot be decoded")))
      << prompt.messages.last().toStdString();
  w.SaveFile(tooLong);
  EXPECT_EQ(w.LastJobOutcome(), JobOutcome::kFailed);
}

// A long export: 512 frames of 128 x 128, twice oversampled.
void MakeLongExport(core::Document& doc) {
  for (const char* v :
       {"Prefs.RenderFrames=512", "Prefs.OutputSizeX=128", "Prefs.OutputSizeY=128", "Prefs.OverSampling=1"}) {
    const QString kv = QString::fromLatin1(v);
    ASSERT_TRUE(core::EditValue(doc, QStringView(kv).left(kv.indexOf(u'=')),
                                QStringView(kv).mid(kv.indexOf(u'=') + 1)));
  }
}

TEST_F(EditorTest, CancelledExportWritesNothingAndSaysSo) {
  MainWindow& w = Make();
  MakeLongExport(*doc);
  const QString out = Scratch(QStringLiteral("long/strip.png"));
  QDir().mkpath(QFileInfo(out).absolutePath());
  dialogs.exportChoice = ExportChoice{out, 1};
  w.RunCommand(kCmdExport);
  ASSERT_TRUE(w.Jobs().Busy());
  // Cancel once the first frames are reported, as the dialog's Cancel does.
  ASSERT_TRUE(
      apptest::WaitUntil([&] { return !w.Jobs().Busy() || w.Jobs().Progress()->FramesDone() > 0; }, 60000));
  ASSERT_TRUE(w.Jobs().Busy()) << prompt.messages.join(u'\n').toStdString();
  EXPECT_GE(w.Jobs().Progress()->FramesTotal(), 512);
  w.Jobs().Progress()->Cancel();
  w.Jobs().Wait();
  EXPECT_EQ(w.LastJobOutcome(), JobOutcome::kCancelled);
  EXPECT_EQ(prompt.messages.value(0), QStringLiteral("Export cancelled: no file was written."));
  EXPECT_EQ(QDir(QFileInfo(out).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

}  // namespace
}  // namespace app
