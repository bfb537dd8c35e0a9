#pragma once
// For controllers that show texts they composed themselves (card titles,
// prices with a unit): told after every language change, so they can fill
// them again. Labels with a LocalizedText need nothing of this.

namespace game {

class LanguageListener {
 public:
  virtual ~LanguageListener() = default;
  virtual void OnLanguageChanged() = 0;
};

}  // namespace game
