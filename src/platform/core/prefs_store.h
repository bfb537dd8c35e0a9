#pragma once
// The persistent preference store: int, float and string values by key.
// Every read gives a default; reading an absent key, or a key stored as
// another kind, gives that default. A write has reached the disk when the call
// returns (SQLite, WAL, full synchronous commit), so a crash, kill or power
// cut never loses it. Reads are served from memory.
//
// Several writes that belong together (a purchase: coins and the item) go in
// one PrefsTransaction, so that a kill or a failed write leaves all of them
// or none.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace eng {

using PrefValue = std::variant<int32_t, float, std::string>;

// One change as it goes to the disk.
struct PrefChange {
  enum class Op { kSet, kDelete, kDeleteAll };
  Op op = Op::kSet;
  std::string key;
  PrefValue value;
};

// The values in memory, the undo log of the open transaction and the changes
// it holds back; a backend only says how changes reach its storage.
class PrefsBackend {
 public:
  virtual ~PrefsBackend() = default;
  const PrefValue* Find(const std::string& key) const;
  bool HasKey(const std::string& key) const { return values_.count(key) > 0; }
  // Outside a transaction each change is written at once; false when it
  // could not be (the value stays in memory for this run and the log says why).
  bool Set(const std::string& key, const PrefValue& value);
  bool DeleteKey(const std::string& key);
  bool DeleteAll();
  const std::map<std::string, PrefValue>& values() const { return values_; }

  // Transactions, used through PrefsTransaction. Begin() returns the point to
  // roll back to; only the outermost Commit() writes.
  struct Mark {
    size_t undo = 0;
    size_t pending = 0;
  };
  Mark Begin();
  bool Commit();
  void Rollback(Mark mark);
  bool InTransaction() const { return depth_ > 0; }

  // Tests: every later write to the storage fails, as on a full disk.
  void FailWritesForTesting(bool fail) { failWrites_ = fail; }

  // True while some values live only in memory because the storage could
  // not take them (full disk, read-only folder); every later write tries
  // again and takes them along.
  bool HasUnsavedValues() const { return dirtyAll_ || !dirty_.empty(); }
  // Why progress cannot be saved, in words for the player: given once per
  // run, the first time it is asked after the problem appeared.
  std::optional<std::string> TakeSaveProblem();

 protected:
  // Writes the changes together (all or none); false when they did not reach
  // the storage.
  virtual bool Persist(const std::vector<PrefChange>& changes) = 0;
  void ReportSaveProblem(const std::string& why);
  std::map<std::string, PrefValue> values_;

 private:
  struct Undo {
    std::string key;
    std::optional<PrefValue> before;                        // absent: the key did not exist
    std::optional<std::map<std::string, PrefValue>> whole;  // a delete-all keeps everything
  };
  bool Apply(PrefChange change);
  // Writes the values still only in memory first, then `changes`.
  bool PersistWithUnsaved(const std::vector<PrefChange>& changes);
  void UndoTo(size_t mark);
  int depth_ = 0;
  std::vector<Undo> undo_;
  std::vector<PrefChange> pending_;
  std::set<std::string> dirty_;  // keys whose value in memory is not in the storage
  bool dirtyAll_ = false;        // a delete-all did not reach it: every key is
  bool failWrites_ = false;
  std::string saveProblem_;
  bool saveProblemTold_ = false;
};

// Memory only; for unit tests.
class MemoryPrefsBackend final : public PrefsBackend {
 protected:
  bool Persist(const std::vector<PrefChange>&) override { return true; }
};

// SQLite file backend. A file that fails SQLite's check (or is not a store
// of this game) is moved aside (renamed with a ".damaged-<time>" suffix), an
// error is logged and the store starts empty; the player's old file is never
// deleted. A healthy file that cannot be written (full disk, read-only
// folder or file) is never moved: the game runs with its values, keeps
// changes in memory and writes them as soon as a later write succeeds.
class SqlitePrefsBackend final : public PrefsBackend {
 public:
  static std::unique_ptr<SqlitePrefsBackend> Open(const std::string& path);
  ~SqlitePrefsBackend() override;
  const std::string& path() const { return path_; }
  // Runs SQLite's integrity check on the open file (false when none is open).
  bool IntegrityOk() const;
  // Kill tests: called with 0, 1, 2... before each statement of a write to
  // the file and once more after the last one.
  void SetWriteStepHookForTesting(std::function<void(int step)> hook) { stepHook_ = std::move(hook); }

 protected:
  bool Persist(const std::vector<PrefChange>& changes) override;

 private:
  struct Db;
  enum class Outcome { kOk, kDamaged, kCannotWrite };
  SqlitePrefsBackend() = default;
  enum class Access { kReadWrite, kReadOnly, kImmutable };
  Outcome OpenFile(const std::string& file, Access access, bool loadValues, std::string& why);
  Outcome ReadWithoutWriting(std::string& why);
  Outcome Fail(std::string& why, const char* doing);
  Outcome LoadValues(std::string& why);
  bool SetAside(const std::string& why);
  void NoteWriteFailure();
  bool Reopen();
  bool Exec(const char* sql);
  bool Write(const PrefChange& change);
  bool PersistAll(const std::vector<PrefChange>& changes);
  std::string path_;
  std::unique_ptr<Db> db_;
  bool mayWrite_ = true;      // false: the file could not be read, so it is left alone
  std::string problemWords_;  // the last reason writes fail, for the player
  std::string lastReopenProblem_;
  std::function<void(int)> stepHook_;
  int step_ = 0;
};

class PrefsStore {
 public:
  static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int32_t value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  // Installs the backend reads and writes go to; returns the previous one.
  // Not while a PrefsTransaction is alive.
  static std::unique_ptr<PrefsBackend> Use(std::unique_ptr<PrefsBackend> backend);
  static PrefsBackend& backend();
};

// All writes made while one is alive reach the disk together on Commit(),
// or not at all; a nested one joins the outermost.
class PrefsTransaction {
 public:
  PrefsTransaction();
  ~PrefsTransaction();  // not committed: every write made in it is undone in memory too
  // False when the store could not save: values back as before. A nested
  // one answers true and leaves the answer to the outermost.
  [[nodiscard]] bool Commit();

  PrefsTransaction(const PrefsTransaction&) = delete;
  PrefsTransaction& operator=(const PrefsTransaction&) = delete;

 private:
  PrefsBackend* backend_;
  PrefsBackend::Mark mark_;
  bool done_ = false;
  bool committed_ = false;
};

}  // namespace eng
