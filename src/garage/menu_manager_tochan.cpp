// The garage's Tochan options (screen 28): opponent, difficulty, hook and
// time of day, each stored in the run state as soon as it changes; the
// player's trophies and matches per difficulty; and the start, which goes
// straight to the loading scene (the arena has its own times of day, so
// there is no weather choice).

#include <string>

#include "gameflow/global_manager.h"
#include "garage/menu_manager.h"
#include "platform/core/prefs_store.h"
#include "platform/core/runtime.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/text.h"
#include "playerdata/constants.h"
#include "scenes/scene_ids.h"
#include "tochan/tochan_options.h"
#include "vehicle/vehicle_profile.h"

namespace game {

namespace {

void ShowCount(const eng::Ref<eng::ui::Text>& text, const char* prefix, const char* key) {
  if (text) text->text = prefix + std::to_string(eng::PrefsStore::GetInt(key, 0));
}

}  // namespace

void MenuManager::SetupTochanOptions() {
  ShowCount(easyTrophiesText, "TROPHIES : ", keys::TochanTotalTrophies);
  ShowCount(easyAllTimeText, "ALL TIME PLAYED : ", keys::TochanAllTimePlayed);
  ShowCount(mediumTrophiesText, "TROPHIES : ", keys::TochanTotalTrophiesMedium);
  ShowCount(mediumAllTimeText, "ALL TIME PLAYED : ", keys::TochanAllTimePlayedMedium);
  ShowCount(hardTrophiesText, "TROPHIES : ", keys::TochanTotalTrophiesHard);
  ShowCount(hardAllTimeText, "ALL TIME PLAYED : ", keys::TochanAllTimePlayedHard);

  if (enemyTractor) {
    enemyTractor->ClearOptions();
    std::vector<std::string> names = {tochan_options::kRandomOpponent};
    // The spawned copies carry the names, in list order.
    for (const auto& vehicle : vehicleProfile) names.push_back(vehicle ? vehicle->vehicleName : std::string("?"));
    enemyTractor->AddOptions(names);
  }
}

void MenuManager::ShowTochanChoices() {
  GlobalManager* run = GlobalManager::Instance();
  if (!run) return;  // the dropdowns keep what they show
  if (enemyTractor) enemyTractor->SetValue(run->tochanEnemyTractorIndex);
  if (tochanDifficultyTractor) tochanDifficultyTractor->SetValue(run->difficultyIndex);
  if (tochanHookTractor) tochanHookTractor->SetValue(run->tochanHookIndex);
  if (timeOfDayTractor) timeOfDayTractor->SetValue(run->timeOfDayIndex);
}

void MenuManager::OnEnemyTractorDropdown(int index) {
  if (GlobalManager* run = GlobalManager::Instance()) run->tochanEnemyTractorIndex = index;
}
void MenuManager::OnDifficultyDropdown(int index) {
  if (GlobalManager* run = GlobalManager::Instance()) run->difficultyIndex = index;
}
void MenuManager::OnTochanHookDropdown(int index) {
  if (GlobalManager* run = GlobalManager::Instance()) run->tochanHookIndex = index;
}
void MenuManager::OnTimeOfDayDropdown(int index) {
  if (GlobalManager* run = GlobalManager::Instance()) run->timeOfDayIndex = index;
}

void MenuManager::TochanMode() {
  if (GlobalManager* run = GlobalManager::Instance()) {
    run->gameplayMode = 0;
    run->gameScenebuildIndex = kTochanScene;
    run->vehicleIndex = currentVehicleIndex;
  }
  eng::Runtime::Current().scenes().LoadScene(kLoadingScene);
}

}  // namespace game
