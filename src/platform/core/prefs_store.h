#pragma once
// The persistent preference store: int, float and string values by key.
// Every read gives a default; reading an absent key, or a key stored as
// another kind, gives that default. A write has reached the disk when the call
// returns (SQLite, WAL, full synchronous commit), so a crash, kill or power
// cut never loses it. Reads are served from memory.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace eng {

using PrefValue = std::variant<int32_t, float, std::string>;

class PrefsBackend {
 public:
  virtual ~PrefsBackend() = default;
  virtual const PrefValue* Find(const std::string& key) const = 0;
  virtual void Set(const std::string& key, const PrefValue& value) = 0;
  virtual bool HasKey(const std::string& key) const = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
};

// Memory only; for unit tests.
class MemoryPrefsBackend final : public PrefsBackend {
 public:
  const PrefValue* Find(const std::string& key) const override;
  void Set(const std::string& key, const PrefValue& value) override { values_[key] = value; }
  bool HasKey(const std::string& key) const override { return values_.count(key) > 0; }
  void DeleteKey(const std::string& key) override { values_.erase(key); }
  void DeleteAll() override { values_.clear(); }

 private:
  std::map<std::string, PrefValue> values_;
};

// SQLite file backend. A damaged or unreadable file is moved aside (renamed
// with a ".damaged-<time>" suffix), an error is logged and the store starts
// empty; the player's old file is never deleted.
class SqlitePrefsBackend final : public PrefsBackend {
 public:
  static std::unique_ptr<SqlitePrefsBackend> Open(const std::string& path);
  ~SqlitePrefsBackend() override;
  const PrefValue* Find(const std::string& key) const override;
  void Set(const std::string& key, const PrefValue& value) override;
  bool HasKey(const std::string& key) const override { return values_.count(key) > 0; }
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  const std::string& path() const { return path_; }
  // Runs SQLite's integrity check on the open file.
  bool IntegrityOk() const;

 private:
  struct Db;
  SqlitePrefsBackend() = default;
  bool OpenFile(const std::string& path, std::string& error);
  bool Exec(const char* sql);
  std::string path_;
  std::unique_ptr<Db> db_;
  std::map<std::string, PrefValue> values_;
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
  static std::unique_ptr<PrefsBackend> Use(std::unique_ptr<PrefsBackend> backend);
  static PrefsBackend& backend();
};

}  // namespace eng
