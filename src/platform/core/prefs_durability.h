#pragma once
// Kill test of the preference store: a child process writes typed keys and
// reports each write only after the call returned; the parent kills it with
// SIGKILL at a random moment, reopens the file and checks that every reported
// write is there with its kind and value and that SQLite's integrity check
// passes. Used by the test suite (a few hundred trials) and by the
// --prefs-durability tool mode (thousands).

#include <cstdint>
#include <string>

namespace eng {

struct DurabilityReport {
  int trials = 0;
  long reportedWrites = 0;
  int missing = 0;     // reported writes not found after the kill
  int wrongValue = 0;  // found with another kind or value
  int integrityFailures = 0;
  int openFailures = 0;
  double seconds = 0;
  std::string firstProblem;
  bool ok() const { return missing == 0 && wrongValue == 0 && integrityFailures == 0 && openFailures == 0; }
};

// `folder` must exist; trial files are created and removed inside it.
DurabilityReport RunPrefsKillTrials(const std::string& folder, int trials, uint64_t seed,
                                    int maxKillDelayMicros = 15000);

}  // namespace eng
