/*
 * Runs both kill tests with the same steps: make a pipe, fork a child that writes to a fresh
 * database, wait for its "ready", sleep a random time, kill and reap it, drain the pipe, then
 * reopen the file and compare. Only write numbers cross the pipe. The expected data is recomputed
 * in the parent, from WriteOf for single writes and from the formulas of WritePurchase for
 * purchases.
 */
#include "platform/core/prefs_durability.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <vector>

#include "platform/core/prefs_store.h"

namespace eng {
namespace {

// Turns neighbouring inputs into unrelated-looking numbers, yet the same input gives the same
// output in parent and child.
uint64_t Mix(uint64_t x) {  // splitmix64
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

// The write number i of a trial, computed the same way in both processes.
std::pair<std::string, PrefValue> WriteOf(uint64_t seed, int trial, int i) {
  // The trial sits in the high 32 bits and i in the low ones, so two writes of one run never share
  // an input.
  uint64_t h = Mix(seed ^ (uint64_t(trial) << 32) ^ uint64_t(i));
  std::string key = "key_" + std::to_string(i);
  switch (h % 3) {
    case 0:
      // Keeps 32 of the bits, so negative numbers turn up as well.
      return {key, static_cast<int32_t>(h >> 16)};
    case 1:
      // 53 bits times 2^-53 give a fraction from 0 to below 1, which is then stretched over -1000
      // to 1000.
      return {key, static_cast<float>(static_cast<double>(h >> 11) * 0x1p-53 * 2000.0 - 1000.0)};
    default:
      // Bit 3 of the hash decides on the suffix, so some strings carry multi-byte UTF-8 text.
      return {key, "v" + std::to_string(h) + (h & 8 ? " ट्रैक्टर" : "")};
  }
}

// Purchase p (from 1): every key says which purchase wrote it. Purchase 0 is
// the state before the first one.
void WritePurchase(int p) {
  // For purchase 3 this writes 99979 coins, unlocked 3, bumper 3, colour "3,0.5,0,1,0,3" and scale
  // 3, and deletes the text. A change to any formula here must be repeated in PurchasesSeen.
  PrefsStore::SetInt("TOTAL_CURRENCY", 100000 - 7 * p);
  PrefsStore::SetInt("Tractor_UNLOCKED", p);
  PrefsStore::SetInt("Tractor_BUMPER", p % 5);
  PrefsStore::SetString("Tractor_BUMPER_COLOR", std::to_string(p % 10) + ",0.5,0,1,0," + std::to_string(p));
  PrefsStore::SetFloat("Tractor_WheelScaleRear", static_cast<float>(p));
  // Odd purchases delete the key and even ones set it, so a delete and a set alternate inside the
  // transactions.
  if (p % 2)
    PrefsStore::DeleteKey("Tractor_DECAL_TEXT_FRONT_BUMPER");
  else
    PrefsStore::SetString("Tractor_DECAL_TEXT_FRONT_BUMPER", "p" + std::to_string(p));
}

// Which purchase each key shows; -1 for a key that fits none.
std::vector<int> PurchasesSeen(const PrefsBackend& store) {
  auto i = [&](const char* k) -> int {
    const PrefValue* v = store.Find(k);
    // A value of the wrong kind counts as missing.
    return v && std::holds_alternative<int32_t>(*v) ? std::get<int32_t>(*v) : -1;
  };
  std::vector<int> seen;
  const int coins = i("TOTAL_CURRENCY");
  // The coins alone reveal the purchase: 99979 is 21 below 100000, and 21 / 7 = 3. The other keys
  // are then checked against that number, because some of them repeat (the bumper every 5
  // purchases) and could not be decoded alone.
  seen.push_back(coins >= 0 && (100000 - coins) % 7 == 0 ? (100000 - coins) / 7 : -1);
  const int p = seen[0];
  seen.push_back(i("Tractor_UNLOCKED"));
  seen.push_back(i("Tractor_BUMPER") == p % 5 ? p : -1);
  const PrefValue* colour = store.Find("Tractor_BUMPER_COLOR");
  seen.push_back(colour && *colour == PrefValue(std::to_string(p % 10) + ",0.5,0,1,0," + std::to_string(p)) ? p : -1);
  const PrefValue* scale = store.Find("Tractor_WheelScaleRear");
  seen.push_back(scale && *scale == PrefValue(static_cast<float>(p)) ? p : -1);
  const PrefValue* text = store.Find("Tractor_DECAL_TEXT_FRONT_BUMPER");
  // After an odd purchase the key has to be absent; after an even one it has to hold that
  // purchase's text.
  const bool textFits = p % 2 ? !text : text && *text == PrefValue("p" + std::to_string(p));
  seen.push_back(textFits ? p : -1);
  return seen;
}

[[noreturn]] void ChildPurchases(const std::string& path, int writeFd) {
  // WritePurchase goes through the static store, so the backend is installed there. This happens
  // in the child's memory and leaves the parent's store as it was.
  PrefsStore::Use(SqlitePrefsBackend::Open(path));
  // _exit skips the exit handlers and the stdio buffers inherited from the parent, which belong to
  // the parent.
  if (write(writeFd, "ready\n", 6) != 6) _exit(3);
  for (int p = 1;; ++p) {
    PrefsTransaction purchase;
    WritePurchase(p);
    // The number goes out only after Commit succeeded, so a reported purchase is a promise the
    // parent can check.
    if (!purchase.Commit()) _exit(4);
    char line[32];
    int n = std::snprintf(line, sizeof line, "%d\n", p);
    // A direct write, not a buffered one: a report held in a buffer would vanish with the kill and
    // make the check weaker.
    if (write(writeFd, line, static_cast<size_t>(n)) != n) _exit(3);
  }
}

[[noreturn]] void ChildWrites(const std::string& path, int writeFd, uint64_t seed, int trial) {
  auto store = SqlitePrefsBackend::Open(path);
  // Tell the parent the store is open, so the kill lands among the writes
  // and not in the open, however loaded the machine is.
  if (write(writeFd, "ready\n", 6) != 6) _exit(3);
  // Ends only by the kill or a failed report. The parent does not read during its delay, so a fast
  // child may fill the pipe and block there until it is killed.
  for (int i = 0;; ++i) {
    auto [key, value] = WriteOf(seed, trial, i);
    store->Set(key, value);
    char line[32];
    int n = std::snprintf(line, sizeof line, "%d\n", i);
    if (write(writeFd, line, static_cast<size_t>(n)) != n) _exit(3);
  }
}

// Blocks until the child said "ready" (or died); keeps what came after it.
bool WaitReady(int readFd, std::string& rest) {
  char buf[256];
  ssize_t n;
  // One read may bring half of "ready" or several lines at once, so the text is gathered first.
  // Whatever follows the marker is handed on to LastReported.
  while ((n = read(readFd, buf, sizeof buf)) > 0) {
    rest.append(buf, static_cast<size_t>(n));
    size_t at = rest.find("ready\n");
    if (at != std::string::npos) {
      rest.erase(0, at + 6);
      return true;
    }
  }
  return false;
}

// Reads until end of file, so call it only after the child is dead. Returns -1 when no complete
// number arrived.
int LastReported(int readFd, std::string all) {
  char buf[4096];
  ssize_t n;
  while ((n = read(readFd, buf, sizeof buf)) > 0) all.append(buf, static_cast<size_t>(n));
  // Only complete lines count: a line cut by the kill was never reported.
  int last = -1;
  size_t start = 0;
  // For "0\n1\n2" the answer is 1: the final 2 has no newline.
  for (size_t nl; (nl = all.find('\n', start)) != std::string::npos; start = nl + 1)
    last = std::atoi(all.c_str() + start);
  return last;
}

}  // namespace

PurchaseDurabilityReport RunPurchaseKillTrials(const std::string& folder, int trials, uint64_t seed,
                                               int maxKillDelayMicros) {
  PurchaseDurabilityReport report;
  auto t0 = std::chrono::steady_clock::now();
  // A fixed seed repeats the delays, but where a kill lands still depends on scheduling.
  std::mt19937_64 rng(seed);
  std::uniform_int_distribution<int> delay(0, maxKillDelayMicros);
  auto problem = [&](const std::string& p) {
    if (report.firstProblem.empty()) report.firstProblem = p;
  };
  for (int trial = 0; trial < trials; ++trial) {
    const std::string path = folder + "/purchase-" + std::to_string(trial) + ".db";
    const std::string name = "trial " + std::to_string(trial);
    int fds[2];
    if (pipe(fds) != 0) {
      problem("pipe failed");
      // Counted as an open failure so that ok() turns false even though no trial ran.
      ++report.openFailures;
      break;
    }
    pid_t pid = fork();
    if (pid == 0) {
      // With its read end closed, a child whose parent is gone fails at its next report instead of
      // blocking forever on a full pipe.
      close(fds[0]);
      ChildPurchases(path, fds[1]);
    }
    // The parent must drop its copy of the write end, or the reads would never see end of file
    // after the child's death.
    close(fds[1]);
    std::string early;
    if (!WaitReady(fds[0], early)) {
      ++report.openFailures;
      problem(name + ": the buyer died before opening the store");
    }
    usleep(static_cast<useconds_t>(delay(rng)));
    kill(pid, SIGKILL);
    // Waits until the child is really gone, so its file locks are released before the store is
    // reopened.
    waitpid(pid, nullptr, 0);
    // No report gives -1, which is raised to 0: the state before the first purchase.
    const int last = std::max(0, LastReported(fds[0], early));
    close(fds[0]);
    ++report.trials;
    report.reportedPurchases += last;

    auto store = SqlitePrefsBackend::Open(path);
    if (!store->IntegrityOk()) {
      ++report.integrityFailures;
      problem("integrity check failed in " + name);
    }
    // An empty store is purchase 0. PurchasesSeen would answer -1 for it because the coins are
    // missing.
    const bool untouched = store->values().empty();
    const std::vector<int> seen = untouched ? std::vector<int>(kKeysPerPurchase, 0) : PurchasesSeen(*store);
    // The p >= 0 test is needed because all keys can also agree on -1.
    const bool whole = std::all_of(seen.begin(), seen.end(), [&](int p) { return p == seen[0] && p >= 0; });
    // If 5 was the last reported, a whole file at 5 passes silently, 4 counts as lost, 6 was
    // committed but killed before its report and is accepted, and 7 or more is counted as torn.
    if (!whole) {
      ++report.torn;
      problem(name + ": the file mixes purchases (killed after purchase " + std::to_string(last) + ")");
    } else if (seen[0] < last) {
      ++report.lost;
      problem(name + ": purchase " + std::to_string(last) + " was reported saved, the file holds " +
              std::to_string(seen[0]));
    } else if (seen[0] == last + 1) {
      ++report.savedUnreported;
    } else if (seen[0] > last + 1) {
      ++report.torn;
      problem(name + ": the file holds purchase " + std::to_string(seen[0]) + ", more than was made");
    }
    // Closed before its files are deleted. A leftover file would be taken for new data by a later
    // run that uses the same folder and trial number.
    store.reset();
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix, ec);
  }
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return report;
}

DurabilityReport RunPrefsKillTrials(const std::string& folder, int trials, uint64_t seed, int maxKillDelayMicros) {
  DurabilityReport report;
  auto t0 = std::chrono::steady_clock::now();
  std::mt19937_64 rng(seed);
  std::uniform_int_distribution<int> delay(0, maxKillDelayMicros);
  auto problem = [&](const std::string& p) {
    if (report.firstProblem.empty()) report.firstProblem = p;
  };
  for (int trial = 0; trial < trials; ++trial) {
    const std::string path = folder + "/kill-" + std::to_string(trial) + ".db";
    int fds[2];
    if (pipe(fds) != 0) {
      problem("pipe failed");
      ++report.openFailures;
      break;
    }
    pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      ChildWrites(path, fds[1], seed, trial);
    }
    close(fds[1]);
    std::string early;
    if (!WaitReady(fds[0], early)) {
      ++report.openFailures;
      problem("trial " + std::to_string(trial) + ": the writer died before opening the store");
    }
    usleep(static_cast<useconds_t>(delay(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    int last = LastReported(fds[0], early);
    close(fds[0]);
    ++report.trials;
    // Writes are numbered from 0, so a last report of 41 means 42 writes; with no report the sum
    // grows by 0.
    report.reportedWrites += last + 1;

    auto store = SqlitePrefsBackend::Open(path);
    if (!store->IntegrityOk()) {
      ++report.integrityFailures;
      problem("integrity check failed in trial " + std::to_string(trial));
    }
    // Write last + 1 may have reached the file unreported. Both outcomes are allowed, so it is not
    // looked at.
    for (int i = 0; i <= last; ++i) {
      auto [key, value] = WriteOf(seed, trial, i);
      const PrefValue* found = store->Find(key);
      if (!found) {
        ++report.missing;
        problem("trial " + std::to_string(trial) + ": reported write " + key + " is missing");
      } else if (*found != value) {
        ++report.wrongValue;
        problem("trial " + std::to_string(trial) + ": " + key + " has another kind or value");
      }
    }
    store.reset();
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix, ec);
  }
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return report;
}

}  // namespace eng
