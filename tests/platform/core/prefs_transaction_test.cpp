// Preference-store transactions: all of a purchase reaches the file or none
// of it, in memory as on disk, also when the process is killed half-way.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/core/log.h"
#include "platform/core/prefs_store.h"
#include "support/game_fixture.h"

using namespace eng;
using testing_support::TempDir;

namespace {

// Puts one sample purchase through PrefsTransaction and judges the outcome by the five keys it
// touches. WriteBefore sets the starting state, WritePurchase changes it, and Check tells whether
// a backend holds the old state, the new one or a mixture. The first test runs a table of endings
// on both backends, the second commits again after a failure, and the last kills a child process
// one step later in each round. UseStore limits a backend to a scope, so a file can be reopened
// after its first store is gone.
struct UseStore {
  explicit UseStore(std::unique_ptr<PrefsBackend> b) { PrefsStore::Use(std::move(b)); }
  ~UseStore() { PrefsStore::Use(nullptr); }
};

// The keys a tractor purchase with a paint job touches, before and after.
void WriteBefore() {
  PrefsStore::SetInt("TOTAL_CURRENCY", 5000);
  PrefsStore::SetString("T_BUMPER_COLOR", "1,0,0,1,0,0.5");
  // T_UNLOCKED and T_WheelScaleRear are left unset, and their absence is part of the starting
  // state.
  PrefsStore::SetInt("T_ROOF", 2);
}
void WritePurchase() {
  // The five writes replace two values, add two keys and delete one, so a rollback has to restore
  // values, remove keys and bring a key back.
  PrefsStore::SetInt("TOTAL_CURRENCY", 1000);
  PrefsStore::SetInt("T_UNLOCKED", 1);
  PrefsStore::SetString("T_BUMPER_COLOR", "0,0,1,1,0.5,0.5");
  PrefsStore::DeleteKey("T_ROOF");
  PrefsStore::SetFloat("T_WheelScaleRear", 1.2f);
}
enum class Seen { kBefore, kAfter, kMixed };
Seen Check(const PrefsBackend& b) {
  auto is = [&](const std::string& key, PrefValue v) {
    const PrefValue* f = b.Find(key);
    // An absent key gives a null pointer and counts as no match.
    return f && *f == v;
  };
  // Each sum counts how many of the five keys fit one state, and only a full five decides. If just
  // the new TOTAL_CURRENCY had been written, before would be 4 and after 1, which gives kMixed.
  int before = is("TOTAL_CURRENCY", 5000) + !b.HasKey("T_UNLOCKED") + is("T_BUMPER_COLOR", "1,0,0,1,0,0.5") +
               is("T_ROOF", 2) + !b.HasKey("T_WheelScaleRear");
  int after = is("TOTAL_CURRENCY", 1000) + is("T_UNLOCKED", 1) + is("T_BUMPER_COLOR", "0,0,1,1,0.5,0.5") +
              !b.HasKey("T_ROOF") + is("T_WheelScaleRear", 1.2f);
  if (before == 5) return Seen::kBefore;
  if (after == 5) return Seen::kAfter;
  return Seen::kMixed;
}

std::unique_ptr<PrefsBackend> Backend(bool onDisk, const std::string& path) {
  if (onDisk) return SqlitePrefsBackend::Open(path);
  return std::make_unique<MemoryPrefsBackend>();
}

}  // namespace

TEST(PrefsTransaction, CommitRollbackNestingAndFailedWrites) {
  struct Case {
    const char* what;
    std::function<void()> run;
    Seen expected;
  };
  const std::vector<Case> cases = {
      {"committed",
       [] {
         PrefsTransaction t;
         WritePurchase();
         EXPECT_TRUE(t.Commit());
       },
       Seen::kAfter},
      {"dropped uncommitted",
       [] {
         // With no call to Commit, the destructor of t undoes the writes when the lambda ends.
         PrefsTransaction t;
         WritePurchase();
       },
       Seen::kBefore},
      {"nested ones join the outer commit",
       [] {
         PrefsTransaction outer;
         PrefsStore::SetInt("TOTAL_CURRENCY", 1000);
         {
           PrefsTransaction inner;
           WritePurchase();
           // The inner commit only hands its writes to the outer transaction, which still decides
           // their fate, as the next case shows.
           EXPECT_TRUE(inner.Commit());
         }
         EXPECT_TRUE(outer.Commit());
       },
       Seen::kAfter},
      {"a committed nested one is undone with its outer one",
       [] {
         PrefsTransaction outer;
         // Locals are destroyed in reverse order, so inner ends first and the rollback of outer
         // then takes back what inner had committed.
         PrefsTransaction inner;
         WritePurchase();
         EXPECT_TRUE(inner.Commit());
       },
       Seen::kBefore},
      {"a dropped nested one undoes only its own writes",
       [] {
         PrefsTransaction outer;
         {
           PrefsTransaction inner;
           PrefsStore::SetInt("T_ROOF", 7);
           PrefsStore::DeleteAll();
         }
         // The value 2 comes from WriteBefore, so both the 7 and the DeleteAll are undone while
         // outer is still open.
         EXPECT_EQ(PrefsStore::GetInt("T_ROOF"), 2);
         WritePurchase();
         EXPECT_TRUE(outer.Commit());
       },
       Seen::kAfter},
      {"delete-all undone",
       [] {
         PrefsTransaction t;
         // Undoing this must bring back keys that the purchase itself never deletes, together with
         // their values.
         PrefsStore::DeleteAll();
         WritePurchase();
       },
       Seen::kBefore},
      {"failed write: memory as before",
       [] {
         PrefsStore::backend().FailWritesForTesting(true);
         PrefsTransaction t;
         WritePurchase();
         EXPECT_EQ(PrefsStore::GetInt("TOTAL_CURRENCY"), 1000) << "reads see the open transaction";
         EXPECT_FALSE(t.Commit());
         EXPECT_FALSE(t.Commit()) << "asking again gives the same answer";
         PrefsStore::backend().FailWritesForTesting(false);
       },
       Seen::kBefore},
  };
  for (bool onDisk : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(onDisk ? "sqlite: " : "memory: ") + c.what);
      // A new folder for each case keeps the file of one from becoming the starting state of the
      // next.
      TempDir dir;
      const std::string path = dir.File("prefs.db");
      LogCapture log;
      {
        UseStore use(Backend(onDisk, path));
        WriteBefore();
        c.run();
        EXPECT_EQ(Check(PrefsStore::backend()), c.expected);
        // A transaction left open would take in later writes, so each case must end with none.
        EXPECT_FALSE(PrefsStore::backend().InTransaction());
      }
      if (onDisk) {
        // The first store is gone by now, so this one shows what reached the file and not what was
        // in memory.
        auto reopened = SqlitePrefsBackend::Open(path);
        EXPECT_EQ(Check(*reopened), c.expected) << "on disk";
      }
    }
  }
}

TEST(PrefsTransaction, AfterAFailedCommitTheNextOneSaves) {
  TempDir dir;
  const std::string path = dir.File("prefs.db");
  LogCapture log;
  {
    UseStore use(SqlitePrefsBackend::Open(path));
    WriteBefore();
    PrefsStore::backend().FailWritesForTesting(true);
    {
      // The block ends the failed transaction before the next one starts, so the second is not
      // nested in the first.
      PrefsTransaction t;
      WritePurchase();
      EXPECT_FALSE(t.Commit());
    }
    EXPECT_TRUE(log.Contains("could not save", LogLevel::Error));
    PrefsStore::backend().FailWritesForTesting(false);
    PrefsTransaction t;
    WritePurchase();
    EXPECT_TRUE(t.Commit());
  }
  auto reopened = SqlitePrefsBackend::Open(path);
  EXPECT_EQ(Check(*reopened), Seen::kAfter);
}

// A child makes the purchase in one transaction and is killed with SIGKILL at
// one step of it: during the writes in memory, or before each statement of
// the write to the file, or after the last. The parent reopens the file: it
// holds the whole purchase or nothing of it, and the whole purchase once the
// commit finished.
TEST(PrefsTransaction, KilledAtEveryWriteOfAPurchaseLeavesAllOrNone) {
  // Values 0 to 4 of killAt fall before the five writes in memory, and higher ones are matched
  // against the hook's step plus 5. For example, killAt 7 kills the child at hook step 2.
  constexpr int kMemoryWrites = 5;
  bool sawBefore = false, sawAfter = false;
  // The loop has no end condition because the number of file steps is not fixed here. It stops in
  // the first round where killAt lies beyond the last step and the child exits by itself.
  for (int killAt = 0;; ++killAt) {
    SCOPED_TRACE("killed at step " + std::to_string(killAt));
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    {
      // This store is closed before the fork, since an open SQLite connection must not be carried
      // into a child process.
      UseStore use(SqlitePrefsBackend::Open(path));
      WriteBefore();
    }
    bool completed = false;
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      auto store = SqlitePrefsBackend::Open(path);
      // The hook is set before the move below, which leaves store empty.
      store->SetWriteStepHookForTesting([killAt](int step) {
        if (step + kMemoryWrites == killAt) raise(SIGKILL);
      });
      PrefsStore::Use(std::move(store));
      PrefsTransaction t;
      // The in-memory writes of the purchase, one kill point before each.
      const std::vector<std::function<void()>> writes = {
          [] { PrefsStore::SetInt("TOTAL_CURRENCY", 1000); },
          [] { PrefsStore::SetInt("T_UNLOCKED", 1); },
          [] { PrefsStore::SetString("T_BUMPER_COLOR", "0,0,1,1,0.5,0.5"); },
          [] { PrefsStore::DeleteKey("T_ROOF"); },
          [] { PrefsStore::SetFloat("T_WheelScaleRear", 1.2f); },
      };
      for (int i = 0; i < kMemoryWrites; ++i) {
        if (i == killAt) raise(SIGKILL);
        writes[static_cast<size_t>(i)]();
      }
      // _exit skips destructors and exit handlers, so the child neither rolls back nor goes on as
      // a second test run. Status 2 reports a commit that failed.
      _exit(t.Commit() ? 0 : 2);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Death by SIGKILL is not a normal exit, so this is true only if the child got past all its
    // kill points.
    completed = WIFEXITED(status);
    if (completed) {
      ASSERT_EQ(WEXITSTATUS(status), 0);
    }
    auto reopened = SqlitePrefsBackend::Open(path);
    ASSERT_TRUE(reopened->IntegrityOk());
    Seen seen = Check(*reopened);
    EXPECT_NE(seen, Seen::kMixed);
    if (completed) {
      EXPECT_EQ(seen, Seen::kAfter) << "a finished commit is on disk";
    }
    sawBefore |= seen == Seen::kBefore;
    sawAfter |= seen == Seen::kAfter;
    if (completed) break;
    ASSERT_LT(killAt, 100) << "the child never finished";
  }
  // Both outcomes must turn up over the rounds, or the kills would not have reached both sides of
  // the commit.
  EXPECT_TRUE(sawBefore);
  EXPECT_TRUE(sawAfter);
}
