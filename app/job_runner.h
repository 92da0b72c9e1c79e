#pragma once
// Runs an export or a save on a worker thread, one at a time, while the window goes on:
// a progress dialog (done of total, with Cancel) appears when the job takes longer than
// a moment; the result is handed back on the user-interface thread.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <thread>

#include "app/document_jobs.h"

class QProgressDialog;
class QTimer;
class QWidget;

namespace app {

class JobRunner : public QObject {
  Q_OBJECT

 public:
  explicit JobRunner(QWidget* window);
  ~JobRunner() override;  // waits for a running job

  bool Busy() const { return m_worker != nullptr; }

  // Starts `work` on a worker thread (refused while a job runs). `finished` gets its
  // outcome on this thread once it has ended, before Wait() returns.
  bool Start(const QString& title, std::function<JobOutcome(JobProgress&)> work,
             std::function<void(JobOutcome)> finished);
  // Runs the event loop until no job runs (the window stays usable meanwhile).
  void Wait();
  // Cancels the running job, if any, and waits for it.
  void CancelAndWait();
  // The running job's progress (for tests); null when idle.
  JobProgress* Progress() { return m_progress.get(); }
  // How long a job runs before its dialog is shown.
  static constexpr int kDialogDelayMs = 400;

 signals:
  // True when a job starts and false once it has finished (the control protocol holds
  // its requests meanwhile).
  void busyChanged(bool busy);

 private:
  void Poll();
  void Finish(JobOutcome outcome);

  QWidget* m_window;
  std::unique_ptr<std::thread> m_worker;
  std::shared_ptr<JobProgress> m_progress;
  std::function<void(JobOutcome)> m_finished;
  QProgressDialog* m_dialog = nullptr;
  QTimer* m_timer = nullptr;
};

}  // namespace app
