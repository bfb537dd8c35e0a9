#include "platform/core/process_state.h"

#include <utility>

#include <random>

#include "platform/core/assets.h"
#include "platform/core/job_system.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/prefs_store.h"
#include "platform/core/random.h"

namespace eng {
namespace {

struct Entry {
  std::string name;
  std::function<void()> reset;
};

// Built on first use: registrations run during static initialisation, in an
// order no one controls.
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}

}  // namespace

bool ProcessState::AddReset(std::string name, std::function<void()> reset) {
  Entries().push_back(Entry{std::move(name), std::move(reset)});
  return true;
}

std::vector<std::string> ProcessState::names() {
  std::vector<std::string> out;
  for (const Entry& e : Entries()) out.push_back(e.name);
  return out;
}

void ResetProcessState() {
  // Workers first: a job still running could otherwise write into a cache
  // while it is being cleared.
  JobSystem::Shutdown();
  JobSystem::SetInline(false);
  const std::vector<Entry>& entries = Entries();
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) it->reset();
  // The core's own services last: the ones above may still hold assets.
  Assets::Reset();
  PrefsStore::Use(nullptr);
  Paths::SetPersistentDataPath({});
  Paths::SetContentPath({});
  Random::Seed(std::random_device{}());
  Log::Reset();
}

}  // namespace eng
