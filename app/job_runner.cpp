#include "app/job_runner.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

namespace app {

JobRunner::JobRunner(QWidget* window) : QObject(window), m_window(window) {
  m_timer = new QTimer(this);
  m_timer->setInterval(50);
  connect(m_timer, &QTimer::timeout, this, [this] { Poll(); });
}

JobRunner::~JobRunner() {
  if (m_worker) {
    if (m_progress) m_progress->Cancel();
    m_worker->join();
  }
}

bool JobRunner::Start(const QString& title, std::function<JobOutcome(JobProgress&)> work,
                      std::function<void(JobOutcome)> finished) {
  if (Busy()) return false;
  m_progress = std::make_shared<JobProgress>();
  m_finished = std::move(finished);
  if (m_dialog == nullptr) {
    m_dialog = new QProgressDialog(m_window);
    m_dialog->setWindowModality(Qt::NonModal);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setMinimumDuration(kDialogDelayMs);
    connect(m_dialog, &QProgressDialog::canceled, this, [this] {
      if (m_progress) m_progress->Cancel();
    });
  }
  m_dialog->reset();
  m_dialog->setWindowTitle(QStringLiteral("Pivarel"));
  m_dialog->setLabelText(title);
  m_dialog->setRange(0, 0);
  m_dialog->setValue(0);  // starts the delay after which the dialog shows itself
  JobRunner* self = this;
  std::shared_ptr<JobProgress> progress = m_progress;
  m_worker = std::make_unique<std::thread>([self, progress, work = std::move(work)] {
    JobOutcome outcome = JobOutcome::kFailed;
    try {
      outcome = work(*progress);
    } catch (...) {
      outcome = JobOutcome::kFailed;
    }
    if (progress->Cancelled() && outcome != JobOutcome::kDone) outcome = JobOutcome::kCancelled;
    // The runner outlives its thread (its destructor joins), so the queued call finds it.
    QMetaObject::invokeMethod(
        self, [self, outcome] { self->Finish(outcome); }, Qt::QueuedConnection);
  });
  m_timer->start();
  emit busyChanged(true);
  return true;
}

void JobRunner::Poll() {
  if (!m_progress || m_dialog == nullptr) return;
  const int total = m_progress->FramesTotal();
  if (total > 0) {
    if (m_dialog->maximum() != total) m_dialog->setRange(0, total);
    m_dialog->setValue(std::min(m_progress->FramesDone(), total));
  } else {
    // A busy bar; setValue lets the dialog show itself once the delay has passed.
    m_dialog->setValue(0);
  }
}

void JobRunner::Finish(JobOutcome outcome) {
  if (m_worker) {
    m_worker->join();
    m_worker.reset();
  }
  m_timer->stop();
  if (m_dialog != nullptr) {
    m_dialog->reset();
    m_dialog->hide();
  }
  m_progress.reset();
  std::function<void(JobOutcome)> finished = std::move(m_finished);
  m_finished = nullptr;
  if (finished) finished(outcome);
  emit busyChanged(false);
}

void JobRunner::Wait() {
  while (Busy()) {
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
      if (!Busy()) loop.quit();
    });
    tick.start();
    loop.exec();
  }
}

void JobRunner::CancelAndWait() {
  if (m_progress) m_progress->Cancel();
  Wait();
}

}  // namespace app
