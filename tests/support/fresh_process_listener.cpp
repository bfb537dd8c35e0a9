// Every test starts from the process-wide state a fresh process has, so the
// whole suite can run in one process in any order (ctest still runs each
// test alone; CI also runs it as one shuffled process to catch leaks).

#include <gtest/gtest.h>

#include "platform/core/job_system.h"
#include "platform/core/process_state.h"

namespace {

class FreshProcessListener : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { eng::ResetProcessState(); }
  // Workers joined while everything they could touch is still alive.
  void OnTestProgramEnd(const testing::UnitTest&) override { eng::JobSystem::Shutdown(); }
};

[[maybe_unused]] const bool kListenerAdded = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessListener);
  return true;
}();

}  // namespace
