/*
 * Runs one maintenance job named on the command line and turns its outcome into the exit code of
 * the program. RunTool compares the flag with the known names and passes the job's result straight
 * back, while ToolFlags supplies the same names with their help text, so a new tool needs an entry
 * in both. The durability job is written out here; the content check and the sound writer live
 * elsewhere.
 */
#include "scenes/tool_modes.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/audio/sound_library.h"
#include "platform/core/paths.h"
#include "platform/core/prefs_durability.h"
#include "scenes/content/content_check_tool.h"

namespace game {
namespace {

// Runs the writer test and then the buyer test in one folder, even if the first fails, so one run
// reports on both. Returns 0 when both are ok, 1 for a failed test or folder, and 2 for a bad
// count.
int PrefsDurability(const eng::AppOptions& options) {
  // atoi gives 0 for text that is no number, so "abc" is turned down below just as 0 or -5 is.
  // Without an argument 2000 trials run.
  int trials = options.toolArgs.empty() ? 2000 : std::atoi(options.toolArgs[0].c_str());
  if (trials <= 0) {
    std::fprintf(stderr, "--prefs-durability needs a positive number of trials\n");
    return 2;
  }
  std::string folder = eng::Paths::Join(eng::Paths::persistentDataPath(), "durability-check");
  if (!eng::Paths::EnsureDirectory(folder)) return 1;
  std::printf("killing a writer %d times...\n", trials);
  eng::DurabilityReport r = eng::RunPrefsKillTrials(folder, trials, 12345);
  std::printf("trials %d, reported writes %ld, missing %d, wrong %d, integrity failures %d, open failures %d, %.1f s\n",
              r.trials, r.reportedWrites, r.missing, r.wrongValue, r.integrityFailures, r.openFailures, r.seconds);
  if (!r.ok()) std::printf("first problem: %s\n", r.firstProblem.c_str());

  std::printf("killing a buyer %d times (purchases of %d keys in one transaction)...\n", trials, eng::kKeysPerPurchase);
  eng::PurchaseDurabilityReport p = eng::RunPurchaseKillTrials(folder, trials, 54321);
  std::printf(
      "trials %d, reported purchases %ld, torn %d, lost %d, saved but not yet reported %d, integrity failures %d, "
      "open failures %d, %.1f s\n",
      p.trials, p.reportedPurchases, p.torn, p.lost, p.savedUnreported, p.integrityFailures, p.openFailures, p.seconds);
  if (!p.ok()) std::printf("first problem: %s\n", p.firstProblem.c_str());
  return r.ok() && p.ok() ? 0 : 1;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> ToolFlags() {
  return {
      {"--prefs-durability",
       "[N] kill a preference-store writer N times and a buyer N times; check every write survived and every "
       "purchase is whole"},
      {"--write-sounds", "DIR write every synthesised game sound to DIR/<name>.wav"},
      {"--check-content", "read and check all content, build every tractor and part; non-zero on any problem"},
  };
}

int RunTool(const eng::AppOptions& options) {
  if (options.tool == "--prefs-durability") return PrefsDurability(options);
  if (options.tool == "--check-content") return RunContentCheck(eng::Paths::contentPath());
  if (options.tool == "--write-sounds")
    return eng::WriteSynthesisedSounds(options.toolArgs.empty() ? "" : options.toolArgs[0]);
  // An unknown name ends with 2, the same code as a bad trial count, which sets a wrong call apart
  // from a failed check.
  std::fprintf(stderr, "unknown tool %s\n", options.tool.c_str());
  return 2;
}

}  // namespace game
