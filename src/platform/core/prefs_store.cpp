/*
 * Keeps all preferences in memory and sends changes on to Persist. Each change passes through
 * Apply, which writes it at once or, inside a transaction, queues it in pending_ with an undo
 * entry until the outermost Commit writes the queue in one call. Single changes that fail to save
 * stay in memory, are remembered as dirty and join the next write. PrefsStore forwards to one
 * current backend, and PrefsTransaction pairs Begin with Commit or Rollback.
 */
#include "platform/core/prefs_store.h"

#include "platform/core/log.h"

namespace eng {

// ---- values in memory, undo log, held changes ------------------------------

const PrefValue* PrefsBackend::Find(const std::string& key) const {
  // The pointer leads into the map, so it must not be kept across a change to the store.
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

bool PrefsBackend::Set(const std::string& key, const PrefValue& value) {
  return Apply({PrefChange::Op::kSet, key, value});
}

bool PrefsBackend::DeleteKey(const std::string& key) { return Apply({PrefChange::Op::kDelete, key, {}}); }

bool PrefsBackend::DeleteAll() { return Apply({PrefChange::Op::kDeleteAll, {}, {}}); }

bool PrefsBackend::Apply(PrefChange change) {
  // The old state has to be recorded before the switch below overwrites it.
  if (depth_ > 0) {
    Undo undo;
    if (change.op == PrefChange::Op::kDeleteAll) {
      undo.whole = values_;
    } else {
      undo.key = change.key;
      // `before` stays empty for a new key, which tells UndoTo to erase it.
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
  // Memory already has the change, so reads inside the transaction see it; true here means queued,
  // not saved.
  if (depth_ > 0) {
    pending_.push_back(std::move(change));
    return true;
  }
  if (PersistWithUnsaved({change})) return true;
  // Kept in memory for this run and written with the next write that works.
  if (change.op == PrefChange::Op::kDeleteAll) {
    dirtyAll_ = true;
    // dirtyAll_ covers every key, so single names are no longer needed.
    dirty_.clear();
  } else if (!dirtyAll_) {
    dirty_.insert(change.key);
  }
  return false;
}

bool PrefsBackend::PersistWithUnsaved(const std::vector<PrefChange>& changes) {
  if (failWrites_) {
    Log::Error("preference store: could not save (writes made to fail for a test)");
    ReportSaveProblem("writes fail");
    return false;
  }
  if (!HasUnsavedValues()) return Persist(changes);
  std::vector<PrefChange> all;
  if (dirtyAll_) {
    // A failed DeleteAll may have left old keys in the file, so it is wiped and refilled from
    // memory.
    all.push_back({PrefChange::Op::kDeleteAll, {}, {}});
    for (const auto& [key, value] : values_) all.push_back({PrefChange::Op::kSet, key, value});
  } else {
    for (const std::string& key : dirty_) {
      // Only names are remembered, so the newest value is written; a key no longer in memory was
      // deleted.
      const PrefValue* v = Find(key);
      all.push_back(v ? PrefChange{PrefChange::Op::kSet, key, *v} : PrefChange{PrefChange::Op::kDelete, key, {}});
    }
  }
  // values_ already includes these changes; replaying them last ends in the same state.
  all.insert(all.end(), changes.begin(), changes.end());
  // On failure the dirty marks stay for the next attempt.
  if (!Persist(all)) return false;
  Log::Info("preference store: saved " + std::to_string(all.size()) + " values that were kept in memory");
  dirty_.clear();
  dirtyAll_ = false;
  return true;
}

void PrefsBackend::ReportSaveProblem(const std::string& why) {
  if (saveProblem_.empty()) saveProblem_ = why;
}

std::optional<std::string> PrefsBackend::TakeSaveProblem() {
  // Told at most once per backend, with the first reason recorded.
  if (saveProblem_.empty() || saveProblemTold_) return std::nullopt;
  saveProblemTold_ = true;
  return saveProblem_;
}

PrefsBackend::Mark PrefsBackend::Begin() {
  ++depth_;
  // The current list lengths mark where this level starts.
  return {undo_.size(), pending_.size()};
}

bool PrefsBackend::Commit() {
  if (depth_ <= 0) return false;
  if (--depth_ > 0) return true;  // joined the outer one: it writes
  bool ok = pending_.empty() || PersistWithUnsaved(pending_);
  // Unlike a single failed change, a failed transaction is taken back from memory as well.
  if (!ok) UndoTo(0);
  undo_.clear();
  pending_.clear();
  return ok;
}

void PrefsBackend::Rollback(Mark mark) {
  if (depth_ <= 0) return;
  --depth_;
  UndoTo(mark.undo);
  // Drops only this level's changes: if the outer one queued 2 and this one 3, the queue shrinks
  // from 5 to 2.
  if (pending_.size() > mark.pending) pending_.resize(mark.pending);
}

void PrefsBackend::UndoTo(size_t mark) {
  // Newest first: a key that went 1, 2, 3 returns to 2 and then to 1.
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

// ---- the store's static face --------------------------------------------

namespace {
std::unique_ptr<PrefsBackend>& Current() {
  // Starts in memory, so the store works before Use is called.
  static std::unique_ptr<PrefsBackend> backend = std::make_unique<MemoryPrefsBackend>();
  return backend;
}
template <class T>
T Read(const std::string& key, const T& fallback) {
  const PrefValue* v = Current()->Find(key);
  if (!v) return fallback;
  // Kinds are not converted: GetFloat on an int key returns the fallback.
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

// Returns the old backend so the caller can put it back. An open transaction keeps a plain pointer
// to its backend, which must outlive it.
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
  // Set before the call, so the destructor does not roll back after a failed Commit that has
  // already undone everything.
  done_ = true;
  committed_ = backend_->Commit();
  return committed_;
}

}  // namespace eng
