/*
 * Keeps roads as centre lines and finds the one nearest to a point, measuring on the ground plane
 * and ignoring height. Adding a road computes its running distances and enters its segments in a
 * grid of 32 m cells. A query walks rings of those cells outwards and keeps the best hit so far,
 * whose place along the road comes from the running distances. The smoothing function stands
 * apart: it turns coarse control points into a dense course before heights are known.
 */
#include "world/road_network.h"

#include <algorithm>
#include <cmath>

namespace game {

using eng::vec2;
using eng::vec3;

namespace {
// The result's y holds world z, so .y on a ground-plane vector below means z.
vec2 Flat(vec3 p) { return {p.x, p.z}; }
}  // namespace

// Needs `distances` to match `line`, as Add leaves them. An empty line gives the origin and leaves
// `direction` unwritten.
vec3 Road::PointAt(float along, vec3* direction) const {
  if (line.empty()) return vec3(0.f);
  if (line.size() == 1) {
    if (direction) *direction = {0, 0, 1};
    return line[0];
  }
  along = std::clamp(along, 0.f, length());
  // Finds the first point beyond `along`: with distances 0, 2, 4 and along 3, i is 2 and t is 0.5.
  // At the road's end the search runs past the last point, and the clamp brings i back to the last
  // segment.
  size_t i = std::upper_bound(distances.begin(), distances.end(), along) - distances.begin();
  i = std::clamp<size_t>(i, 1, line.size() - 1);
  const float span = std::max(1e-4f, distances[i] - distances[i - 1]);
  const float t = (along - distances[i - 1]) / span;
  if (direction) {
    vec3 d = line[i] - line[i - 1];
    d.y = 0;
    *direction = glm::length(d) > 1e-5f ? glm::normalize(d) : vec3(0, 0, 1);
  }
  return glm::mix(line[i - 1], line[i], t);
}

// Replaces any distances passed in. They are horizontal, so a climb adds no length.
int RoadNetwork::Add(Road road) {
  road.distances.assign(road.line.size(), 0.f);
  for (size_t i = 1; i < road.line.size(); ++i)
    road.distances[i] = road.distances[i - 1] + glm::length(Flat(road.line[i]) - Flat(road.line[i - 1]));
  maxWidth_ = std::max(maxWidth_, road.width);
  roads_.push_back(std::move(road));
  Index(static_cast<int>(roads_.size()) - 1);
  return static_cast<int>(roads_.size()) - 1;
}

void RoadNetwork::Clear() {
  roads_.clear();
  cells_.clear();
  maxWidth_ = 0;
}

// The pointer leads into roads_, so a later Add or Clear can leave it dangling. Among equal names
// the first added wins.
const Road* RoadNetwork::Find(const std::string& name) const {
  for (const Road& r : roads_)
    if (r.name == name) return &r;
  return nullptr;
}

// Enters a segment in every cell its bounding box touches: x from 30 to 34 covers cells 0 and 1.
// floor puts x = -1 in cell -1, where a plain cast would give 0. A one-point road has no segments,
// so Nearest cannot find it.
void RoadNetwork::Index(int road) {
  const auto& line = roads_[road].line;
  for (size_t s = 0; s + 1 < line.size(); ++s) {
    const vec2 a = Flat(line[s]), b = Flat(line[s + 1]);
    const int x0 = static_cast<int>(std::floor(std::min(a.x, b.x) / kCell));
    const int x1 = static_cast<int>(std::floor(std::max(a.x, b.x) / kCell));
    const int z0 = static_cast<int>(std::floor(std::min(a.y, b.y) / kCell));
    const int z1 = static_cast<int>(std::floor(std::max(a.y, b.y) / kCell));
    for (int cx = x0; cx <= x1; ++cx)
      for (int cz = z0; cz <= z1; ++cz) cells_[Key(cx, cz)].push_back({road, static_cast<int>(s)});
  }
}

// Replaces `best` only when strictly nearer, so meeting a segment again through another cell is
// harmless.
void RoadNetwork::Consider(int road, int segment, vec2 p, RoadHit& best) const {
  const Road& r = roads_[road];
  const vec3 a3 = r.line[segment], b3 = r.line[segment + 1];
  const vec2 a = Flat(a3), b = Flat(b3), ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // A zero-length segment counts as its start point, which avoids dividing by zero.
  const float t = len2 > 1e-8f ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
  const vec2 q = a + ab * t;
  const float d = glm::length(p - q);
  if (d >= best.distance) return;
  best.road = road;
  best.segment = segment;
  best.distance = d;
  best.point = glm::mix(a3, b3, t);
  best.along = r.distances[segment] + t * std::sqrt(len2);
  best.direction = len2 > 1e-8f ? vec3(ab.x, 0, ab.y) / std::sqrt(len2) : vec3(0, 0, 1);
  best.width = r.width;
}

RoadHit RoadNetwork::Nearest(vec3 position, float maxDistance) const {
  RoadHit best;
  if (roads_.empty()) return best;
  const vec2 p = Flat(position);
  const int cx = static_cast<int>(std::floor(p.x / kCell)), cz = static_cast<int>(std::floor(p.y / kCell));
  // Rings of cells outwards; a hit found in ring k is final once the ring
  // beyond cannot hold anything nearer.
  const int maxRing = std::isfinite(maxDistance) ? static_cast<int>(maxDistance / kCell) + 1 : 64;
  for (int ring = 0; ring <= maxRing; ++ring) {
    for (int dx = -ring; dx <= ring; ++dx)
      for (int dz = -ring; dz <= ring; ++dz) {
        if (std::max(std::abs(dx), std::abs(dz)) != ring) continue;
        auto it = cells_.find(Key(cx + dx, cz + dz));
        if (it == cells_.end()) continue;
        for (auto [road, segment] : it->second) Consider(road, segment, p, best);
      }
    // The point may stand at its cell's edge, so ring k + 1 can begin just k * 32 m away. A hit at
    // 40 m after ring 1 is therefore not final, and ring 2 is searched too.
    if (best && best.distance <= ring * kCell) break;
  }
  // Far outside the indexed rings: every segment.
  if (!best && !std::isfinite(maxDistance))
    for (size_t r = 0; r < roads_.size(); ++r)
      for (size_t s = 0; s + 1 < roads_[r].line.size(); ++s)
        Consider(static_cast<int>(r), static_cast<int>(s), p, best);
  // The rings reach past maxDistance, so a hit beyond it may have been picked up.
  if (best.distance > maxDistance) return RoadHit{};
  return best;
}

bool RoadNetwork::OnRoad(vec3 position, float margin) const {
  // The radius allows for the widest road, then the hit is judged by its own width. With 6 m roads
  // and no margin it searches 4 m and accepts 3 m.
  RoadHit hit = Nearest(position, maxWidth_ * 0.5f + margin + 1.f);
  return hit && hit.distance <= hit.width * 0.5f + margin;
}

std::vector<vec2> SmoothCourse(const std::vector<vec2>& controls, float step) {
  std::vector<vec2> out;
  if (controls.size() < 2) return controls;
  step = std::max(0.1f, step);
  auto at = [&](int i) {
    // Mirror the ends so the curve starts and ends on its control points.
    const int n = static_cast<int>(controls.size());
    if (i < 0) return controls[0] * 2.f - controls[1];
    if (i >= n) return controls[n - 1] * 2.f - controls[n - 2];
    return controls[i];
  };
  out.push_back(controls[0]);
  float carry = 0;  // metres since the last sample
  for (int i = 0; i + 1 < static_cast<int>(controls.size()); ++i) {
    const vec2 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    // Centripetal parameterisation: no loops or cusps at sharp corners.
    auto knot = [](vec2 a, vec2 b) { return std::max(1e-3f, std::sqrt(glm::length(b - a))); };
    const float t0 = 0, t1 = t0 + knot(p0, p1), t2 = t1 + knot(p1, p2), t3 = t2 + knot(p2, p3);
    auto curve = [&](float t) {
      vec2 a1 = (t1 - t) / (t1 - t0) * p0 + (t - t0) / (t1 - t0) * p1;
      vec2 a2 = (t2 - t) / (t2 - t1) * p1 + (t - t1) / (t2 - t1) * p2;
      vec2 a3 = (t3 - t) / (t3 - t2) * p2 + (t - t2) / (t3 - t2) * p3;
      vec2 b1 = (t2 - t) / (t2 - t0) * a1 + (t - t0) / (t2 - t0) * a2;
      vec2 b2 = (t3 - t) / (t3 - t1) * a2 + (t - t1) / (t3 - t1) * a3;
      return (t2 - t) / (t2 - t1) * b1 + (t - t1) / (t2 - t1) * b2;
    };
    // Fine steps along the piece, keeping a sample every `step` metres.
    const int fine = std::max(8, static_cast<int>(glm::length(p2 - p1) / step * 4));
    vec2 prev = p1;
    for (int k = 1; k <= fine; ++k) {
      vec2 q = curve(t1 + (t2 - t1) * k / fine);
      carry += glm::length(q - prev);
      prev = q;
      // A sample lands on the first fine point at or past `step`. `carry` runs on from piece to
      // piece, so control points do not restart the spacing.
      if (carry >= step) {
        out.push_back(q);
        carry = 0;
      }
    }
  }
  // An end closer than 0.3 of a step moves the last sample instead of adding a tiny segment.
  if (glm::length(out.back() - controls.back()) > step * 0.3f)
    out.push_back(controls.back());
  else
    out.back() = controls.back();
  // The spline still turns sharply at its control points; averaging each
  // point with its neighbours rounds every bend to a radius a tractor
  // with a trolley takes at speed. The ends stay where they were authored
  // (they meet other roads there).
  std::vector<vec2> tmp(out.size());
  const int window = std::max(1, static_cast<int>(10.f / step));
  for (int pass = 0; pass < 3; ++pass) {
    const int n = static_cast<int>(out.size());
    for (int i = 0; i < n; ++i) {
      // The window shrinks evenly towards the ends and is 0 there, which holds them fixed. With
      // step 2 it is 5 points each side. Interior control points get rounded off, so the result
      // need not pass through them.
      const int w = std::min({window, i, n - 1 - i});
      vec2 sum(0.f);
      for (int k = i - w; k <= i + w; ++k) sum += out[k];
      tmp[i] = sum / float(2 * w + 1);
    }
    out.swap(tmp);
  }
  return out;
}

}  // namespace game
