// The shipped farmland's shape, as data: roads on an even bed, bridges
// clear of the water, water below its banks, hills at the edge instead of
// a drop, and the layout reader's errors.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/paths.h"
#include "world/road_network.h"
#include "world/world_layout.h"
#include "world/world_terrain.h"

namespace {

using eng::vec2;
using eng::vec3;

// Loads the layout through its member initializer, then the constructor body has Build fill both
// the terrain and the road network from it.
struct Farmland {
  game::WorldLayout layout = Load();
  game::WorldTerrain terrain;
  game::RoadNetwork roads;
  Farmland() { terrain.Build(layout, roads); }
  static game::WorldLayout Load() {
    // A content path that is already set is kept; the source directory is only the fallback.
    if (eng::Paths::contentPath().empty()) eng::Paths::SetContentPath(TRACTOR_SOURCE_CONTENT_DIR);
    return game::LoadWorldLayout("farmland.json");
  }
};

// The farmland is built on the first call and shared by the tests after that, so it is handed out
// as const.
const Farmland& Shipped() {
  static const Farmland f;
  return f;
}

TEST(WorldTerrain, EveryRoadRunsOnItsBedAndLinksUp) {
  const Farmland& f = Shipped();
  ASSERT_GE(f.roads.roads().size(), 6u);
  for (const game::Road& r : f.roads.roads()) {
    SCOPED_TRACE(r.name);
    for (size_t i = 0; i < r.line.size(); ++i) {
      const vec3 p = r.line[i];
      // The 12 m margin also skips the approaches, where the road may already have left the
      // ground.
      if (f.terrain.InWater({p.x, p.z}, 12.f)) continue;  // on a bridge
      vec3 dir;
      r.PointAt(r.distances[i], &dir);
      const vec3 right(dir.z, 0, -dir.x);
      // Samples both edges and the centre: a 6 m road is probed at -3, 0 and 3 m. The road must
      // lie 2 to 45 cm above the ground at each.
      for (float across : {-0.5f, 0.f, 0.5f}) {
        const vec3 q = p + right * (across * r.width);
        const float below = p.y - f.terrain.HeightAt(q.x, q.z);
        EXPECT_GT(below, 0.02f) << "the ground pokes through the road at " << q.x << "," << q.z;
        EXPECT_LT(below, 0.45f) << "the road floats at " << q.x << "," << q.z;
      }
      if (i > 0) {
        // Rise over ground distance, with the divisor held at 0.1 m or more so that coinciding
        // points cannot divide by zero.
        const float grade = std::abs(p.y - r.line[i - 1].y) / std::max(0.1f, r.distances[i] - r.distances[i - 1]);
        EXPECT_LT(grade, 0.12f) << "too steep for a loaded trolley at " << p.x << "," << p.z;
      }
    }
    // Every road meets another, so the network is one piece, and where
    // two meet their surfaces are at one height.
    bool linked = false;
    for (const game::Road& o : f.roads.roads()) {
      if (&o == &r) continue;
      // A network holding just the other road keeps Nearest from answering with `r` itself or with
      // a third road.
      game::RoadNetwork single;
      single.Add(o);
      for (vec3 p : r.line) {
        auto hit = single.Nearest(p);
        // Only points within the other road's half width count as a meeting, so heights are
        // compared just where the surfaces overlap.
        if (hit.distance > o.width * 0.5f) continue;
        linked = true;
        EXPECT_NEAR(p.y, hit.point.y, 0.15f)
            << "a step where " << r.name << " meets " << o.name << " at " << p.x << "," << p.z;
      }
    }
    EXPECT_TRUE(linked);
  }
}

TEST(WorldTerrain, BridgesStandClearOfTheWater) {
  const Farmland& f = Shipped();
  ASSERT_GE(f.terrain.bridges().size(), 1u) << "the highway crosses the river";
  for (const game::BridgeSpan& b : f.terrain.bridges()) {
    const game::Road& r = f.roads.roads()[b.road];
    // `from` and `to` are distances along the road, so their mean is the middle of the span.
    const vec3 mid = r.PointAt((b.from + b.to) * 0.5f);
    EXPECT_GT(mid.y - f.terrain.WaterLevelNear({mid.x, mid.z}), 1.8f) << r.name;
    EXPECT_LT(f.terrain.HeightAt(mid.x, mid.z), f.terrain.WaterLevelNear({mid.x, mid.z})) << "water under " << r.name;
  }
}

TEST(WorldTerrain, WaterLiesBelowItsBanksAndHillsCloseTheEdge) {
  const Farmland& f = Shipped();
  for (const game::WaterBody& w : f.terrain.water()) {
    const vec3 c = w.line[w.line.size() / 2];
    EXPECT_LT(f.terrain.HeightAt(c.x, c.z), c.y - 1.f) << "deep enough in the middle";
  }
  // At the fence and beyond, the land rises into hills all round.
  const float fence = f.layout.fence, edge = f.layout.size * 0.5f - 1;
  for (float t = -fence; t <= fence; t += 40) {
    for (vec2 dir : {vec2(1, 0), vec2(-1, 0), vec2(0, 1), vec2(0, -1)}) {
      // Swapping the components gives a vector at right angles to each of these four directions,
      // so `t` slides both samples along the same side.
      const vec2 side(dir.y, dir.x);
      const vec2 atFence = dir * fence + side * t, atEdge = dir * edge + side * t;
      EXPECT_GT(f.terrain.HeightAt(atEdge.x, atEdge.y), f.terrain.HeightAt(atFence.x, atFence.y) + 10.f)
          << atEdge.x << "," << atEdge.y;
    }
  }
}

TEST(WorldLayout, BadFieldsAreNamedAndDefaulted) {
  std::vector<std::string> errors;
  auto w = game::ParseWorldLayout(R"({
      "size": 50, "roads": [{"name": "A", "kind": "gravel", "points": [[0, 0]]}],
      "fields": [{"at": [0, 0], "crop": "rice"}], "villages": [{"at": "here"}]})",
                                  "w.json", errors);
  // A rejected size falls back to 1600, and a road with a bad kind and too few points is still
  // kept, with its kind set to Paved.
  EXPECT_FLOAT_EQ(w.size, 1600);
  ASSERT_EQ(w.roads.size(), 1u);
  EXPECT_EQ(w.roads[0].kind, game::RoadKind::Paved);
  const char* expected[] = {"size:", "roads[0].kind", "roads[0].points", "villages[0].at", "fields[0].crop"};
  // Each name may turn up in any of the messages, so their order and exact wording are free.
  for (const char* e : expected) {
    bool found = false;
    for (const auto& line : errors) found |= line.find(e) != std::string::npos;
    EXPECT_TRUE(found) << e;
  }
  // The list is emptied first so that the count below covers the second parse alone.
  errors.clear();
  game::ParseWorldLayout("[1, 2]", "w.json", errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("w.json"), std::string::npos);
}

}  // namespace
