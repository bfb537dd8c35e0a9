#include "world/world_terrain.h"

#include <algorithm>
#include <cmath>

namespace game {

using eng::vec2;
using eng::vec3;

namespace {

constexpr float kTau = 6.2831853f;
constexpr float kRoadStep = 2.f;          // metres between road line points
constexpr float kRiverStep = 4.f;         // metres between river line points
constexpr float kShoulder = 9.f;          // metres over which a road's bed blends into the land
constexpr float kPadFalloff = 60.f;       // metres over which a levelled pad blends into the land
constexpr float kBridgeClearance = 2.4f;  // metres from the water to the deck
constexpr float kRampSlope = 0.06f;       // rise of the approaches to a bridge
constexpr float kMaxGrade = 0.075f;       // the steepest a road may climb: a loaded trolley still pulls up it
constexpr float kJoinBlend = 30.f;        // metres over which a road eases to the height of one it meets

float Smooth(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
  return t * t * (3 - 2 * t);
}

// A moving average of `window` points each side, ends held.
void SmoothHeights(std::vector<vec3>& line, int window, int passes) {
  const int n = static_cast<int>(line.size());
  std::vector<float> h(n);
  for (int pass = 0; pass < passes; ++pass) {
    for (int i = 0; i < n; ++i) {
      float sum = 0;
      int count = 0;
      for (int k = std::max(0, i - window); k <= std::min(n - 1, i + window); ++k, ++count) sum += line[k].y;
      h[i] = sum / count;
    }
    for (int i = 0; i < n; ++i) line[i].y = h[i];
  }
}

// Limits the climb between neighbouring points to `grade`, lowering the
// high points rather than raising the low ones (cuts, not embankments).
void LimitGrade(std::vector<vec3>& line, float step, float grade) {
  const float rise = step * grade;
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 1; i < line.size(); ++i) line[i].y = std::min(line[i].y, line[i - 1].y + rise);
    for (size_t i = line.size() - 1; i-- > 0;) line[i].y = std::min(line[i].y, line[i + 1].y + rise);
  }
}

}  // namespace

float WorldTerrain::BaseHeight(float x, float z) const {
  const WorldLayout& w = *layout_;
  const float r = std::max(std::abs(x), std::abs(z));
  float waves = 0;
  for (const HillWave& h : w.height.waves) {
    const float a = glm::radians(h.angle);
    const float along = x * std::sin(a) + z * std::cos(a);
    waves += h.amplitude * std::sin(along * kTau / h.wavelength + glm::radians(h.phase));
  }
  const float outside = Smooth(w.fence - 80.f, w.fence + 30.f, r);
  float rim = Smooth(w.fence + 8.f, w.fence + w.height.rimWidth, r);
  rim = std::pow(rim, 1.4f) * w.height.rimHeight;
  // Ridges of differing height, so the horizon is a line of hills, not a wall.
  rim *= 0.8f + 0.22f * std::sin(x * 0.011f + 1.3f) * std::cos(z * 0.013f - 0.6f) + 0.12f * std::sin((x - z) * 0.031f);
  return w.height.base + waves * (w.height.inner + (1.f - w.height.inner) * outside) + rim;
}

float WorldTerrain::Padded(float x, float z) const {
  float h = BaseHeight(x, z);
  for (const Pad& p : pads_) {
    const float d = glm::length(vec2(x, z) - p.at);
    if (d > p.radius + kPadFalloff) continue;
    h = glm::mix(h, p.height, 1.f - Smooth(p.radius, p.radius + kPadFalloff, d));
  }
  return h;
}

float WorldTerrain::NaturalHeight(float x, float z) const { return Padded(x, z); }

void WorldTerrain::MakeRiver(const WorldLayout& layout) {
  riverLine_.Clear();
  riverSurface_.clear();
  if (layout.river.points.size() < 2) return;
  Road line;
  line.name = "River";
  line.width = layout.river.width;
  for (vec2 p : SmoothCourse(layout.river.points, kRiverStep)) line.line.push_back({p.x, Padded(p.x, p.y), p.y});
  SmoothHeights(line.line, 20, 3);
  // The water stands a metre under the banks' average.
  for (vec3& p : line.line) p.y -= 1.f;
  riverLine_.Add(line);
  water_.push_back({riverLine_.roads()[0].line, layout.river.width, false});
}

void WorldTerrain::MakeRoads(const WorldLayout& layout, RoadNetwork& roads) {
  const float half = layout.river.width * 0.5f;
  for (const RoadCourse& course : layout.roads) {
    if (course.points.size() < 2) continue;
    Road road;
    road.name = course.name;
    road.kind = course.kind;
    road.width = course.width;
    for (vec2 p : SmoothCourse(course.points, kRoadStep)) road.line.push_back({p.x, Padded(p.x, p.y), p.y});
    SmoothHeights(road.line, 10, 3);
    LimitGrade(road.line, kRoadStep, kMaxGrade);
    // Where the road crosses the river it climbs onto a bridge.
    const int n = static_cast<int>(road.line.size());
    std::vector<float> riverDist(n, 1e9f);
    std::vector<float> surface(n, 0.f);
    if (!riverLine_.empty())
      for (int i = 0; i < n; ++i)
        if (RoadHit h = riverLine_.Nearest(road.line[i], half + layout.river.bank + 40.f)) {
          riverDist[i] = h.distance;
          surface[i] = h.point.y;
        }
    std::vector<float> along(n, 0.f);
    for (int i = 1; i < n; ++i)
      along[i] =
          along[i - 1] + glm::length(vec2(road.line[i].x - road.line[i - 1].x, road.line[i].z - road.line[i - 1].z));
    const int first = static_cast<int>(bridges_.size());
    for (int i = 0; i < n; ++i) {
      if (riverDist[i] > half + layout.river.bank) continue;
      int j = i;
      while (j + 1 < n && riverDist[j + 1] <= half + layout.river.bank) ++j;
      float deck = 0;
      for (int k = i; k <= j; ++k) deck = std::max(deck, std::max(road.line[k].y, surface[k] + kBridgeClearance));
      bridges_.push_back({static_cast<int>(roads.roads().size()), along[i], along[j], deck});
      i = j;
    }
    for (size_t b = first; b < bridges_.size(); ++b) {
      for (int k = 0; k < n; ++k) {
        const float outside = std::max({0.f, bridges_[b].from - along[k], along[k] - bridges_[b].to});
        road.line[k].y = std::max(road.line[k].y, bridges_[b].deck - outside * kRampSlope);
      }
    }
    if (static_cast<int>(bridges_.size()) > first) SmoothHeights(road.line, 3, 2);
    roads.Add(std::move(road));
  }
  // Where a road meets or crosses one listed before it, it takes that
  // road's height there, easing into it over kJoinBlend metres, so both
  // surfaces meet without a step.
  std::vector<Road> all(roads.roads().begin(), roads.roads().end());
  RoadNetwork earlier;
  for (size_t j = 0; j < all.size(); ++j) {
    Road& r = all[j];
    const int n = static_cast<int>(r.line.size());
    std::vector<float> delta(n, 0.f), weight(n, 0.f);
    if (!earlier.empty())
      for (int k = 0; k < n; ++k)
        if (RoadHit hit = earlier.Nearest(r.line[k], 16.f)) {
          if (hit.distance > hit.width * 0.5f + r.width * 0.5f + 1.f) continue;
          const float d = hit.point.y - r.line[k].y;
          // Spread this meeting point's correction along the road, over a
          // length that keeps the easing within the road's grade.
          const float blend = std::max(kJoinBlend, std::abs(d) / (kMaxGrade * 0.6f));
          const int reach = static_cast<int>(blend / kRoadStep) + 1;
          for (int m = std::max(0, k - reach); m <= std::min(n - 1, k + reach); ++m) {
            const float w = 1.f - Smooth(0.f, blend, std::abs(m - k) * kRoadStep);
            if (w > weight[m]) {
              weight[m] = w;
              delta[m] = d;
            }
          }
        }
    for (int k = 0; k < n; ++k) r.line[k].y += delta[k] * weight[k];
    earlier.Add(r);
  }
  roads.Clear();
  for (Road& r : all) roads.Add(std::move(r));
}

float WorldTerrain::Carve(float x, float z, float h, const RoadNetwork& roads) const {
  const WorldLayout& w = *layout_;
  const vec3 p(x, 0, z);
  bool inChannel = false;
  if (!riverLine_.empty()) {
    const float half = w.river.width * 0.5f;
    if (RoadHit hit = riverLine_.Nearest(p, half + w.river.bank + 1.f)) {
      const float s = hit.point.y, bed = s + 1.f - w.river.depth;
      const float t = Smooth(half * 0.3f, half + w.river.bank, hit.distance);
      // Beyond the fence the hills close over the river, so the map's
      // edge shows hills, never the end of a valley.
      const float r = std::max(std::abs(x), std::abs(z));
      const float fade = Smooth(w.fence + 20.f, w.fence + 90.f, r);
      h = glm::mix(std::min(h, glm::mix(bed, s + 1.3f, t)), h, fade);
      inChannel = hit.distance < half + w.river.bank * 0.7f;
    }
  }
  for (const WaterBody& pond : water_) {
    if (!pond.pond) continue;
    const float r = pond.width * 0.5f;
    const float d = glm::length(vec2(x, z) - vec2(pond.line[0].x, pond.line[0].z));
    if (d > r + 8.f) continue;
    const float level = pond.line[0].y, bed = level - 2.f;
    h = std::min(h, glm::mix(bed, level + 0.9f, Smooth(r * 0.25f, r + 8.f, d)));
  }
  if (!inChannel)
    if (RoadHit hit = roads.Nearest(p, 10.f + cell_ + kShoulder)) {
      const float band = hit.width * 0.5f + cell_;
      if (hit.distance < band + kShoulder) {
        const Road& road = roads.roads()[hit.road];
        const float bed = hit.point.y - (road.kind == RoadKind::Dirt ? 0.24f : 0.2f);
        h = glm::mix(bed, h, Smooth(band, band + kShoulder, hit.distance));
      }
    }
  return h;
}

void WorldTerrain::Build(const WorldLayout& layout, RoadNetwork& roads) {
  layout_ = &layout;
  cell_ = layout.cell;
  resolution_ = static_cast<int>(std::round(layout.size / cell_)) + 1;
  origin_ = -(resolution_ - 1) * cell_ * 0.5f;
  water_.clear();
  bridges_.clear();
  pads_.clear();
  for (const VillageSpec& v : layout.villages) pads_.push_back({v.at, v.radius + 10.f, BaseHeight(v.at.x, v.at.y)});
  for (const FarmSpec& f : layout.farms) pads_.push_back({f.at, 40.f, BaseHeight(f.at.x, f.at.y)});
  for (const FuelStationSpec& f : layout.fuelStations) pads_.push_back({f.at, 26.f, BaseHeight(f.at.x, f.at.y)});
  MakeRiver(layout);
  for (const PondSpec& p : layout.ponds) {
    WaterBody pond;
    pond.pond = true;
    pond.width = p.radius * 2;
    pond.line.push_back({p.at.x, Padded(p.at.x, p.at.y) - 0.7f, p.at.y});
    water_.push_back(pond);
  }
  roads.Clear();
  MakeRoads(layout, roads);
  heights_.assign(static_cast<size_t>(resolution_) * resolution_, 0.f);
  for (int zi = 0; zi < resolution_; ++zi)
    for (int xi = 0; xi < resolution_; ++xi) {
      const float x = origin_ + xi * cell_, z = origin_ + zi * cell_;
      heights_[static_cast<size_t>(zi) * resolution_ + xi] = Carve(x, z, Padded(x, z), roads);
    }
}

float WorldTerrain::HeightAt(float x, float z) const {
  if (heights_.empty()) return 0.f;
  const float gx = std::clamp((x - origin_) / cell_, 0.f, resolution_ - 1.001f);
  const float gz = std::clamp((z - origin_) / cell_, 0.f, resolution_ - 1.001f);
  const int ix = static_cast<int>(gx), iz = static_cast<int>(gz);
  const float fx = gx - ix, fz = gz - iz;
  const float h00 = Sample(ix, iz), h10 = Sample(ix + 1, iz), h01 = Sample(ix, iz + 1), h11 = Sample(ix + 1, iz + 1);
  // The same split as the mesh and the collider: (0,0)-(1,1).
  if (fx >= fz) return h00 + (h10 - h00) * fx + (h11 - h10) * fz;
  return h00 + (h11 - h01) * fx + (h01 - h00) * fz;
}

bool WorldTerrain::InWater(vec2 p, float margin) const {
  if (!riverLine_.empty())
    if (RoadHit hit = riverLine_.Nearest({p.x, 0, p.y}, riverLine_.roads()[0].width * 0.5f + margin)) return true;
  for (const WaterBody& pond : water_)
    if (pond.pond && glm::length(p - vec2(pond.line[0].x, pond.line[0].z)) < pond.width * 0.5f + margin) return true;
  return false;
}

float WorldTerrain::WaterLevelNear(vec2 p) const {
  float best = 1e9f, level = 0;
  if (!riverLine_.empty())
    if (RoadHit hit = riverLine_.Nearest({p.x, 0, p.y})) {
      best = hit.distance - riverLine_.roads()[0].width * 0.5f;
      level = hit.point.y;
    }
  for (const WaterBody& pond : water_) {
    if (!pond.pond) continue;
    const float d = glm::length(p - vec2(pond.line[0].x, pond.line[0].z)) - pond.width * 0.5f;
    if (d < best) {
      best = d;
      level = pond.line[0].y;
    }
  }
  return level;
}

}  // namespace game
