// The preference store on a broken machine or with a hostile file: a full
// disk, a read-only folder or file, malformed rows. A healthy file is never
// set aside, progress made meanwhile is saved once writing works again, and
// no content of the file can crash the game.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/core/log.h"
#include "platform/core/prefs_store.h"
#include "support/game_fixture.h"

using namespace eng;
using testing_support::TempDir;

namespace {

struct UseStore {
  explicit UseStore(std::unique_ptr<PrefsBackend> b) { PrefsStore::Use(std::move(b)); }
  ~UseStore() { PrefsStore::Use(nullptr); }
};

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

int SetAsideCount(const std::string& dir) {
  int n = 0;
  for (auto& e : std::filesystem::directory_iterator(dir))
    n += e.path().filename().string().find(".damaged-") != std::string::npos;
  return n;
}

// With `crashed`, the writer dies without closing the file, so the values
// are still in the journal beside it, as after a kill or a power cut.
void MakeStore(const std::string& path, bool crashed = false) {
  pid_t pid = fork();
  if (pid == 0) {
    auto store = SqlitePrefsBackend::Open(path);
    store->Set("TOTAL_CURRENCY", 1234);
    store->Set("Tractor_UNLOCKED", 1);
    if (crashed) _exit(0);
    store.reset();
    _exit(0);
  }
  waitpid(pid, nullptr, 0);
}

// Runs `body` in a child process (as an unprivileged user when the tests run
// as root, since root writes through any permission) and returns what it
// found wrong, one line each.
std::string InChild(bool unprivileged, const std::function<void(std::string& problems)>& body) {
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    std::string problems;
    if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) problems = "setuid failed\n";
    if (problems.empty()) body(problems);
    if (write(fds[1], problems.data(), problems.size()) < 0) _exit(3);
    _exit(0);
  }
  close(fds[1]);
  std::string out;
  char buf[512];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += "the child died\n";
  return out;
}

#define CHILD_CHECK(cond) \
  if (!(cond)) problems += std::string(#cond) + " (line " + std::to_string(__LINE__) + ")\n"

// What every "cannot write" case must show: the stored values, the reason
// told once, a purchase refused whole, a setting kept in memory.
void ExpectRunsWithStoredValues(std::string& problems, const LogCapture& log, const std::string& reason) {
  CHILD_CHECK(PrefsStore::GetInt("TOTAL_CURRENCY", 100000) == 1234);
  CHILD_CHECK(PrefsStore::GetInt("Tractor_UNLOCKED") == 1);
  CHILD_CHECK(!log.ContainsText("moved it to"));
  auto told = PrefsStore::backend().TakeSaveProblem();
  CHILD_CHECK(told && *told == reason);
  if (told && *told != reason) problems += "told: " + *told + "\n";
  CHILD_CHECK(!PrefsStore::backend().TakeSaveProblem());
  {
    PrefsTransaction purchase;
    PrefsStore::SetInt("TOTAL_CURRENCY", 234);
    PrefsStore::SetInt("Other_UNLOCKED", 1);
    CHILD_CHECK(!purchase.Commit());
  }
  CHILD_CHECK(PrefsStore::GetInt("TOTAL_CURRENCY") == 1234);
  CHILD_CHECK(!PrefsStore::HasKey("Other_UNLOCKED"));
  PrefsStore::SetFloat("Music_Volume", 0.25f);
  CHILD_CHECK(PrefsStore::GetFloat("Music_Volume") == 0.25f);
  CHILD_CHECK(PrefsStore::backend().HasUnsavedValues());
}

}  // namespace

TEST(PrefsStoreTrouble, AReadOnlyFolderOrFileIsNeverSetAside) {
  const bool root = geteuid() == 0;
  struct Case {
    const char* what;
    bool folderReadOnly;
    bool crashed;
    const char* reason;
  };
  const Case cases[] = {
      {"read-only folder", true, false, "the data folder is read-only"},
      {"read-only folder, journal left by a crash", true, true, "the data folder is read-only"},
      {"read-only file", false, false, "prefs.db is read-only"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    MakeStore(path, c.crashed);
    ASSERT_EQ(std::filesystem::exists(path + "-wal"), c.crashed);
    const std::string before = Bytes(path);
    if (c.folderReadOnly) {
      chmod(dir.path().c_str(), root ? 0755 : 0555);  // root owns it: the unprivileged child cannot write
    } else {
      if (root) {
        ASSERT_EQ(chown(dir.path().c_str(), 65534, 65534), 0);
      }
      chmod(dir.path().c_str(), 0755);
      chmod(path.c_str(), 0444);
    }
    std::string childProblems = InChild(true, [&](std::string& problems) {
      LogCapture log;
      UseStore use(SqlitePrefsBackend::Open(path));
      ExpectRunsWithStoredValues(problems, log, c.reason);
    });
    EXPECT_EQ(childProblems, "");
    chmod(dir.path().c_str(), 0755);
    chmod(path.c_str(), 0644);
    EXPECT_EQ(Bytes(path), before) << "the player's file is untouched";
    EXPECT_EQ(SetAsideCount(dir.path()), 0);
  }
}

// A full disk, made with a file-size limit: every write into a file fails as
// it would with no space left. Once space is back (the limit lifted) the next
// write saves what was kept in memory too.
TEST(PrefsStoreTrouble, AFullDiskKeepsTheStoreAndSavesOnceThereIsRoom) {
  TempDir dir;
  const std::string path = dir.File("prefs.db");
  MakeStore(path);
  std::string childProblems = InChild(false, [&](std::string& problems) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit full{0, limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &full);
    LogCapture log;
    {
      UseStore use(SqlitePrefsBackend::Open(path));
      ExpectRunsWithStoredValues(problems, log, "the disk is full");
      setrlimit(RLIMIT_FSIZE, &limit);
      PrefsStore::SetInt("SFX_Volume_Set", 1);
      CHILD_CHECK(!PrefsStore::backend().HasUnsavedValues());
    }
    auto again = SqlitePrefsBackend::Open(path);
    const PrefValue* music = again->Find("Music_Volume");
    CHILD_CHECK(music && *music == PrefValue(0.25f));
    CHILD_CHECK(again->Find("SFX_Volume_Set"));
    const PrefValue* coins = again->Find("TOTAL_CURRENCY");
    CHILD_CHECK(coins && *coins == PrefValue(1234));
  });
  EXPECT_EQ(childProblems, "");
  EXPECT_EQ(SetAsideCount(dir.path()), 0);
}

TEST(PrefsStoreTrouble, MalformedRowsAreSkippedOneLogLineEach) {
  TempDir dir;
  const std::string path = dir.File("prefs.db");
  {
    // A table written by hand, without the store's constraints.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const char* sql =
        "CREATE TABLE prefs (key, kind, value);"
        "INSERT INTO prefs VALUES (NULL, 0, 5);"
        "INSERT INTO prefs VALUES (x'00ff', 0, 1);"
        "INSERT INTO prefs VALUES ('big', 0, 4294967296);"
        "INSERT INTO prefs VALUES ('low', 0, -2147483649);"
        "INSERT INTO prefs VALUES ('textInt', 0, '12');"
        "INSERT INTO prefs VALUES ('nullInt', 0, NULL);"
        "INSERT INTO prefs VALUES ('realInt', 0, 1.5);"
        "INSERT INTO prefs VALUES ('inf', 1, 1e999);"
        "INSERT INTO prefs VALUES ('minusInf', 1, -1e999);"
        "INSERT INTO prefs VALUES ('beyondFloat', 1, 1e300);"
        "INSERT INTO prefs VALUES ('textFloat', 1, '0.5');"
        "INSERT INTO prefs VALUES ('nullString', 2, NULL);"
        "INSERT INTO prefs VALUES ('blobString', 2, x'41');"
        "INSERT INTO prefs VALUES ('kind9', 9, 1);"
        "INSERT INTO prefs VALUES ('kindText', 'x', 1);"
        "INSERT INTO prefs VALUES ('kindNull', NULL, 1);"
        "INSERT INTO prefs VALUES ('okInt', 0, -2147483648);"
        "INSERT INTO prefs VALUES ('okFloat', 1, 0.5);"
        "INSERT INTO prefs VALUES ('okWholeFloat', 1, 3);"
        "INSERT INTO prefs VALUES ('okString', 2, 'hi');";
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  LogCapture log;
  UseStore use(SqlitePrefsBackend::Open(path));
  EXPECT_EQ(log.Count(LogLevel::Error), 16);
  EXPECT_TRUE(log.Contains("skipped row 1: the key is not text", LogLevel::Error));
  EXPECT_TRUE(log.Contains("('big'): not a 32-bit integer", LogLevel::Error));
  EXPECT_EQ(SetAsideCount(dir.path()), 0) << "a readable file with bad rows is kept";
  for (const char* key : {"big", "low", "textInt", "nullInt", "realInt", "kind9", "kindText", "kindNull"})
    EXPECT_EQ(PrefsStore::GetInt(key, 77), 77) << key;
  for (const char* key : {"inf", "minusInf", "beyondFloat", "textFloat"})
    EXPECT_EQ(PrefsStore::GetFloat(key, 2.5f), 2.5f) << key;
  for (const char* key : {"nullString", "blobString"}) EXPECT_EQ(PrefsStore::GetString(key, "d"), "d") << key;
  EXPECT_EQ(PrefsStore::GetInt("okInt"), INT32_MIN);
  EXPECT_EQ(PrefsStore::GetFloat("okFloat"), 0.5f);
  EXPECT_EQ(PrefsStore::GetFloat("okWholeFloat"), 3.f);
  EXPECT_EQ(PrefsStore::GetString("okString"), "hi");
}

TEST(PrefsStoreTrouble, AFileOfAnotherShapeIsSetAside) {
  TempDir dir;
  const std::string path = dir.File("prefs.db");
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (name, data)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  LogCapture log;
  UseStore use(SqlitePrefsBackend::Open(path));
  EXPECT_EQ(SetAsideCount(dir.path()), 1);
  EXPECT_TRUE(log.Contains("no such column", LogLevel::Error));
  PrefsStore::SetInt("k", 1);
  EXPECT_FALSE(PrefsStore::backend().HasUnsavedValues());
}
