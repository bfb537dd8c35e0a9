/*
 * Both functions pass a key and an English fallback to the localisation layer and return its
 * result.
 */
#include "garage/garage_texts.h"

#include "localization/localization_manager.h"

namespace game::texts {

std::string Text(const Label& label) { return Localize(label.key, label.english); }

std::string CostText(int amount) {
  return LocalizeFormat("GARAGE_COST_FORMAT", std::string(kCost) + "{0}", std::to_string(amount));
}

}  // namespace game::texts
