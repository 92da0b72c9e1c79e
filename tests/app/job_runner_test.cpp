// The runner of exports and saves: the work runs on another thread while the event loop
// goes on, its dialog shows the progress and its Cancel stops the work.
#include "app/job_runner.h"

#include "app_test_support.h"

#include <gtest/gtest.h>

#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <atomic>

namespace app {
namespace {

TEST(JobRunner, ShowsProgressAndCancels) {
  QWidget window;
  window.show();
  JobRunner runner(&window);
  std::atomic<bool> onOtherThread{false};
  QThread* ui = QThread::currentThread();
  std::optional<JobOutcome> outcome;
  ASSERT_TRUE(runner.Start(
      QStringLiteral("Export Image dial.png"),
      [&](JobProgress& p) {
        onOtherThread = QThread::currentThread() != ui;
        p.Report(3, 10);
        while (!p.Cancelled()) QThread::msleep(5);
        return JobOutcome::kNotRendered;  // stopped by the cancel: reported as cancelled
      },
      [&](JobOutcome o) { outcome = o; }));
  EXPECT_TRUE(runner.Busy());
  // One job at a time.
  EXPECT_FALSE(runner.Start(QString(), [](JobProgress&) { return JobOutcome::kDone; }, {}));

  QProgressDialog* dialog = window.findChild<QProgressDialog*>();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(apptest::WaitUntil([&] { return dialog->isVisible() && dialog->value() == 3; }, 5000));
  EXPECT_EQ(dialog->maximum(), 10);
  EXPECT_EQ(dialog->labelText(), QStringLiteral("Export Image dial.png"));
  EXPECT_TRUE(onOtherThread);
  EXPECT_FALSE(outcome.has_value());

  QPushButton* cancel = dialog->findChild<QPushButton*>();
  ASSERT_NE(cancel, nullptr);
  QTest::mouseClick(cancel, Qt::LeftButton);
  runner.Wait();
  ASSERT_TRUE(outcome.has_value());
  EXPECT_EQ(*outcome, JobOutcome::kCancelled);
  EXPECT_FALSE(runner.Busy());
  EXPECT_FALSE(dialog->isVisible());

  // A quick job shows no dialog at all and reports its own outcome.
  outcome.reset();
  ASSERT_TRUE(runner.Start(
      QStringLiteral("Saving"), [](JobProgress&) { return JobOutcome::kFailed; },
      [&](JobOutcome o) { outcome = o; }));
  runner.Wait();
  EXPECT_EQ(outcome, JobOutcome::kFailed);
  EXPECT_FALSE(dialog->isVisible());
}

}  // namespace
}  // namespace app
