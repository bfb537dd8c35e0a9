#include "platform/core/job_system.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/log.h"

namespace eng {
namespace {

// One lock for the queue, the completed callbacks and the pool's life: jobs
// are few and coarse (a sound, a mesh, a file), so contention is not a concern.
struct Pool {
  std::mutex m;
  std::condition_variable wake;
  std::deque<std::function<void()>> queue;
  std::vector<std::function<void()>> completed;
  std::vector<std::thread> workers;
  int running = 0;
  bool stopping = false;
  bool inlineJobs = false;
  ~Pool();  // joins the workers if Shutdown was never called
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

int SizedToMachine() {
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores - 1, 1, 7);
}

// A job's exception must not end its worker (or the program): it is logged,
// and the job's future, if it has one, already holds it.
void RunGuarded(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    Log::Error(std::string("job failed: ") + e.what());
  } catch (...) {
    Log::Error("job failed with an unknown exception");
  }
}

void WorkerLoop(Pool& pool) {
  pthread_setname_np(pthread_self(), "tractor-job");
  std::unique_lock<std::mutex> lock(pool.m);
  for (;;) {
    pool.wake.wait(lock, [&] { return pool.stopping || !pool.queue.empty(); });
    if (pool.stopping) return;
    std::function<void()> job = std::move(pool.queue.front());
    pool.queue.pop_front();
    ++pool.running;
    lock.unlock();
    RunGuarded(job);
    job = nullptr;  // its captures go before the count says it is done
    lock.lock();
    --pool.running;
  }
}

// Caller holds the lock.
void StartWorkersLocked(Pool& pool) {
  if (!pool.workers.empty()) return;
  const int n = SizedToMachine();
  pool.workers.reserve(n);
  for (int i = 0; i < n; ++i) pool.workers.emplace_back(WorkerLoop, std::ref(pool));
}

// Shared by a ParallelFor's caller and its helper jobs. Helpers may start
// after the caller has returned; they then find no index left and never
// touch `body`.
struct ParallelState {
  size_t count = 0;
  const std::function<void(size_t)>* body = nullptr;
  std::atomic<size_t> next{0};
  std::atomic<size_t> left{0};
  std::mutex m;
  std::condition_variable allDone;

  void Work() {
    for (size_t i; (i = next.fetch_add(1)) < count;) {
      RunGuarded([&] { (*body)(i); });
      if (left.fetch_sub(1) == 1) {
        std::lock_guard<std::mutex> lock(m);
        allDone.notify_all();
      }
    }
  }
};

Pool::~Pool() {
  {
    std::lock_guard<std::mutex> lock(m);
    stopping = true;
    wake.notify_all();
  }
  for (auto& t : workers) t.join();
}

}  // namespace

void JobSystem::Submit(std::function<void()> work) {
  if (!work) return;
  Pool& pool = ThePool();
  {
    std::lock_guard<std::mutex> lock(pool.m);
    if (!pool.inlineJobs) {
      StartWorkersLocked(pool);
      pool.queue.push_back(std::move(work));
      pool.wake.notify_one();
      return;
    }
  }
  RunGuarded(work);
}

void JobSystem::Run(std::function<void()> work, std::function<void()> done) {
  Submit([work = std::move(work), done = std::move(done)]() mutable {
    if (work) work();
    if (!done) return;
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> lock(pool.m);
    pool.completed.push_back(std::move(done));
  });
}

void JobSystem::ParallelFor(size_t count, const std::function<void(size_t)>& body) {
  if (count == 0) return;
  const size_t helpers = isInline() ? 0 : std::min<size_t>(count - 1, size_t(workerCount()));
  if (helpers == 0) {
    for (size_t i = 0; i < count; ++i) RunGuarded([&] { body(i); });
    return;
  }
  auto state = std::make_shared<ParallelState>();
  state->count = count;
  state->body = &body;
  state->left = count;
  for (size_t h = 0; h < helpers; ++h) Submit([state] { state->Work(); });
  state->Work();
  std::unique_lock<std::mutex> lock(state->m);
  state->allDone.wait(lock, [&] { return state->left.load() == 0; });
}

int JobSystem::DeliverCompleted() {
  Pool& pool = ThePool();
  std::vector<std::function<void()>> ready;
  {
    std::lock_guard<std::mutex> lock(pool.m);
    if (pool.completed.empty()) return 0;
    ready.swap(pool.completed);
  }
  for (auto& done : ready) RunGuarded(done);
  return static_cast<int>(ready.size());
}

void JobSystem::SetInline(bool inlineJobs) {
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> lock(pool.m);
  pool.inlineJobs = inlineJobs;
}

bool JobSystem::isInline() {
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> lock(pool.m);
  return pool.inlineJobs;
}

int JobSystem::workerCount() { return SizedToMachine(); }

int JobSystem::pendingCount() {
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> lock(pool.m);
  return static_cast<int>(pool.queue.size()) + pool.running;
}

void JobSystem::Shutdown() {
  Pool& pool = ThePool();
  std::vector<std::thread> workers;
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard<std::mutex> lock(pool.m);
    pool.stopping = true;
    workers.swap(pool.workers);
    dropped.swap(pool.queue);
    pool.wake.notify_all();
  }
  for (auto& t : workers) t.join();
  std::vector<std::function<void()>> undelivered;
  {
    std::lock_guard<std::mutex> lock(pool.m);
    undelivered.swap(pool.completed);
    pool.stopping = false;
    pool.running = 0;
  }
  // Dropped jobs and callbacks are destroyed here, outside the lock: their
  // captures may own things whose destructors submit or log.
}

}  // namespace eng
