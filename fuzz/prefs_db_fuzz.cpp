// The preference store opening a hostile prefs.db: whatever the file holds,
// the store opens (or sets the file aside), serves typed reads and takes a
// purchase, and no content of the file can crash the game.

#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz_file.h"
#include "platform/core/log.h"
#include "platform/core/prefs_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::LogCapture quiet;
  const std::string path = fuzz::ScratchFile("prefs.db", data, size);
  {
    auto store = eng::SqlitePrefsBackend::Open(path);
    for (const auto& [key, value] : store->values()) (void)key, (void)value;
    eng::PrefsStore::Use(std::move(store));
    (void)eng::PrefsStore::GetInt("TOTAL_CURRENCY", 100000);
    {
      eng::PrefsTransaction purchase;
      eng::PrefsStore::SetInt("TOTAL_CURRENCY", 5);
      eng::PrefsStore::SetString("T_BUMPER_COLOR", "1,0,0,1,0,0.5");
      (void)purchase.Commit();
    }
    eng::PrefsStore::Use(nullptr);
  }
  // Whatever was made of it (journal, set-aside copies) goes before the next input.
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path(), ec))
    if (e.path().filename().string().rfind("prefs.db", 0) == 0) std::filesystem::remove(e.path(), ec);
  return 0;
}
