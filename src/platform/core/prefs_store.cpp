#include "platform/core/prefs_store.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/core/log.h"

namespace eng {

// ---- values in memory, undo log, held changes ------------------------------

const PrefValue* PrefsBackend::Find(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

bool PrefsBackend::Set(const std::string& key, const PrefValue& value) {
  return Apply({PrefChange::Op::kSet, key, value});
}

bool PrefsBackend::DeleteKey(const std::string& key) { return Apply({PrefChange::Op::kDelete, key, {}}); }

bool PrefsBackend::DeleteAll() { return Apply({PrefChange::Op::kDeleteAll, {}, {}}); }

bool PrefsBackend::Apply(PrefChange change) {
  if (depth_ > 0) {
    Undo undo;
    if (change.op == PrefChange::Op::kDeleteAll) {
      undo.whole = values_;
    } else {
      undo.key = change.key;
      if (const PrefValue* v = Find(change.key)) undo.before = *v;
    }
    undo_.push_back(std::move(undo));
  }
  switch (change.op) {
    case PrefChange::Op::kSet:
      values_[change.key] = change.value;
      break;
    case PrefChange::Op::kDelete:
      values_.erase(change.key);
      break;
    case PrefChange::Op::kDeleteAll:
      values_.clear();
      break;
  }
  if (depth_ > 0) {
    pending_.push_back(std::move(change));
    return true;
  }
  return PersistChecked({change});
}

bool PrefsBackend::PersistChecked(const std::vector<PrefChange>& changes) {
  if (failWrites_) {
    Log::Error("preference store: could not save (writes made to fail for a test)");
    return false;
  }
  return Persist(changes);
}

PrefsBackend::Mark PrefsBackend::Begin() {
  ++depth_;
  return {undo_.size(), pending_.size()};
}

bool PrefsBackend::Commit() {
  if (depth_ <= 0) return false;
  if (--depth_ > 0) return true;  // joined the outer one: it writes
  bool ok = pending_.empty() || PersistChecked(pending_);
  if (!ok) UndoTo(0);
  undo_.clear();
  pending_.clear();
  return ok;
}

void PrefsBackend::Rollback(Mark mark) {
  if (depth_ <= 0) return;
  --depth_;
  UndoTo(mark.undo);
  if (pending_.size() > mark.pending) pending_.resize(mark.pending);
}

void PrefsBackend::UndoTo(size_t mark) {
  while (undo_.size() > mark) {
    Undo& u = undo_.back();
    if (u.whole) {
      values_ = std::move(*u.whole);
    } else if (u.before) {
      values_[u.key] = std::move(*u.before);
    } else {
      values_.erase(u.key);
    }
    undo_.pop_back();
  }
}

// ---- SQLite backend ----------------------------------------------------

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
enum Kind { kInt = 0, kFloat = 1, kString = 2 };

std::string SetAsideName(const std::string& path) {
  char stamp[32];
  std::time_t now = std::time(nullptr);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&now));
  std::string base = path + ".damaged-" + stamp;
  std::string name = base;
  for (int i = 2; std::filesystem::exists(name); ++i) name = base + "-" + std::to_string(i);
  return name;
}
}  // namespace

bool SqlitePrefsBackend::Exec(const char* sql) {
  if (stepHook_) stepHook_(step_++);
  char* err = nullptr;
  if (sqlite3_exec(db_->db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    Log::Error(std::string("preference store: ") + (err ? err : "unknown error") + " in: " + sql);
    sqlite3_free(err);
    return false;
  }
  return true;
}

bool SqlitePrefsBackend::OpenFile(const std::string& path, std::string& error) {
  db_ = std::make_unique<Db>();
  if (sqlite3_open_v2(path.c_str(), &db_->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    error = db_->db ? sqlite3_errmsg(db_->db) : "cannot open";
    db_.reset();
    return false;
  }
  sqlite3_busy_timeout(db_->db, 2000);
  // quick_check first: it fails on a file that is not a database or is damaged,
  // before anything is written into it.
  sqlite3_stmt* check = nullptr;
  bool ok = sqlite3_prepare_v2(db_->db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW &&
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
  sqlite3_finalize(check);
  ok = ok && Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=FULL") &&
       Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
  if (ok) {
    sqlite3_stmt* all = nullptr;
    ok = sqlite3_prepare_v2(db_->db, "SELECT key, kind, value FROM prefs", -1, &all, nullptr) == SQLITE_OK;
    int rc = SQLITE_ROW;
    while (ok && (rc = sqlite3_step(all)) == SQLITE_ROW) {
      std::string key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
      switch (sqlite3_column_int(all, 1)) {
        case kInt:
          values_[key] = static_cast<int32_t>(sqlite3_column_int(all, 2));
          break;
        case kFloat:
          values_[key] = static_cast<float>(sqlite3_column_double(all, 2));
          break;
        case kString: {
          const unsigned char* t = sqlite3_column_text(all, 2);
          values_[key] = std::string(t ? reinterpret_cast<const char*>(t) : "");
          break;
        }
        default:
          Log::Error("preference store: key '" + key + "' has an unknown kind; ignored");
          break;
      }
    }
    ok = ok && rc == SQLITE_DONE;
    sqlite3_finalize(all);
  }
  ok = ok &&
       sqlite3_prepare_v2(db_->db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", -1,
                          &db_->upsert, nullptr) == SQLITE_OK &&
       sqlite3_prepare_v2(db_->db, "DELETE FROM prefs WHERE key = ?1", -1, &db_->remove, nullptr) == SQLITE_OK;
  if (!ok) {
    error = sqlite3_errmsg(db_->db);
    db_.reset();
    values_.clear();
  }
  return ok;
}

std::unique_ptr<SqlitePrefsBackend> SqlitePrefsBackend::Open(const std::string& path) {
  std::unique_ptr<SqlitePrefsBackend> store(new SqlitePrefsBackend());
  store->path_ = path;
  std::string error;
  if (store->OpenFile(path, error)) return store;

  // Keep the player's file: move it (and its journal) aside, start afresh.
  std::string aside = SetAsideName(path);
  std::error_code ec;
  std::filesystem::rename(path, aside, ec);
  for (const char* suffix : {"-wal", "-shm"})
    if (std::filesystem::exists(path + suffix)) std::filesystem::rename(path + suffix, aside + suffix, ec);
  Log::Error("preference store '" + path + "' is damaged or unreadable (" + error + "); moved it to '" + aside +
             "' and started with defaults");
  std::string again;
  if (!store->OpenFile(path, again)) {
    Log::Error("preference store: cannot create '" + path + "' (" + again + "); settings will not be saved this run");
  }
  return store;
}

SqlitePrefsBackend::~SqlitePrefsBackend() = default;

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
  if (!ok) Log::Error("preference store: could not save '" + change.key + "': " + sqlite3_errmsg(db_->db));
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  return ok;
}

bool SqlitePrefsBackend::Persist(const std::vector<PrefChange>& changes) {
  if (!db_) return false;
  step_ = 0;
  bool ok = PersistAll(changes);
  if (stepHook_) stepHook_(step_++);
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
    if (!sqlite3_get_autocommit(db_->db)) Exec("ROLLBACK");
    return false;
  }
  return true;
}

bool SqlitePrefsBackend::IntegrityOk() const {
  if (!db_) return false;
  sqlite3_stmt* check = nullptr;
  bool ok = sqlite3_prepare_v2(db_->db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW &&
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
  sqlite3_finalize(check);
  return ok;
}

// ---- the store's static face --------------------------------------------

namespace {
std::unique_ptr<PrefsBackend>& Current() {
  static std::unique_ptr<PrefsBackend> backend = std::make_unique<MemoryPrefsBackend>();
  return backend;
}
template <class T>
T Read(const std::string& key, const T& fallback) {
  const PrefValue* v = Current()->Find(key);
  if (!v) return fallback;
  const T* typed = std::get_if<T>(v);
  return typed ? *typed : fallback;
}
}  // namespace

int32_t PrefsStore::GetInt(const std::string& key, int32_t d) { return Read<int32_t>(key, d); }
float PrefsStore::GetFloat(const std::string& key, float d) { return Read<float>(key, d); }
std::string PrefsStore::GetString(const std::string& key, const std::string& d) { return Read<std::string>(key, d); }
void PrefsStore::SetInt(const std::string& key, int32_t v) { Current()->Set(key, v); }
void PrefsStore::SetFloat(const std::string& key, float v) { Current()->Set(key, v); }
void PrefsStore::SetString(const std::string& key, const std::string& v) { Current()->Set(key, v); }
bool PrefsStore::HasKey(const std::string& key) { return Current()->HasKey(key); }
void PrefsStore::DeleteKey(const std::string& key) { Current()->DeleteKey(key); }
void PrefsStore::DeleteAll() { Current()->DeleteAll(); }

std::unique_ptr<PrefsBackend> PrefsStore::Use(std::unique_ptr<PrefsBackend> backend) {
  auto old = std::move(Current());
  Current() = backend ? std::move(backend) : std::make_unique<MemoryPrefsBackend>();
  return old;
}

PrefsBackend& PrefsStore::backend() { return *Current(); }

PrefsTransaction::PrefsTransaction() : backend_(&PrefsStore::backend()), mark_(backend_->Begin()) {}

PrefsTransaction::~PrefsTransaction() {
  if (!done_) backend_->Rollback(mark_);
}

bool PrefsTransaction::Commit() {
  if (done_) return committed_;
  done_ = true;
  committed_ = backend_->Commit();
  return committed_;
}

}  // namespace eng
