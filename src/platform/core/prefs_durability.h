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

// The same for purchases: the child makes purchase after purchase, each one
// transaction over several keys of every kind (coins, ownership, the item,
// a paint string, a size factor, a delete), and reports each after Commit()
// returned. After the kill the file must hold exactly one whole purchase:
// the last one reported or the one after it, never a mix of two.
struct PurchaseDurabilityReport {
  int trials = 0;
  long reportedPurchases = 0;
  int torn = 0;  // keys of different purchases side by side
  int lost = 0;  // a purchase reported as saved is not there
  int integrityFailures = 0;
  int openFailures = 0;
  int savedUnreported = 0;  // killed after a purchase reached the file, before it was reported
  double seconds = 0;
  std::string firstProblem;
  bool ok() const { return torn == 0 && lost == 0 && integrityFailures == 0 && openFailures == 0; }
};

inline constexpr int kKeysPerPurchase = 6;

PurchaseDurabilityReport RunPurchaseKillTrials(const std::string& folder, int trials, uint64_t seed,
                                               int maxKillDelayMicros = 15000);

}  // namespace eng
