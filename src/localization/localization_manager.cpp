/*
 * Loads one language's table into a key-to-text map and answers lookups from it. CreateForRun or
 * ApplyLanguage picks a row of kLanguages and hands its file and font to LoadLocalizedText, which
 * reads through ReadTable; Localize and LocalizeFormat then look keys up through the live manager.
 * A missing file or key ends in the caller's fallback or in missingTextString. Only ApplyLanguage
 * stores the choice and pushes it out to labels and listeners.
 */
#include "localization/localization_manager.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "localization/language_listener.h"
#include "localization/localized_text.h"
#include "platform/content/json_nesting.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/prefs_store.h"
#include "platform/core/runtime.h"
#include "platform/text/font_library.h"

namespace game {

eng::Ref<LocalizationManager> LocalizationManager::instance;

namespace {

// Reads the items of a table in file order; a broken file gives an error
// line and no items (every label then shows its fallback), never a crash.
std::vector<std::pair<std::string, std::string>> ReadTable(const std::string& path) {
  std::vector<std::pair<std::string, std::string>> items;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    eng::Log::Error("Localization: cannot read " + path);
    return items;
  }
  std::stringstream text;
  text << in.rdbuf();
  if (eng::content::JsonNesting deep = eng::content::JsonNestingProblem(text.str())) {
    eng::Log::Error("Localization: " + path + ": " + deep.ToString());
    return items;
  }
  // The last argument turns exceptions off: bad JSON comes back as a discarded value, which the
  // next test has to catch before anything is indexed.
  nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("items") || !doc["items"].is_array()) {
    eng::Log::Error("Localization: " + path + " is not a table of the form {\"items\": [{\"key\", \"value\"}]}");
    return items;
  }
  for (const auto& item : doc["items"]) {
    if (!item.is_object() || !item.contains("key") || !item.contains("value") || !item["key"].is_string() ||
        !item["value"].is_string()) {
      eng::Log::Error("Localization: " + path + ": an item without a text key and value is skipped");
      continue;
    }
    items.emplace_back(item["key"].get<std::string>(), item["value"].get<std::string>());
  }
  return items;
}

}  // namespace

void LocalizationManager::Awake() {
  // A second manager removes its own object and returns before it touches `instance` or marks
  // itself to survive scene loads.
  if (instance && instance.get() != this) {
    eng::Destroy(gameObject());
    return;
  }
  instance = this;
  eng::DontDestroyOnLoad(gameObject());
  if (!defaultFont) defaultFont = eng::FontLibrary::Get().Latin(eng::FontStyle::Normal);
}

void LocalizationManager::LoadLocalizedText(const std::string& fileName, eng::FontFace* font) {
  isReady = false;
  localizedFont = font;
  localizedText = {};
  const auto items = ReadTable(eng::Paths::Join(eng::Paths::Join(eng::Paths::contentPath(), "localization"), fileName));
  // emplace does not overwrite, so when a key repeats the first text stays: items a=X, a=Y leave
  // X, and the count logged below is of distinct keys.
  for (const auto& [key, value] : items) localizedText.emplace(key, value);
  eng::Log::Info("Data loaded from " + fileName + " , dictionary contains: " + std::to_string(localizedText.size()) +
                 " entries");
  // Set even when the table could not be read; the map is then empty and lookups fall back, but
  // code waiting on GetIsReady() still goes on.
  isReady = true;
}

std::string LocalizationManager::GetLocalizedValue(const std::string& key) const {
  return GetLocalizedValue(key, missingTextString);
}

std::string LocalizationManager::GetLocalizedValue(const std::string& key, const std::string& generic) const {
  auto it = localizedText.find(key);
  return it == localizedText.end() ? generic : it->second;
}

LocalizationManager* LocalizationManager::Instance() { return eng::CachedInstance(instance); }

int LocalizationManager::StoredLanguage() {
  const int stored = eng::PrefsStore::GetInt(kLanguageKey, 0);
  // kLanguages has two rows, so 0 and 1 pass, while a stored 2 or -1 becomes 0 and cannot index
  // outside the array.
  return stored >= 0 && stored < kLanguageCount ? stored : 0;
}

LocalizationManager* LocalizationManager::CreateForRun() {
  if (LocalizationManager* existing = Instance()) return existing;
  eng::GameObject* go = eng::GameObject::Create("LocalizationManager");
  auto* manager = go->AddComponent<LocalizationManager>();
  const int language = StoredLanguage();
  manager->language_ = language;
  manager->LoadLocalizedText(kLanguages[language].fileName,
                             kLanguages[language].devanagari ? eng::FontLibrary::Get().Devanagari() : nullptr);
  return manager;
}

void LocalizationManager::ApplyLanguage(int index) {
  if (index < 0 || index >= kLanguageCount) {
    eng::Log::Error("Localization: there is no language " + std::to_string(index) + "; using English");
    index = 0;
  }
  language_ = index;
  LoadLocalizedText(kLanguages[index].fileName,
                    kLanguages[index].devanagari ? eng::FontLibrary::Get().Devanagari() : nullptr);
  eng::PrefsStore::SetInt(kLanguageKey, index);
  // Labels reload after the new table is in place and before the listeners run, so a listener that
  // reads a label finds the new text.
  for (LocalizedText* label : eng::Runtime::Current().FindAll<LocalizedText>(true)) label->Reload();
  for (LanguageListener* listener : eng::Runtime::Current().FindAll<LanguageListener>(true))
    listener->OnLanguageChanged();
}

std::string Localize(const std::string& key, const std::string& fallback) {
  LocalizationManager* m = LocalizationManager::Instance();
  return m ? m->GetLocalizedValue(key, fallback) : fallback;
}

std::string LocalizeFormat(const std::string& key, const std::string& fallbackFormat, const std::string& value) {
  std::string format = Localize(key, fallbackFormat);
  const size_t at = format.find("{0}");
  // A format without the placeholder gets the value at its end. With it, "TIME LEFT: {0}" and "42"
  // give "TIME LEFT: 42"; 3 is the length of {0}, and only the first one is replaced.
  if (at == std::string::npos) return format + value;
  return format.replace(at, 3, value);
}

}  // namespace game
