#pragma once
// The texts of one language: a key-to-text table read from a JSON resource
// ({"items": [{"key": ..., "value": ...}]}) in content/localization/, with
// the font that language wants first. One manager lives for the whole run;
// labels read it through LocalizedText, and a language change reloads every
// label at once.

#include <map>
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace eng {
class FontFace;
}

namespace game {

// The languages the game ships, in the order the language choice shows them.
struct Language {
  const char* name;      // as its speakers write it
  const char* fileName;  // resource in content/localization/
  bool devanagari;       // wants the Devanagari face first
};
inline constexpr Language kLanguages[] = {{"English", "english.json", false}, {"हिन्दी", "hindi.json", true}};
inline constexpr int kLanguageCount = static_cast<int>(sizeof kLanguages / sizeof kLanguages[0]);
// The stored language: an index into kLanguages (0 when absent or out of range).
inline constexpr const char* kLanguageKey = "GAME_LANGUAGE";

class LocalizationManager final : public eng::Component {
 public:
  static eng::Ref<LocalizationManager> instance;  // the single live manager

  eng::FontFace* defaultFont = nullptr;              // when the language brings none
  std::map<std::string, std::string> localizedText;  // empty until a load starts
  eng::FontFace* localizedFont = nullptr;            // passed with the last load
  bool isReady = false;                              // a load has completed
  std::string missingTextString = "Localized text not found";

  void Awake() override;  // becomes `instance`, or removes itself when there is one

  void LoadLocalizedText(const std::string& fileName, eng::FontFace* font);
  std::string GetLocalizedValue(const std::string& key) const;
  std::string GetLocalizedValue(const std::string& key, const std::string& generic) const;
  eng::FontFace* GetlocalizedFont() const { return localizedFont ? localizedFont : defaultFont; }
  bool GetIsReady() const { return isReady; }

  // The live manager, or the first one among the loaded objects; never creates one.
  static LocalizationManager* Instance();
  // Makes the run's manager on an object that survives scene loads and
  // loads the stored language (once per run; later calls return it).
  static LocalizationManager* CreateForRun();

  // Loads language `index` (clamped to the shipped ones), stores the choice
  // and reloads every label on the loaded objects.
  void ApplyLanguage(int index);
  static int StoredLanguage();
  int currentLanguage() const { return language_; }

 private:
  int language_ = 0;
};

// The text of `key` in the current language, or `fallback` when there is no
// manager or the key is missing (the English text, for code that shows a
// label before the tables exist, like tests).
std::string Localize(const std::string& key, const std::string& fallback);
// A keyed format with "{0}" where the number goes, so each language can put it
// where its grammar wants it.
std::string LocalizeFormat(const std::string& key, const std::string& fallbackFormat, const std::string& value);

}  // namespace game
