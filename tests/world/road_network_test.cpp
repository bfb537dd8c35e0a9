// The road network's questions (nearest point, on the road or not, points
// along a road) and the smoothing of authored courses into dense lines.

#include <gtest/gtest.h>

#include <cmath>

#include "world/road_network.h"

namespace {

using eng::vec2;
using eng::vec3;
using game::Road;
using game::RoadNetwork;

// Divides the way from `a` to `b` into `points` equal segments, so the line has `points` + 1
// vertices with both ends included. `points` must be above zero because it is a divisor.
Road Straight(const char* name, vec3 a, vec3 b, float width, int points = 50) {
  Road r;
  r.name = name;
  r.width = width;
  for (int i = 0; i <= points; ++i) r.line.push_back(glm::mix(a, b, float(i) / points));
  return r;
}

TEST(RoadNetwork, NearestFindsTheClosestRoadPointWithItsDirection) {
  RoadNetwork roads;
  roads.Add(Straight("East", {-100, 2, 0}, {100, 2, 0}, 6));
  roads.Add(Straight("North", {50, 5, 10}, {50, 5, 300}, 4));
  struct Case {
    vec3 at;
    int road;
    vec3 point;
    float distance;
  };
  // `road` is the index in order of Add: 0 is East, 1 is North. In the last row North's end is
  // about 1180 m away and East's end about 1345 m, so North wins.
  const Case cases[] = {
      {{0, 40, 3}, 0, {0, 2, 0}, 3},         // height does not count
      {{-300, 0, 0}, 0, {-100, 2, 0}, 200},  // past the end: the end point
      {{52, 0, 200}, 1, {50, 5, 200}, 2},
      {{40, 0, 4}, 0, {40, 2, 0}, 4},                                // just nearer the first road
      {{50, 0, 7}, 1, {50, 5, 10}, 3},                               // just nearer the second
      {{1000, 0, 1000}, 1, {50, 5, 300}, std::hypot(950.f, 700.f)},  // far outside the index
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.z);
    auto hit = roads.Nearest(c.at);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.road, c.road);
    EXPECT_NEAR(glm::distance(hit.point, c.point), 0, 1e-3f);
    EXPECT_NEAR(hit.distance, c.distance, 1e-2f);
    EXPECT_NEAR(glm::length(hit.direction), 1, 1e-4f);
    EXPECT_NEAR(hit.direction.y, 0, 1e-6f);
  }
  EXPECT_NEAR(roads.Nearest({0, 0, 1}).direction.x, 1, 1e-4f);
  // East starts at x = -100, so x = 0 lies 100 m along it.
  EXPECT_NEAR(roads.Nearest({0, 0, 1}).along, 100, 1e-2f);
}

TEST(RoadNetwork, LimitedSearchesAndTheRoadSurface) {
  RoadNetwork roads;
  EXPECT_FALSE(roads.Nearest({0, 0, 0})) << "no roads, no answer";
  roads.Add(Straight("East", {-100, 0, 0}, {100, 0, 0}, 6));
  EXPECT_FALSE(roads.Nearest({0, 0, 30}, 20.f));
  EXPECT_TRUE(roads.Nearest({0, 0, 30}, 31.f));
  EXPECT_TRUE(roads.OnRoad({10, 0, 2.9f}));
  EXPECT_FALSE(roads.OnRoad({10, 0, 3.1f}));
  // Half the 6 m width reaches 3 m from the centre line; the 1.5 m margin extends that to 4.5 m,
  // which takes in a point 4 m out.
  EXPECT_TRUE(roads.OnRoad({10, 0, 4.f}, 1.5f));
}

TEST(RoadNetwork, PointsAlongARoadFollowItsLength) {
  RoadNetwork roads;
  roads.Add(Straight("Diagonal", {0, 0, 0}, {30, 3, 40}, 5, 10));
  const Road& r = roads.roads()[0];
  // 30 by 40 on the ground gives 50; counting the 3 m climb would give about 50.09 and miss the
  // tolerance.
  EXPECT_NEAR(r.length(), 50, 1e-3f) << "measured on the ground";
  vec3 dir;
  EXPECT_NEAR(glm::distance(r.PointAt(25, &dir), vec3(15, 1.5f, 20)), 0, 1e-3f);
  EXPECT_NEAR(glm::distance(dir, vec3(0.6f, 0, 0.8f)), 0, 1e-4f);
  // Distances before the start or past the end clamp to the exact end vertices.
  EXPECT_EQ(r.PointAt(-5), r.line.front());
  EXPECT_EQ(r.PointAt(500), r.line.back());
}

TEST(SmoothCourse, FollowsTheControlPointsInEvenStepsWithRoundedBends) {
  const std::vector<vec2> controls = {{0, 0}, {100, 0}, {150, 80}, {150, 200}};
  auto line = game::SmoothCourse(controls, 2.f);
  // The straight legs add up to about 314 m, or 157 steps of 2 m; the lower bound leaves room for
  // cut corners.
  ASSERT_GT(line.size(), 140u);
  EXPECT_EQ(line.front(), controls.front());
  EXPECT_EQ(line.back(), controls.back());
  for (vec2 c : controls) {
    float best = 1e9f;
    for (vec2 p : line) best = std::min(best, glm::distance(p, c));
    EXPECT_LT(best, 6.f) << "the course passes by its control points";
  }
  // Each `i` needs a neighbour on both sides, so the last step is checked for direction but not
  // for length.
  for (size_t i = 1; i + 1 < line.size(); ++i) {
    EXPECT_NEAR(glm::distance(line[i], line[i - 1]), 2.f, 0.5f) << i;
    // No kinks: consecutive steps turn by a few degrees at most.
    const vec2 a = glm::normalize(line[i] - line[i - 1]), b = glm::normalize(line[i + 1] - line[i]);
    EXPECT_GT(glm::dot(a, b), std::cos(glm::radians(8.f))) << i;
  }
}

}  // namespace
