/*
 * Turns route legs written as road names and rough ground points into one list of points that
 * follows the roads. AlongRoad converts each end of a leg to a distance along its road, and
 * RoutePoints walks the road's own points between the two distances.
 */
#include "missions/mission_route.h"

#include <algorithm>
#include <limits>

#include "world/road_network.h"

namespace game {

float AlongRoad(const Road& road, eng::vec2 p) {
  float best = std::numeric_limits<float>::infinity(), along = 0;
  for (size_t i = 0; i + 1 < road.line.size(); ++i) {
    eng::vec2 a(road.line[i].x, road.line[i].z), b(road.line[i + 1].x, road.line[i + 1].z);
    eng::vec2 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // Clamping keeps the nearest point within the segment, and a segment of zero length uses its
    // first point instead of dividing by zero.
    float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
    float d = glm::distance(p, a + ab * t);
    if (d < best) {
      best = d;
      // A point a quarter of the way between distances 10 and 30 gives 15.
      along = road.distances[i] + t * (road.distances[i + 1] - road.distances[i]);
    }
  }
  return along;
}

std::vector<eng::vec3> RoutePoints(const RoadNetwork& roads, const std::vector<RouteLeg>& legs,
                                   std::vector<std::string>* problems) {
  std::vector<eng::vec3> out;
  auto add = [&out](eng::vec3 p) {
    // Legs meet at a junction: one point there, not two.
    if (!out.empty() && glm::distance(out.back(), p) < 0.5f) return;
    out.push_back(p);
  };
  for (const RouteLeg& leg : legs) {
    const Road* road = roads.Find(leg.road);
    if (!road || road->line.size() < 2) {
      if (problems) problems->push_back("no road '" + leg.road + "' in the world");
      // A leg without a usable road is left out, and the remaining legs still add their points.
      continue;
    }
    const float a = AlongRoad(*road, leg.from), b = AlongRoad(*road, leg.to);
    add(road->PointAt(a));
    // The order of the two distances gives the driving direction; the second loop walks the road's
    // points backwards.
    if (a <= b) {
      for (size_t i = 0; i < road->line.size(); ++i)
        if (road->distances[i] > a && road->distances[i] < b) add(road->line[i]);
    } else {
      for (size_t i = road->line.size(); i-- > 0;)
        if (road->distances[i] < a && road->distances[i] > b) add(road->line[i]);
    }
    add(road->PointAt(b));
  }
  return out;
}

}  // namespace game
