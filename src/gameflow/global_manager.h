#pragma once
// The run state: the player's choices carried from the garage into the
// gameplay scene that is loaded afterwards. Memory only, one instance for the
// whole run, on an object that survives every scene load.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace game {

class GlobalManager final : public eng::Component {
 public:
  int32_t gameplayMode = 0;             // 1 = mission; 0 = free roam or Tochan
  int32_t missionToLoadIndex = 0;       // mission number, counted from 1
  int32_t vehicleIndex = 0;             // index in the tractor list
  int32_t gameScenebuildIndex = 0;      // scene the loading scene loads: 2 or 3
  int32_t timeOfDayIndex = 0;           // Tochan lighting preset
  int32_t difficultyIndex = 0;          // Tochan difficulty
  int32_t tochanEnemyTractorIndex = 0;  // 0 = random; n > 0 = tractor n - 1
  int32_t tochanHookIndex = 0;          // which hook/chain object the arena shows
  int32_t weatherIndex = 0;             // driving-scene weather preset

  // The cached instance, or the first live one among the loaded objects;
  // never creates one.
  static GlobalManager* Instance();
  // Makes the run-state object (once per run; later calls return it).
  static GlobalManager* CreateForRun();

 private:
  static eng::Ref<GlobalManager> cache_;
};

}  // namespace game
