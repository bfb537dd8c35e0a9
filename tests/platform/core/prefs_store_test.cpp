// The preference store: kinds, defaults, persistence, damaged files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "platform/core/prefs_durability.h"
#include "platform/core/prefs_store.h"
#include "support/game_fixture.h"

using namespace eng;
using testing_support::TempDir;

namespace {
// Installs a backend for one test and restores the memory default after.
struct UseStore {
  // The store is reached through static calls, so the backend installed here serves all code in
  // the process until the next Use.
  explicit UseStore(std::unique_ptr<PrefsBackend> b) { PrefsStore::Use(std::move(b)); }
  ~UseStore() { PrefsStore::Use(nullptr); }
};
}  // namespace

TEST(PrefsStore, KindsDefaultsAndDeleteAll) {
  // Both backends must give the same answers, so one body runs against each.
  for (bool onDisk : {false, true}) {
    SCOPED_TRACE(onDisk ? "sqlite" : "memory");
    TempDir dir;
    // Declared after the TempDir, this is destroyed before it, so the backend is uninstalled while
    // its folder is still there.
    UseStore use(onDisk ? std::unique_ptr<PrefsBackend>(SqlitePrefsBackend::Open(dir.File("p.db")))
                        : std::make_unique<MemoryPrefsBackend>());
    EXPECT_EQ(PrefsStore::GetInt("TOTAL_CURRENCY", 100000), 100000);
    EXPECT_EQ(PrefsStore::GetInt("absent"), 0);
    EXPECT_EQ(PrefsStore::GetFloat("absent"), 0.f);
    EXPECT_EQ(PrefsStore::GetString("absent"), "");

    PrefsStore::SetInt("i", -7);
    PrefsStore::SetFloat("f", 0.1f);
    PrefsStore::SetString("s", "1,0.5,0,1,0,0.5");
    EXPECT_EQ(PrefsStore::GetInt("i", 3), -7);
    // 0.1 has no exact binary form, so the exact comparison shows that the float comes back
    // without being rounded on the way.
    EXPECT_EQ(PrefsStore::GetFloat("f", 3), 0.1f);
    EXPECT_EQ(PrefsStore::GetString("s", "x"), "1,0.5,0,1,0,0.5");
    // A key stored as another kind reads as the default.
    EXPECT_EQ(PrefsStore::GetFloat("i", 2.5f), 2.5f);
    EXPECT_EQ(PrefsStore::GetString("f", "d"), "d");
    // The text begins with "1", so a store that converted strings to numbers would return 1 here,
    // not the default 9.
    EXPECT_EQ(PrefsStore::GetInt("s", 9), 9);
    // A write replaces the kind too.
    PrefsStore::SetFloat("i", 1.5f);
    EXPECT_EQ(PrefsStore::GetFloat("i"), 1.5f);
    // A store that kept a separate value for each kind would still find the old -7 here.
    EXPECT_EQ(PrefsStore::GetInt("i", 4), 4);

    PrefsStore::DeleteAll();
    EXPECT_FALSE(PrefsStore::HasKey("s"));
    EXPECT_EQ(PrefsStore::GetInt("TOTAL_CURRENCY", 100000), 100000);
  }
}

TEST(PrefsStore, ValuesSurviveReopeningTheFile) {
  TempDir dir;
  const std::string path = dir.File("prefs.db");
  {
    // The block ends this store before the file is opened again, so the values read below must
    // come from the file.
    UseStore use(SqlitePrefsBackend::Open(path));
    PrefsStore::SetInt("Tractor_UNLOCKED", 1);
    PrefsStore::SetFloat("Tractor_WheelScaleRear", 1.25f);
    // So small a number would turn into 0 if it were saved as a decimal with a few fixed places.
    PrefsStore::SetFloat("tiny", 1e-30f);
    // The quotes would break a statement that had the text pasted into it, and the non-Latin
    // letters check that the UTF-8 bytes survive.
    PrefsStore::SetString("name", "ट्रैक्टर, 'quoted' \"text\"");
    PrefsStore::SetInt("gone", 5);
    PrefsStore::DeleteKey("gone");
    // INT32_MAX is 2147483647, which a float rounds to 2147483648, so an integer that passed
    // through a float would come back wrong.
    PrefsStore::SetInt("max", INT32_MAX);
  }
  UseStore use(SqlitePrefsBackend::Open(path));
  EXPECT_EQ(PrefsStore::GetInt("Tractor_UNLOCKED"), 1);
  EXPECT_EQ(PrefsStore::GetFloat("Tractor_WheelScaleRear"), 1.25f);
  EXPECT_EQ(PrefsStore::GetFloat("tiny"), 1e-30f);
  EXPECT_EQ(PrefsStore::GetString("name"), "ट्रैक्टर, 'quoted' \"text\"");
  EXPECT_FALSE(PrefsStore::HasKey("gone"));
  EXPECT_EQ(PrefsStore::GetInt("max"), INT32_MAX);
  EXPECT_EQ(PrefsStore::GetFloat("max", -1.f), -1.f) << "the kind survives the restart";
}

TEST(PrefsStore, DamagedFileIsSetAsideAndTheGameStartsWithDefaults) {
  // The second case is 18 bytes: the 16-byte SQLite signature and two bytes more, where a full
  // header has 100. The length is given by hand because the text holds zero bytes, at which a
  // plain C string would end.
  const std::vector<std::pair<const char*, std::string>> damages = {
      {"not a database", std::string(4096, 'x')},
      {"truncated header", std::string("SQLite format 3\0\x10\x00", 18)},
  };
  for (const auto& [what, bytes] : damages) {
    SCOPED_TRACE(what);
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    { std::ofstream(path, std::ios::binary) << bytes; }
    // The capture has to exist before Open, which is where the damage is found and logged.
    LogCapture log;
    UseStore use(SqlitePrefsBackend::Open(path));
    EXPECT_TRUE(log.Contains("is damaged", LogLevel::Error));
    EXPECT_TRUE(log.Contains("moved it to", LogLevel::Error));
    EXPECT_EQ(PrefsStore::GetInt("TOTAL_CURRENCY", 100000), 100000);
    PrefsStore::SetInt("k", 3);
    EXPECT_EQ(PrefsStore::GetInt("k"), 3);
    // The old file is kept, byte for byte, under a new name.
    int asideCount = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) {
      // Comparing with 0 accepts names that begin with the prefix, so the new prefs.db is passed
      // over.
      if (e.path().filename().string().find("prefs.db.damaged-") != 0) continue;
      // SQLite's companion files may sit beside the moved database and would otherwise be counted
      // as further copies.
      if (e.path().string().ends_with("-wal") || e.path().string().ends_with("-shm")) continue;
      ++asideCount;
      std::ifstream in(e.path(), std::ios::binary);
      std::string kept((std::istreambuf_iterator<char>(in)), {});
      EXPECT_EQ(kept, bytes);
    }
    // The loop above checks nothing when no file was moved, so the count is what proves that one
    // was.
    EXPECT_EQ(asideCount, 1);
  }
}

TEST(PrefsStore, EveryReportedWriteSurvivesAKill) {
  TempDir dir;
  LogCapture quiet;
  DurabilityReport r = RunPrefsKillTrials(dir.path(), 200, 20261222);
  EXPECT_TRUE(r.ok()) << r.firstProblem;
  // The number of trials is checked apart from ok(), so a run that stopped early is noticed.
  EXPECT_EQ(r.trials, 200);
  // Each kill lands after the store opened, up to 15 ms into the writes; even
  // a loaded machine gets some done, or the trials would prove nothing.
  EXPECT_GT(r.reportedWrites, r.trials / 4) << "the children should get some writes done before the kill";
}

TEST(PrefsStore, AKilledBuyerLeavesWholePurchasesOnly) {
  TempDir dir;
  LogCapture quiet;
  PurchaseDurabilityReport r = RunPurchaseKillTrials(dir.path(), 100, 20261224);
  EXPECT_TRUE(r.ok()) << r.firstProblem;
  EXPECT_EQ(r.trials, 100);
  // A quarter of 100 is 25, so at least 26 purchases must be reported. If the buyers were all
  // killed too early, the trials would say nothing about whole purchases.
  EXPECT_GT(r.reportedPurchases, r.trials / 4) << "the buyers should get some purchases done before the kill";
}
