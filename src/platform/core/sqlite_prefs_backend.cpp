// The preference store's SQLite file: opening it (telling a damaged file
// from one that only cannot be written), reading its rows strictly, and
// writing changes, several of them in one SQLite transaction.

#include <sqlite3.h>

#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/core/log.h"
#include "platform/core/prefs_store.h"

namespace eng {

// Owns the connection and its two prepared statements. The statements are finalized first because
// sqlite3_close refuses a connection that still has some. Finalizing a null statement does
// nothing, so a half-opened store can be dropped too.
struct SqlitePrefsBackend::Db {
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  ~Db() {
    sqlite3_finalize(upsert);
    sqlite3_finalize(remove);
    if (db) sqlite3_close(db);
  }
};

namespace {

// These numbers are stored in the kind column and read back by ParseRow, so changing one would
// make existing rows load as another type or be skipped.
enum Kind { kInt = 0, kFloat = 1, kString = 2 };

// Builds a name not yet taken: the path, ".damaged-" and the UTC time to the second, then "-2",
// "-3" and so on if that name already exists.
std::string SetAsideName(const std::string& path) {
  char stamp[32];
  std::time_t now = std::time(nullptr);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&now));
  std::string base = path + ".damaged-" + stamp;
  std::string name = base;
  std::error_code ec;
  for (int i = 2; std::filesystem::exists(name, ec); ++i) name = base + "-" + std::to_string(i);
  return name;
}

// What a failed SQLite call means for the player, in a few words.
std::string SaveProblemWords(int code, int sysErrno) {
  // The low byte of an extended code is the primary one: 1032 (SQLITE_READONLY_DBMOVED) & 0xff
  // gives 8, SQLITE_READONLY.
  const int primary = code & 0xff;
  if (primary == SQLITE_FULL || sysErrno == ENOSPC || sysErrno == EDQUOT || sysErrno == EFBIG)
    return "the disk is full";
  if (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || sysErrno == EROFS || sysErrno == EACCES ||
      sysErrno == EPERM)
    return "the data folder is read-only";
  return "the data folder cannot be written";
}

// A file name as an SQLite URI: everything but plain characters escaped.
std::string FileUri(const std::string& path) {
  static const char* kHex = "0123456789ABCDEF";
  std::string uri = "file:";
  // Unsigned bytes keep isalnum within its valid range and both hex digits within 0..15. A space
  // becomes %20, and a '?' becomes %3F because it would otherwise end the file name and start the
  // URI's parameters.
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

// The text is fetched before its byte count, so that the count belongs to the text form. Using the
// count keeps embedded zero bytes, and a NULL column gives an empty string.
std::string Text(sqlite3_stmt* s, int column) {
  const unsigned char* t = sqlite3_column_text(s, column);
  return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(s, column)))
           : std::string();
}

// One row of the table, read strictly: anything but the kinds this store
// writes is a problem, and the row is skipped (reads of the key then give the
// reader's default, never a wrapped or truncated number).
bool ParseRow(sqlite3_stmt* s, std::string& key, PrefValue& value, std::string& problem) {
  if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
    problem = "the key is not text";
    return false;
  }
  key = Text(s, 0);
  if (sqlite3_column_type(s, 1) != SQLITE_INTEGER) {
    problem = "the kind is not a number";
    return false;
  }
  // Read before the value is fetched, because a fetch may convert the column and leave its type
  // undefined.
  const int valueType = sqlite3_column_type(s, 2);
  switch (sqlite3_column_int64(s, 1)) {
    case kInt: {
      // Fetched as 64 bits so that an out-of-range number stays visible: 2147483648 is rejected
      // here, where a 32-bit read would wrap it to -2147483648.
      const sqlite3_int64 v = sqlite3_column_int64(s, 2);
      if (valueType != SQLITE_INTEGER || v < std::numeric_limits<int32_t>::min() ||
          v > std::numeric_limits<int32_t>::max()) {
        problem = "not a 32-bit integer";
        return false;
      }
      value = static_cast<int32_t>(v);
      return true;
    }
    case kFloat: {
      const double v = sqlite3_column_double(s, 2);
      // A whole number is accepted too, so 3 loads as 3.0. 1e39 is a valid double but exceeds the
      // float range, and is turned away before the cast.
      if ((valueType != SQLITE_FLOAT && valueType != SQLITE_INTEGER) || !std::isfinite(v) ||
          std::fabs(v) > std::numeric_limits<float>::max()) {
        problem = "not a finite 32-bit float";
        return false;
      }
      value = static_cast<float>(v);
      return true;
    }
    case kString:
      if (valueType != SQLITE_TEXT) {
        problem = "not text";
        return false;
      }
      value = Text(s, 2);
      return true;
    default:
      problem = "an unknown kind";
      return false;
  }
}

}  // namespace

// Turns the connection's latest error into a message and an outcome, so it must run before another
// SQLite call replaces that error. Only "not a database" and "corrupt" count as damage, which lets
// Open move the file aside. Other codes give kCannotWrite and set problemWords_ for the player.
SqlitePrefsBackend::Outcome SqlitePrefsBackend::Fail(std::string& why, const char* doing) {
  sqlite3* db = db_ ? db_->db : nullptr;
  const int code = db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
  const int sys = db ? sqlite3_system_errno(db) : 0;
  why = std::string(doing) + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
  if (sys) why += std::string(" (") + std::strerror(sys) + ")";
  const int primary = code & 0xff;
  if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) return Outcome::kDamaged;
  problemWords_ = SaveProblemWords(code, sys);
  return Outcome::kCannotWrite;
}

void SqlitePrefsBackend::NoteWriteFailure() {
  problemWords_ = SaveProblemWords(sqlite3_extended_errcode(db_->db), sqlite3_system_errno(db_->db));
}

bool SqlitePrefsBackend::Exec(const char* sql) {
  if (stepHook_) stepHook_(step_++);
  char* err = nullptr;
  if (sqlite3_exec(db_->db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    NoteWriteFailure();
    Log::Error(std::string("preference store: ") + (err ? err : "unknown error") + " in: " + sql);
    sqlite3_free(err);
    return false;
  }
  return true;
}

SqlitePrefsBackend::Outcome SqlitePrefsBackend::LoadValues(std::string& why) {
  sqlite3_stmt* all = nullptr;
  if (sqlite3_prepare_v2(db_->db, "SELECT key, kind, value FROM prefs", -1, &all, nullptr) != SQLITE_OK) {
    Outcome o = Fail(why, "reading the table");
    // A readable database without this game's table is not a store of ours.
    return o == Outcome::kCannotWrite && (sqlite3_errcode(db_->db) & 0xff) == SQLITE_ERROR ? Outcome::kDamaged : o;
  }
  int rc;
  for (long row = 1; (rc = sqlite3_step(all)) == SQLITE_ROW; ++row) {
    std::string key, problem;
    PrefValue value;
    if (ParseRow(all, key, value, problem)) {
      values_[key] = std::move(value);
    } else {
      Log::Error("preference store: skipped row " + std::to_string(row) + (key.empty() ? "" : " ('" + key + "')") +
                 ": " + problem + "; its reads give their default");
    }
  }
  // The loop also ends on an error; only SQLITE_DONE means the whole table was read. Fail runs
  // before the finalize so that it still sees the error from the step.
  Outcome o = rc == SQLITE_DONE ? Outcome::kOk : Fail(why, "reading the table");
  sqlite3_finalize(all);
  return o;
}

// Works in a fixed order: open, check, set up the table when writing, load values if asked, and
// prepare the write statements last. A failure fills why and leaves db_ set, so callers must reset
// it before they move the file or treat the store as closed.
SqlitePrefsBackend::Outcome SqlitePrefsBackend::OpenFile(const std::string& file, Access access, bool loadValues,
                                                         std::string& why) {
  db_ = std::make_unique<Db>();
  const bool readOnly = access != Access::kReadWrite;
  int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  std::string name = file;
  if (access == Access::kImmutable) {
    // The immutable option is a URI parameter, so the name must be a URI. SQLite then takes no
    // locks and ignores any journal, which is why ReadWithoutWriting uses this mode only when the
    // -wal file is missing or empty.
    flags |= SQLITE_OPEN_URI;
    name = FileUri(file) + "?immutable=1";
  }
  if (sqlite3_open_v2(name.c_str(), &db_->db, flags, nullptr) != SQLITE_OK) return Fail(why, "opening");
  sqlite3_extended_result_codes(db_->db, 1);
  sqlite3_busy_timeout(db_->db, 2000);
  // quick_check first: it fails on a file that is not a database or is
  // damaged, before anything is written into it.
  sqlite3_stmt* check = nullptr;
  if (sqlite3_prepare_v2(db_->db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) return Fail(why, "checking");
  if (sqlite3_step(check) != SQLITE_ROW) {
    Outcome o = Fail(why, "checking");
    sqlite3_finalize(check);
    return o;
  }
  const std::string verdict = Text(check, 0);
  sqlite3_finalize(check);
  if (verdict != "ok") {
    why = "SQLite's check found: " + verdict;
    return Outcome::kDamaged;
  }
  if (!readOnly) {
    // SQLite can open a protected file read-only even when write access was requested, so a
    // successful open does not prove that writing will work. Asking here gives a clear reason
    // before the first write fails.
    if (sqlite3_db_readonly(db_->db, "main") == 1) {
      const bool folderWritable = ::access(std::filesystem::path(file).parent_path().c_str(), W_OK) == 0;
      why = folderWritable ? "the file is read-only" : "the file and its folder are read-only";
      problemWords_ = folderWritable ? "prefs.db is read-only" : "the data folder is read-only";
      return Outcome::kCannotWrite;
    }
    // WAL mode puts changes in a journal beside the file, and FULL syncs that journal at every
    // commit. The value column has no declared type, so integers, reals and text are stored as
    // they were bound, which ParseRow's type checks depend on.
    if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=FULL") ||
        !Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"))
      return Fail(why, "preparing the file");
  }
  // Reopen passes false, so regaining write access does not replace values_ with what the file
  // holds.
  if (loadValues) {
    Outcome o = LoadValues(why);
    if (o != Outcome::kOk) return o;
  }
  if (!readOnly &&
      (sqlite3_prepare_v2(db_->db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", -1,
                          &db_->upsert, nullptr) != SQLITE_OK ||
       sqlite3_prepare_v2(db_->db, "DELETE FROM prefs WHERE key = ?1", -1, &db_->remove, nullptr) != SQLITE_OK))
    return Fail(why, "preparing the file");
  return Outcome::kOk;
}

// Reads the values of a file this process may not write. SQLite needs to
// create the journal's index file beside a WAL database even to read it,
// which a read-only folder or a full disk forbids. Without a journal the main
// file holds everything and is read as unchangeable; with one, both are
// copied to a temporary folder and read there.
SqlitePrefsBackend::Outcome SqlitePrefsBackend::ReadWithoutWriting(std::string& why) {
  std::error_code ec;
  const auto walSize = std::filesystem::file_size(path_ + "-wal", ec);
  if (ec || walSize == 0) return OpenFile(path_, Access::kImmutable, true, why);
  std::string dir = (std::filesystem::temp_directory_path(ec) / "tractor-prefs-XXXXXX").string();
  if (ec || !mkdtemp(dir.data())) {
    why = "no temporary folder to read the journal in";
    return Outcome::kCannotWrite;
  }
  const std::string copy = dir + "/prefs.db";
  std::filesystem::copy_file(path_, copy, ec);
  // The copy needs the matching "-wal" name because SQLite finds a journal by the database's name.
  // The index file is not copied; SQLite can rebuild it in the temporary folder.
  if (!ec) std::filesystem::copy_file(path_ + "-wal", copy + "-wal", ec);
  Outcome o = Outcome::kCannotWrite;
  if (ec) {
    why = "copying it to read the journal: " + ec.message();
  } else {
    o = OpenFile(copy, Access::kReadOnly, true, why);
  }
  db_.reset();
  std::filesystem::remove_all(dir, ec);
  return o;
}

// Moves the player's damaged file (and its journal) aside; says exactly what
// happened, including a rename that failed.
bool SqlitePrefsBackend::SetAside(const std::string& why) {
  // The connection is closed before the rename, as it would otherwise go on using the moved file.
  // Rows read before the damage was found are dropped, so the game starts from defaults.
  db_.reset();
  values_.clear();
  const std::string aside = SetAsideName(path_);
  std::error_code ec;
  std::filesystem::rename(path_, aside, ec);
  if (ec) {
    Log::Error("preference store '" + path_ + "' is damaged (" + why + ") and could not be moved to '" + aside +
               "': " + ec.message() + "; it is left in place, the game starts with defaults and saves nothing");
    mayWrite_ = false;
    problemWords_ = "the saved data is damaged and cannot be moved aside";
    return false;
  }
  std::string journal;
  // The journal files leave with the database: a -wal left behind could be taken for the journal
  // of the new file created under the old name.
  for (const char* suffix : {"-wal", "-shm"}) {
    if (!std::filesystem::exists(path_ + suffix, ec)) continue;
    std::filesystem::rename(path_ + suffix, aside + suffix, ec);
    if (ec) journal += std::string("; could not move '") + path_ + suffix + "': " + ec.message();
  }
  Log::Error("preference store '" + path_ + "' is damaged (" + why + "); moved it to '" + aside +
             "' and started with defaults" + journal);
  return true;
}

// Gives back a store even when the file cannot be used. A file that cannot be written is read
// without writing, and a damaged one is set aside and replaced. If db_ is null on return, the next
// Persist tries again through Reopen, unless mayWrite_ is false.
std::unique_ptr<SqlitePrefsBackend> SqlitePrefsBackend::Open(const std::string& path) {
  std::unique_ptr<SqlitePrefsBackend> store(new SqlitePrefsBackend());
  store->path_ = path;
  std::string why;
  Outcome o = store->OpenFile(path, Access::kReadWrite, true, why);
  if (o == Outcome::kOk) return store;
  store->db_.reset();
  store->values_.clear();

  if (o == Outcome::kCannotWrite) {
    // Not damaged: never set aside. Read what is there and run with it.
    std::error_code ec;
    const bool existed = std::filesystem::exists(path, ec);
    std::string whyRead = "there is no file yet";
    Outcome r = existed ? store->ReadWithoutWriting(whyRead) : Outcome::kCannotWrite;
    store->db_.reset();
    store->ReportSaveProblem(store->problemWords_);
    if (r == Outcome::kOk) {
      Log::Error("preference store '" + path + "' cannot be written (" + why + "); running with its " +
                 std::to_string(store->values_.size()) +
                 " stored values, changes are kept in memory and saved as soon as it can be written");
      return store;
    }
    store->values_.clear();
    if (r == Outcome::kCannotWrite) {
      // The file holds values that could not be read, so later writes must not touch it. When
      // there was no file, Persist may keep trying to create one.
      if (existed) store->mayWrite_ = false;
      Log::Error("preference store '" + path + "' cannot be written (" + why + ") nor read (" + whyRead +
                 "); the game starts with defaults" +
                 (existed ? " and leaves the file as it is" : ", changes are kept in memory"));
      return store;
    }
    why = whyRead;  // readable enough to fail the check: damaged after all
  }

  if (!store->SetAside(why)) {
    store->ReportSaveProblem(store->problemWords_);
    return store;
  }
  std::string again;
  if (store->OpenFile(path, Access::kReadWrite, true, again) != Outcome::kOk) {
    store->db_.reset();
    store->values_.clear();
    store->ReportSaveProblem(store->problemWords_);
    Log::Error("preference store: cannot create '" + path + "' (" + again +
               "); changes are kept in memory and saved as soon as it can be written");
  }
  return store;
}

SqlitePrefsBackend::~SqlitePrefsBackend() = default;

// Remembers the last problem, so a store that keeps failing for the same reason logs it once,
// while ReportSaveProblem still runs at each failed attempt.
bool SqlitePrefsBackend::Reopen() {
  std::string why;
  if (OpenFile(path_, Access::kReadWrite, false, why) == Outcome::kOk) {
    Log::Info("preference store: '" + path_ + "' can be written again");
    lastReopenProblem_.clear();
    return true;
  }
  db_.reset();
  if (why != lastReopenProblem_) Log::Error("preference store: still cannot write '" + path_ + "': " + why);
  lastReopenProblem_ = why;
  ReportSaveProblem(problemWords_);
  return false;
}

bool SqlitePrefsBackend::Write(const PrefChange& change) {
  if (change.op == PrefChange::Op::kDeleteAll) return Exec("DELETE FROM prefs");
  if (stepHook_) stepHook_(step_++);
  sqlite3_stmt* s = change.op == PrefChange::Op::kSet ? db_->upsert : db_->remove;
  sqlite3_bind_text(s, 1, change.key.data(), static_cast<int>(change.key.size()), SQLITE_TRANSIENT);
  if (change.op == PrefChange::Op::kSet) {
    const PrefValue& value = change.value;
    if (auto* i = std::get_if<int32_t>(&value)) {
      sqlite3_bind_int(s, 2, kInt);
      sqlite3_bind_int(s, 3, *i);
    } else if (auto* f = std::get_if<float>(&value)) {
      sqlite3_bind_int(s, 2, kFloat);
      sqlite3_bind_double(s, 3, *f);
    } else {
      const std::string& str = std::get<std::string>(value);
      sqlite3_bind_int(s, 2, kString);
      sqlite3_bind_text(s, 3, str.data(), static_cast<int>(str.size()), SQLITE_TRANSIENT);
    }
  }
  bool ok = sqlite3_step(s) == SQLITE_DONE;
  if (!ok) {
    NoteWriteFailure();
    Log::Error("preference store: could not save '" + change.key + "': " + sqlite3_errmsg(db_->db));
  }
  // The statement is reused by later calls, so it is reset to end this run and cleared so that no
  // old value stays bound. This follows the error report, which needs the error from the step.
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  return ok;
}

// Opens the file first if an earlier failure closed it. step_ restarts after that, so the hook's
// numbers count from 0 for each batch, and one last hook call follows the work whether it
// succeeded or not.
bool SqlitePrefsBackend::Persist(const std::vector<PrefChange>& changes) {
  if (!mayWrite_) {
    ReportSaveProblem(problemWords_);
    return false;
  }
  if (!db_ && !Reopen()) return false;
  step_ = 0;
  bool ok = PersistAll(changes);
  if (stepHook_) stepHook_(step_++);
  if (!ok) {
    ReportSaveProblem(problemWords_);
    // Closed so that the next write opens it afresh: a folder made
    // writable again, or space freed, is then noticed.
    db_.reset();
  }
  return ok;
}

bool SqlitePrefsBackend::PersistAll(const std::vector<PrefChange>& changes) {
  if (changes.size() == 1) return Write(changes.front());
  // One SQLite transaction: the journal makes it all or nothing, even when
  // the process dies half-way through the statements.
  if (!Exec("BEGIN IMMEDIATE")) return false;
  for (const PrefChange& change : changes) {
    if (!Write(change)) {
      Exec("ROLLBACK");
      return false;
    }
  }
  if (!Exec("COMMIT")) {
    // A failed COMMIT may leave the transaction open, as when the file is busy, or may already
    // have undone it. Autocommit is off only in the first case, and only then is there something
    // to roll back.
    if (!sqlite3_get_autocommit(db_->db)) Exec("ROLLBACK");
    return false;
  }
  return true;
}

// Runs integrity_check, which unlike the quick_check in OpenFile also compares indexes with their
// tables. Without an open connection the answer is false.
bool SqlitePrefsBackend::IntegrityOk() const {
  if (!db_) return false;
  sqlite3_stmt* check = nullptr;
  bool ok = sqlite3_prepare_v2(db_->db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW && Text(check, 0) == "ok";
  sqlite3_finalize(check);
  return ok;
}

}  // namespace eng
