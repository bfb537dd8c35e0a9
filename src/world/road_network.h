#pragma once
// The driving scene's roads as code sees them: every road as a dense 3D
// centre line (sampled about every two metres along its smoothed course)
// with its width and kind, and a grid index for nearest-point questions.
// The world builder makes it from the layout; the reset-to-road, the
// missions (their routes and spawn points) and an autopilot ask it where
// the nearest road is and which way it runs.
//
//   const RoadNetwork& roads = world.roads;
//   RoadHit hit = roads.Nearest(tractorPos);          // always answers while roads exist
//   if (hit && hit.distance < 50) PutOnRoad(hit.point, hit.direction);
//   RoadHit near = roads.Nearest(p, 10.f);            // only within 10 m

#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"

namespace game {

enum class RoadKind { Paved = 0, Dirt = 1 };

struct Road {
  std::string name;
  RoadKind kind = RoadKind::Paved;
  float width = 6;               // metres, kerb to kerb
  std::vector<eng::vec3> line;   // centre line, world metres, in driving order
  std::vector<float> distances;  // metres along the road at each point of `line`
  float length() const { return distances.empty() ? 0.f : distances.back(); }
  // The point `along` metres from the start (clamped) and the direction there.
  eng::vec3 PointAt(float along, eng::vec3* direction = nullptr) const;
};

struct RoadHit {
  int road = -1;                                            // index in roads(); -1 when nothing was found
  int segment = 0;                                          // from line[segment] to line[segment + 1]
  float along = 0;                                          // metres from the road's start
  eng::vec3 point{0.f};                                     // nearest point on the centre line
  eng::vec3 direction{0.f, 0.f, 1.f};                       // unit, the road's driving direction there (level)
  float distance = std::numeric_limits<float>::infinity();  // horizontal metres from the asked point
  float width = 0;                                          // the road's width
  explicit operator bool() const { return road >= 0; }
};

class RoadNetwork {
 public:
  // Adds a road whose centre line is already dense; returns its index.
  int Add(Road road);
  void Clear();
  const std::vector<Road>& roads() const { return roads_; }
  const Road* Find(const std::string& name) const;
  bool empty() const { return roads_.empty(); }

  // The nearest centre-line point, measured on the ground plane, within
  // `maxDistance` metres (infinity: anywhere).
  RoadHit Nearest(eng::vec3 position, float maxDistance = std::numeric_limits<float>::infinity()) const;
  // Whether the ground point lies on a road's surface (plus `margin` metres each side).
  bool OnRoad(eng::vec3 position, float margin = 0.f) const;

 private:
  static constexpr float kCell = 32.f;  // metres per index cell
  static int64_t Key(int cx, int cz) { return (static_cast<int64_t>(cx) << 32) ^ static_cast<uint32_t>(cz); }
  void Index(int road);
  void Consider(int road, int segment, eng::vec2 p, RoadHit& best) const;
  std::vector<Road> roads_;
  // cell -> (road, segment) pairs whose segment box touches the cell
  std::unordered_map<int64_t, std::vector<std::pair<int, int>>> cells_;
  float maxWidth_ = 0;
};

// Smooths a coarse course (control points) into a dense line on the
// ground: a centripetal Catmull-Rom curve through every point, sampled
// every `step` metres. Heights are 0; the builder sets them.
std::vector<eng::vec2> SmoothCourse(const std::vector<eng::vec2>& controls, float step);

}  // namespace game
