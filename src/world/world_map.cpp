/*
 * Shares one cached reference through which callers find the scene's map.
 */
#include "world/world_map.h"

#include "platform/core/runtime.h"

namespace game {

eng::Ref<WorldMap> WorldMap::cache_;

WorldMap* WorldMap::Instance() { return eng::CachedInstance(cache_); }

}  // namespace game
