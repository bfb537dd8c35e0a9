/*
 * Update serves two one-shot triggers: each flag is cleared as its work begins, so setting it once
 * gives one pass. Planting comes before clearing, so with both flags set in one frame the new
 * copies are removed too.
 */
#include "settings/foliage_spawner.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/template.h"
#include "platform/core/transform.h"

namespace game {

void FoliageSpawner::Update() {
  if (spawn) {
    spawn = false;
    // A count of 10 gives 3 per side, so 9 copies; zero or less gives none.
    rowSpawnCount = count > 0 ? static_cast<int>(std::sqrt(static_cast<double>(count))) : 0;
    if (plantObject) {
      for (int row = 0; row < rowSpawnCount; ++row)
        for (int col = 0; col < rowSpawnCount; ++col) {
          const eng::vec3 at(offset.x + row * distanceBetweenObj, offset.y, offset.z + col * distanceBetweenObj);
          eng::GameObject* copy = eng::Instantiate(*plantObject, transform());
          // The template's own X and Z angles, a random heading.
          const eng::vec3 own = copy->transform()->localEulerAngles();
          copy->transform()->SetPosition(at);
          copy->transform()->SetEulerAngles({own.x, eng::Random::Range(0.f, 180.f), own.z});
        }
    }
  }
  if (clearAll) {
    clearAll = false;
    // This removes every child, planted here or not, and relies on Destroy lowering childCount at
    // once to end.
    while (transform()->childCount() > 0)
      eng::Destroy(transform()->GetChild(transform()->childCount() - 1)->gameObject());
  }
}

}  // namespace game
