#include "core/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace core {

namespace {

// The pool never starts more helpers than this, whatever a caller asks for.
constexpr int32_t kMaxHelpers = 255;

// One call of ParallelFor: its items, and the workers that have joined it.
struct Job {
  const std::function<void(size_t, int32_t)>* body = nullptr;
  size_t count = 0;
  int32_t seats = 0;    // workers allowed, the caller included
  int32_t taken = 1;    // worker numbers handed out (the caller is 0); guarded by the pool
  int32_t helping = 0;  // helpers inside Work(); guarded by the pool
  std::condition_variable helpersDone;
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex errorMutex;
  std::exception_ptr error;

  void Work(int32_t worker) {
    while (!failed.load(std::memory_order_relaxed)) {
      const size_t i = next.fetch_add(1, std::memory_order_relaxed);
      if (i >= count) return;
      try {
        (*body)(i, worker);
      } catch (...) {
        std::lock_guard<std::mutex> lock(errorMutex);
        if (!error) error = std::current_exception();
        failed.store(true, std::memory_order_relaxed);
        return;
      }
    }
  }
};

class Pool {
 public:
  // Runs the job on the calling thread and on up to seats - 1 helpers; returns once no
  // helper is inside it any more.
  void Run(Job& job) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      StartHelpers(job.seats - 1);
      m_queue.push_back(&job);
    }
    for (int32_t i = 1; i < job.seats; ++i) m_wake.notify_one();
    job.Work(0);
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto it = std::find(m_queue.begin(), m_queue.end(), &job);
    if (it != m_queue.end()) m_queue.erase(it);
    job.helpersDone.wait(lock, [&] { return job.helping == 0; });
  }

 private:
  // Called with the mutex held. A thread that cannot be started leaves the work to the
  // helpers there are and to the caller.
  void StartHelpers(int32_t wanted) {
    wanted = std::min(wanted, kMaxHelpers);
    while (m_helpers < wanted) {
      try {
        std::thread(&Pool::Loop, this).detach();
      } catch (...) {
        return;
      }
      ++m_helpers;
    }
  }

  void Loop() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
      m_wake.wait(lock, [&] { return !m_queue.empty(); });
      Job& job = *m_queue.front();
      const int32_t worker = job.taken++;
      if (job.taken >= job.seats) m_queue.pop_front();
      ++job.helping;
      lock.unlock();
      job.Work(worker);
      lock.lock();
      if (--job.helping == 0) job.helpersDone.notify_all();
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<Job*> m_queue;  // jobs with seats left, oldest first
  int32_t m_helpers = 0;
};

// Never destroyed: the helpers wait for work until the process ends, so nothing may
// pull the pool from under them while static objects are torn down.
Pool& ThePool() {
  static Pool* pool = new Pool;
  return *pool;
}

}  // namespace

void ParallelFor(size_t count, int32_t threads,
                 const std::function<void(size_t item, int32_t worker)>& body) {
  if (count == 0) return;
  const size_t workers = std::clamp<size_t>(threads > 0 ? static_cast<size_t>(threads) : 1, 1,
                                            std::min<size_t>(count, kMaxHelpers + 1));
  if (workers == 1) {
    for (size_t i = 0; i < count; ++i) body(i, 0);
    return;
  }
  Job job;
  job.body = &body;
  job.count = count;
  job.seats = static_cast<int32_t>(workers);
  ThePool().Run(job);
  if (job.error) std::rethrow_exception(job.error);
}

}  // namespace core
