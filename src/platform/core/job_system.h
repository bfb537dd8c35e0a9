#pragma once
// The one place engine work leaves the main thread: sound synthesis, mesh
// simplification, file decoding and atlas drawing run as jobs on a fixed
// pool of workers (one fewer than the machine's cores, at most 7, at least
// 1), started on the first job so tools and --help never start threads.
//
// Results come back in one of two ways, both read on the main thread:
//   - Async returns a std::future (poll it, or wait for it where waiting is
//     the point, e.g. a clip asked for before its synthesis finished);
//   - Run takes a completion callback that runs on the main thread, from
//     DeliverCompleted, which the frame loop calls at the start of every frame.
// Jobs must not touch scene objects or components: they get copies of what
// they need and hand results back through their future or callback.
//
// Shutdown (program exit, and the process-state reset between tests) lets
// running jobs finish, drops the ones not yet started (their futures report
// a broken promise; their callbacks never run) and joins the workers. A job
// submitted afterwards starts the pool again.
//
// Inline mode (tests): every job runs at once on the thread that submits it,
// so results are ready before Submit returns and a test is deterministic;
// completion callbacks still wait for DeliverCompleted.
//
// The streaming audio thread is not a job: it lives as long as its device,
// sleeps on its own feeds and is joined by the audio backend.

#include <cstddef>
#include <functional>
#include <future>
#include <memory>
#include <type_traits>

namespace eng {

class JobSystem {
 public:
  // Queues `work` for a worker (or runs it now, inline).
  static void Submit(std::function<void()> work);

  // Runs `work` on a worker; its result (or exception) arrives in the future.
  template <class F>
  static auto Async(F&& work) -> std::future<std::invoke_result_t<std::decay_t<F>>> {
    using R = std::invoke_result_t<std::decay_t<F>>;
    auto task = std::make_shared<std::packaged_task<R()>>(std::forward<F>(work));
    auto future = task->get_future();
    Submit([task] { (*task)(); });
    return future;
  }

  // Runs `work` on a worker, then `done` on the main thread at the next
  // DeliverCompleted.
  static void Run(std::function<void()> work, std::function<void()> done);

  // Calls body(i) for every i in [0, count), spread over the workers and the
  // calling thread; returns when all calls have returned. Safe from a job.
  static void ParallelFor(size_t count, const std::function<void(size_t)>& body);

  // Main thread: runs the completion callbacks of finished jobs, in the order
  // the jobs finished. Returns how many ran.
  static int DeliverCompleted();

  static void SetInline(bool inlineJobs);
  static bool isInline();
  // Workers the pool starts (sized to the machine), whether running or not.
  static int workerCount();
  // Jobs queued or running (0 when idle).
  static int pendingCount();

  static void Shutdown();
};

}  // namespace eng
