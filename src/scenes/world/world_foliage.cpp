// The world's trees and bushes: orchards planted by FoliageSpawner grids,
// trees and bushes scattered over the meadows, and eucalyptus rows along
// the main roads. Every plant stands on the ground and keeps off roads,
// water, fields and buildings.

#include <cmath>

#include "platform/core/clock.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/template.h"
#include "platform/core/transform.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/world/world_builder.h"
#include "scenes/world/world_detail.h"
#include "scenes/world/world_plants.h"
#include "settings/foliage_spawner.h"
#include "world/world_map.h"

namespace game {

using eng::vec2;
using eng::vec3;

namespace {

struct Dice {
  uint32_t s;
  float operator()() {
    s = s * 1664525u + 1013904223u;
    return (s >> 8) / float(1 << 24);
  }
};

}  // namespace

void WorldBuilder::Plants() {
  const double start = eng::Clock::NowMs();
  const WorldLayout& l = map_->layout;
  auto* parent = eng::GameObject::Create("Plants", root_->transform());

  // Orchards: a FoliageSpawner grid each, planted now; the copies are then
  // set on the ground (the grid is level at its corner's height) and any
  // that would stand in a road or the water are taken out again.
  for (const OrchardSpec& o : l.orchards) {
    auto plant = plants_->Get(o.plant);
    if (!plant) continue;
    auto* go = eng::GameObject::Create("Orchard " + o.plant, parent->transform());
    auto* spawner = go->AddComponent<FoliageSpawner>();
    spawner->plantObject = plant;
    spawner->offset = {o.at.x, Ground(o.at.x, o.at.y), o.at.y};
    spawner->count = o.count;
    spawner->distanceBetweenObj = o.spacing;
    spawner->spawn = true;
    spawner->Update();
    const float r = plants_->Radius(o.plant);
    for (int i = go->transform()->childCount() - 1; i >= 0; --i) {
      eng::Transform* t = go->transform()->GetChild(i);
      vec3 p = t->position();
      if (!Clear({p.x, p.z}, r, 1.f)) {
        eng::Destroy(t->gameObject());
        continue;
      }
      p.y = Ground(p.x, p.z) - 0.1f;
      t->SetPosition(p);
      detail_->AddDistanceLimited(t->gameObject()->GetComponent<eng::MeshRenderer>(), PlantSet::DrawDistance(o.plant));
      ++stats_.plants;
    }
    for (int i = 0; i < go->transform()->childCount(); ++i) {
      const vec3 p = go->transform()->GetChild(i)->position();
      Occupy({p.x, p.z}, r);
    }
  }

  auto plantAt = [&](const std::string& kind, vec2 at, float scale, float yaw) {
    auto plant = plants_->Get(kind);
    if (!plant) return;
    eng::GameObject* copy = eng::Instantiate(*plant, parent->transform());
    copy->transform()->SetPosition({at.x, Ground(at.x, at.y) - 0.1f, at.y});
    copy->transform()->SetEulerAngles({0, yaw, 0});
    copy->transform()->SetLocalScale(vec3(scale));
    Occupy(at, plants_->Radius(kind) * scale);
    detail_->AddDistanceLimited(copy->GetComponent<eng::MeshRenderer>(), PlantSet::DrawDistance(kind));
    ++stats_.plants;
  };

  for (const RoadsideSpec& row : l.roadside) {
    const Road* road = map_->roads.Find(row.road);
    if (!road) {
      eng::Log::Error("world: roadside trees name no road \"" + row.road + "\"");
      continue;
    }
    Dice d{static_cast<uint32_t>(road->length()) | 1u};
    const float r = plants_->Radius(row.plant);
    for (float s = row.spacing * 0.5f; s < road->length(); s += row.spacing)
      for (float side : {-1.f, 1.f}) {
        vec3 dir;
        const vec3 c = road->PointAt(s + side * row.spacing * 0.25f, &dir);
        const vec3 right(dir.z, 0, -dir.x);
        const vec3 at = c + right * side * (road->width * 0.5f + row.offset);
        if (!Clear({at.x, at.z}, r, row.offset * 0.3f)) continue;
        plantAt(row.plant, {at.x, at.z}, 0.85f + 0.3f * d(), d() * 360.f);
      }
  }

  for (const ScatterSpec& s : l.scatter) {
    Dice d{s.seed * 2654435761u + 1u};
    const float r = plants_->Radius(s.plant);
    for (int i = 0; i < s.count; ++i)
      for (int attempt = 0; attempt < 12; ++attempt) {
        const float a = d() * 6.2831853f, dist = s.radius * std::sqrt(d());
        const vec2 at = s.at + vec2(std::cos(a), std::sin(a)) * dist;
        const float scale = 0.75f + 0.5f * d();
        if (!Clear(at, r * scale, 1.5f)) continue;
        plantAt(s.plant, at, scale, d() * 360.f);
        break;
      }
  }
  stats_.plantsMs += eng::Clock::NowMs() - start;
}

}  // namespace game
