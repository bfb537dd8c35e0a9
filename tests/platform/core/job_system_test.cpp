// The job system: results by future and by main-thread callback, parallel
// loops, inline mode, failures that stay contained, and shutdown.

#include "platform/core/job_system.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/core/log.h"

using namespace eng;

namespace {

// Polls the main-thread side until `pred` holds (the frame loop's job).
template <class Pred>
bool DeliverUntil(Pred pred) {
  for (int i = 0; i < 2000 && !pred(); ++i) {
    JobSystem::DeliverCompleted();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return pred();
}

}  // namespace

TEST(JobSystem, FuturesAndCallbacksBringResultsBackToTheCaller) {
  auto sum = JobSystem::Async([] {
    int s = 0;
    for (int i = 1; i <= 100; ++i) s += i;
    return s;
  });
  EXPECT_EQ(sum.get(), 5050);

  const auto main = std::this_thread::get_id();
  std::thread::id workedOn, deliveredOn;
  std::atomic<bool> worked{false};
  bool delivered = false;
  JobSystem::Run(
      [&] {
        workedOn = std::this_thread::get_id();
        worked = true;
      },
      [&] {
        deliveredOn = std::this_thread::get_id();
        delivered = true;
      });
  ASSERT_TRUE(DeliverUntil([&] { return delivered; }));
  EXPECT_TRUE(worked);
  EXPECT_NE(workedOn, main);
  EXPECT_EQ(deliveredOn, main);
}

TEST(JobSystem, CallbacksWaitForTheMainThreadEvenWhenJobsRunInline) {
  JobSystem::SetInline(true);
  const auto main = std::this_thread::get_id();
  std::thread::id workedOn;
  int order = 0, workAt = 0, doneAt = 0;
  JobSystem::Run([&] { workedOn = std::this_thread::get_id(), workAt = ++order; }, [&] { doneAt = ++order; });
  EXPECT_EQ(workAt, 1);  // ran before Run returned, on this thread
  EXPECT_EQ(workedOn, main);
  EXPECT_EQ(doneAt, 0);
  EXPECT_EQ(JobSystem::DeliverCompleted(), 1);
  EXPECT_EQ(doneAt, 2);
  auto f = JobSystem::Async([] { return 7; });
  EXPECT_EQ(f.wait_for(std::chrono::seconds(0)), std::future_status::ready);
  EXPECT_EQ(f.get(), 7);
}

TEST(JobSystem, ParallelForVisitsEveryIndexOnceAndWaits) {
  for (size_t count : {size_t(0), size_t(1), size_t(3), size_t(10000)}) {
    std::vector<std::atomic<int>> seen(count);
    JobSystem::ParallelFor(count, [&](size_t i) { seen[i].fetch_add(1); });
    for (size_t i = 0; i < count; ++i) ASSERT_EQ(seen[i].load(), 1) << "index " << i << " of " << count;
  }
  // Nested inside a job: the job's own thread takes part, so it never waits
  // on workers that are all busy.
  auto nested = JobSystem::Async([] {
    std::atomic<int> n{0};
    JobSystem::ParallelFor(500, [&](size_t) { n.fetch_add(1); });
    return n.load();
  });
  EXPECT_EQ(nested.get(), 500);
}

TEST(JobSystem, AThrowingJobIsLoggedAndTheWorkersCarryOn) {
  LogCapture log;
  auto failed = JobSystem::Async([]() -> int { throw std::runtime_error("disk on fire"); });
  EXPECT_THROW(failed.get(), std::runtime_error);
  std::atomic<bool> ran{false};
  JobSystem::Run([] { throw std::runtime_error("bad mesh"); }, nullptr);
  JobSystem::Run([&] { ran = true; }, nullptr);
  ASSERT_TRUE(DeliverUntil([&] { return ran.load(); }));
  ASSERT_TRUE(DeliverUntil([&] { return log.ContainsText("bad mesh"); }));
  EXPECT_TRUE(log.Contains("job failed: bad mesh", LogLevel::Error));
}

TEST(JobSystem, ShutdownFinishesRunningJobsDropsQueuedOnesAndCanStartAgain) {
  const int workers = JobSystem::workerCount();
  EXPECT_GE(workers, 1);
  EXPECT_LE(workers, 7);
  // Keep every worker busy until released, then queue one more job behind them.
  std::atomic<bool> release{false};
  std::atomic<int> started{0}, finished{0};
  for (int i = 0; i < workers; ++i)
    JobSystem::Submit([&] {
      ++started;
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ++finished;
    });
  auto queued = JobSystem::Async([] { return 1; });
  for (int i = 0; i < 5000 && started < workers; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(started.load(), workers);
  EXPECT_EQ(JobSystem::pendingCount(), workers + 1);
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    release = true;
  });
  JobSystem::Shutdown();
  releaser.join();
  EXPECT_EQ(finished.load(), workers);
  EXPECT_EQ(JobSystem::pendingCount(), 0);
  EXPECT_THROW(queued.get(), std::future_error);  // dropped: a broken promise, not a hang
  EXPECT_EQ(JobSystem::Async([] { return 2; }).get(), 2);
}
