// The log from many threads at once: every line arrives whole, once.

#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace eng;

// Eight threads each log 500 different texts into one capture, and the captured texts are then put
// in a set, so a lost or repeated line shows up in the counts.
TEST(Log, LinesFromManyThreadsArriveWholeAndOnce) {
  Log::SetStderrEnabled(false);
  LogCapture log;
  constexpr int kThreads = 8, kLines = 500;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) Log::Info("thread " + std::to_string(t) + " line " + std::to_string(i));
    });
  // After the joins no thread is still logging when the lines are read.
  for (auto& th : threads) th.join();
  const auto lines = log.lines();
  ASSERT_EQ(lines.size(), size_t(kThreads * kLines));
  std::set<std::string> seen;
  for (const auto& l : lines) seen.insert(l.text);
  EXPECT_EQ(seen.size(), lines.size());
  EXPECT_TRUE(seen.count("thread 7 line 499"));
}
