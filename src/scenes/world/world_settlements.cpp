// The built places of the world: village houses (plastered walls in the
// colours of a North Indian village, flat roofs with parapets and water
// tanks, a few tiled roofs and compound walls), a temple with its spire, a
// water tower, farms with a barn, a shed and hay stacks, the fuel station,
// the bridges' decks, kerbs and railings, field fences and the fence round
// the world. Every shape goes into the static batch; solid parts get box
// colliders.

#include <algorithm>
#include <cmath>

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/render/mesh.h"
#include "scenes/world/static_batch.h"
#include "scenes/world/world_builder.h"
#include "world/world_map.h"

namespace game {

using eng::vec2;
using eng::vec3;
using eng::vec4;

namespace {

// Deterministic numbers per village or farm.
struct Dice {
  uint32_t s;
  float operator()() {
    s = s * 1664525u + 1013904223u;
    return (s >> 8) / float(1 << 24);
  }
  float Range(float a, float b) { return a + (b - a) * (*this)(); }
  template <class T, size_t N>
  const T& Pick(const T (&list)[N]) {
    return list[std::min<size_t>(N - 1, static_cast<size_t>((*this)() * N))];
  }
};

// Places shapes in one prop's own frame: origin on the ground at `at`,
// turned by `yaw` degrees (local +z is the prop's front).
class Placer {
 public:
  Placer(WorldBuilder& w, vec2 at, float yaw, float ground) : w_(w), yaw_(yaw) {
    frame_ = glm::translate(eng::mat4(1.f), vec3(at.x, ground, at.y)) * glm::mat4_cast(eng::EulerToQuat({0, yaw, 0}));
  }
  // A box by its local centre and size.
  void Box(vec3 centre, vec3 size, vec4 color, int material = kPropMaterial) {
    Shape(*WorldShapes::Get().box, centre, size, color, material);
  }
  void Shape(const eng::Mesh& mesh, vec3 centre, vec3 size, vec4 color, int material = kPropMaterial,
             float localYaw = 0) {
    eng::mat4 m = frame_ * glm::translate(eng::mat4(1.f), centre);
    if (localYaw != 0) m = m * glm::mat4_cast(eng::EulerToQuat({0, localYaw, 0}));
    w_.batch().Add(material, mesh, glm::scale(m, size), color);
  }
  // A solid box: drawn and collided with.
  void Solid(vec3 centre, vec3 size, vec4 color, int material = kPropMaterial) {
    Box(centre, size, color, material);
    Collide(centre, size);
  }
  void Collide(vec3 centre, vec3 size) { w_.Collider(vec3(frame_ * eng::vec4(centre, 1.f)), size, yaw_); }
  vec3 World(vec3 local) const { return vec3(frame_ * eng::vec4(local, 1.f)); }

 private:
  WorldBuilder& w_;
  float yaw_;
  eng::mat4 frame_;
};

// The lowest ground under a footprint, so nothing floats on a slope.
float Footing(WorldBuilder& w, vec2 at, float radius) {
  float h = w.Ground(at.x, at.y);
  for (int k = 0; k < 8; ++k) {
    const float a = k * 0.785398f;
    h = std::min(h, w.Ground(at.x + std::cos(a) * radius, at.y + std::sin(a) * radius));
  }
  return h - 0.05f;
}

// The heading that turns a prop's front (+z) towards a point.
float Facing(vec2 from, vec2 to) { return glm::degrees(std::atan2(to.x - from.x, to.y - from.y)); }

const vec4 kPlaster[] = {{0.93f, 0.88f, 0.78f, 1}, {0.62f, 0.78f, 0.86f, 1}, {0.92f, 0.74f, 0.70f, 1},
                         {0.95f, 0.83f, 0.50f, 1}, {0.80f, 0.86f, 0.70f, 1}, {0.74f, 0.44f, 0.32f, 1},
                         {0.90f, 0.90f, 0.88f, 1}, {0.68f, 0.62f, 0.80f, 1}};
const vec4 kDoor[] = {{0.18f, 0.30f, 0.42f, 1}, {0.36f, 0.22f, 0.14f, 1}, {0.16f, 0.36f, 0.26f, 1}};
const vec4 kTile(0.62f, 0.28f, 0.18f, 1), kTin(0.52f, 0.56f, 0.60f, 1), kStone(0.66f, 0.63f, 0.58f, 1);
const vec4 kWood(0.45f, 0.32f, 0.2f, 1), kHay(0.86f, 0.72f, 0.38f, 1), kTank(0.12f, 0.12f, 0.13f, 1);

void House(WorldBuilder& w, vec2 at, float yaw, Dice& d) {
  const float wd = d.Range(5.f, 8.f), dp = d.Range(5.f, 7.f), h = d.Range(2.9f, 3.4f);
  const float ground = Footing(w, at, std::max(wd, dp) * 0.6f);
  Placer p(w, at, yaw, ground);
  const vec4 wall = d.Pick(kPlaster), trim = wall * vec4(0.82f, 0.82f, 0.82f, 1);
  p.Box({0, 0.25f, 0}, {wd + 0.3f, 0.6f, dp + 0.3f}, kStone);  // plinth
  p.Solid({0, h * 0.5f + 0.2f, 0}, {wd, h + 0.4f, dp}, wall);
  // Door and windows on the front, a window on each side.
  p.Box({d.Range(-wd * 0.2f, wd * 0.2f), 1.25f, dp * 0.5f + 0.04f}, {1.1f, 2.1f, 0.12f}, d.Pick(kDoor));
  for (float s : {-1.f, 1.f}) {
    p.Box({s * wd * 0.32f, 1.9f, dp * 0.5f + 0.04f}, {0.95f, 0.95f, 0.1f}, {0.14f, 0.2f, 0.26f, 1});
    p.Box({s * wd * 0.32f, 1.38f, dp * 0.5f + 0.09f}, {1.15f, 0.1f, 0.16f}, trim);
    p.Box({s * (wd * 0.5f + 0.04f), 1.9f, 0}, {0.1f, 0.9f, 0.9f}, {0.14f, 0.2f, 0.26f, 1});
  }
  const float top = h + 0.4f;
  if (d() < 0.3f) {
    // A sloping tiled or tin roof.
    p.Shape(*WorldShapes::Get().gable, {0, top, 0}, {wd + 0.7f, 1.6f, dp + 0.7f}, d() < 0.6f ? kTile : kTin,
            kPropMaterial, 90);
  } else {
    // A flat roof with a parapet; often a black water tank, sometimes an upper room.
    for (float s : {-1.f, 1.f}) {
      p.Box({0, top + 0.3f, s * (dp * 0.5f - 0.12f)}, {wd, 0.6f, 0.24f}, trim);
      p.Box({s * (wd * 0.5f - 0.12f), top + 0.3f, 0}, {0.24f, 0.6f, dp}, trim);
    }
    if (d() < 0.55f)
      p.Shape(*WorldShapes::Get().cylinder, {wd * 0.25f, top + 0.55f, -dp * 0.25f}, {1.2f, 1.1f, 1.2f}, kTank);
    if (d() < 0.3f) {
      p.Solid({-wd * 0.2f, top + h * 0.5f, -dp * 0.15f}, {wd * 0.5f, h, dp * 0.55f}, wall);
      p.Box({-wd * 0.2f, top + h + 0.1f, -dp * 0.15f}, {wd * 0.5f + 0.3f, 0.2f, dp * 0.55f + 0.3f}, trim);
    }
  }
  // Some houses have a compound wall with a gate towards the road.
  if (d() < 0.35f) {
    const float yw = wd + 6.f, yd = dp + 7.f, wh = 1.4f;
    const vec4 brick(0.70f, 0.42f, 0.30f, 1);
    const float cz = 1.5f;
    p.Solid({0, wh * 0.5f, cz - yd * 0.5f}, {yw, wh, 0.25f}, brick);
    for (float s : {-1.f, 1.f}) {
      p.Solid({s * yw * 0.5f, wh * 0.5f, cz}, {0.25f, wh, yd}, brick);
      p.Solid({s * (yw * 0.25f + 1.1f), wh * 0.5f, cz + yd * 0.5f}, {yw * 0.5f - 2.2f, wh, 0.25f}, brick);
    }
  }
  w.mutableStats().props++;
}

void Temple(WorldBuilder& w, vec2 at, float yaw) {
  const float ground = Footing(w, at, 6.f);
  Placer p(w, at, yaw, ground);
  const vec4 white(0.95f, 0.93f, 0.88f, 1), saffron(0.95f, 0.55f, 0.16f, 1), gold(0.95f, 0.78f, 0.3f, 1);
  p.Solid({0, 0.5f, 0}, {9.f, 1.2f, 9.f}, kStone);
  p.Box({0, 0.55f, 5.2f}, {3.f, 0.5f, 1.6f}, kStone);  // steps
  p.Solid({0, 3.1f, 0}, {5.4f, 4.2f, 5.4f}, white);
  p.Box({0, 2.2f, 2.75f}, {1.6f, 2.6f, 0.12f}, {0.3f, 0.14f, 0.08f, 1});
  p.Box({0, 5.3f, 0}, {6.2f, 0.35f, 6.2f}, saffron);
  p.Shape(*WorldShapes::Get().spire, {0, 5.45f, 0}, {5.2f, 7.5f, 5.2f}, saffron);
  p.Shape(*WorldShapes::Get().dome, {0, 13.0f, 0}, {0.9f, 1.1f, 0.9f}, gold);
  p.Box({0.6f, 14.6f, 0}, {0.06f, 3.f, 0.06f}, kWood);
  p.Box({1.2f, 15.6f, 0}, {1.2f, 0.7f, 0.03f}, saffron);
  w.mutableStats().props++;
}

void WaterTower(WorldBuilder& w, vec2 at) {
  const float ground = Footing(w, at, 3.f);
  Placer p(w, at, 0, ground);
  const vec4 concrete(0.74f, 0.73f, 0.70f, 1);
  for (float sx : {-1.f, 1.f})
    for (float sz : {-1.f, 1.f}) {
      p.Shape(*WorldShapes::Get().post, {sx * 2.2f, 6.f, sz * 2.2f}, {0.6f, 12.f, 0.6f}, concrete, kConcreteMaterial);
      p.Collide({sx * 2.2f, 3.f, sz * 2.2f}, {0.6f, 6.f, 0.6f});
    }
  p.Box({0, 6.f, 0}, {4.6f, 0.3f, 0.3f}, concrete, kConcreteMaterial);
  p.Box({0, 6.f, 0}, {0.3f, 0.3f, 4.6f}, concrete, kConcreteMaterial);
  p.Shape(*WorldShapes::Get().cylinder, {0, 14.f, 0}, {7.f, 4.f, 7.f}, concrete, kConcreteMaterial);
  p.Shape(*WorldShapes::Get().cone, {0, 16.6f, 0}, {7.4f, 1.2f, 7.4f}, concrete * 0.9f, kConcreteMaterial);
  p.Box({0, 14.f, 3.52f}, {2.6f, 0.7f, 0.05f}, {0.2f, 0.35f, 0.6f, 1});
  w.mutableStats().props++;
}

void Village(WorldBuilder& w, const VillageSpec& v) {
  Dice d{v.seed * 7919u + 17u};
  WorldMap& map = *w.map();
  auto place = [&](float radius, auto&& make) {
    for (int attempt = 0; attempt < 60; ++attempt) {
      const float a = d.Range(0, 6.2831853f), r = v.radius * std::sqrt(d());
      const vec2 at = v.at + vec2(std::cos(a), std::sin(a)) * r;
      RoadHit hit = map.roads.Nearest({at.x, 0, at.y}, 30.f);
      // Houses line the lanes: close to a road, never on it.
      if (!hit || hit.distance > hit.width * 0.5f + radius + 12.f) continue;
      if (!w.Clear(at, radius, 1.5f)) continue;
      w.Occupy(at, radius);
      make(at, Facing(at, {hit.point.x, hit.point.z}));
      return true;
    }
    return false;
  };
  if (v.temple) place(7.5f, [&](vec2 at, float yaw) { Temple(w, at, yaw); });
  if (v.waterTower) place(5.f, [&](vec2 at, float) { WaterTower(w, at); });
  int built = 0;
  for (int i = 0; i < v.houses; ++i) built += place(5.5f, [&](vec2 at, float yaw) { House(w, at, yaw, d); });
  if (built < v.houses)
    eng::Log::Info("world: village " + v.name + " has room for " + std::to_string(built) + " of " +
                   std::to_string(v.houses) + " houses");
}

void HayStack(WorldBuilder& w, vec2 at, Dice& d) {
  const float r = d.Range(1.6f, 2.4f);
  Placer p(w, at, d.Range(0, 180), w.Ground(at.x, at.y) - 0.2f);
  p.Shape(*WorldShapes::Get().dome, {0, 0, 0}, {r * 2, r * 2.4f, r * 2}, kHay * d.Range(0.9f, 1.05f));
  p.Shape(*WorldShapes::Get().cone, {0, r * 1.2f, 0}, {r * 1.1f, r * 0.8f, r * 1.1f}, kHay * 0.85f);
  w.Collider(vec3(at.x, w.Ground(at.x, at.y) + r * 0.5f, at.y), {r * 1.4f, r, r * 1.4f}, 0);
}

void Farm(WorldBuilder& w, const FarmSpec& f) {
  Dice d{static_cast<uint32_t>(f.at.x * 13 + f.at.y * 7) | 1u};
  const float ground = Footing(w, f.at, 8.f);
  Placer p(w, f.at, f.heading, ground);
  const vec4 barn(0.62f, 0.22f, 0.16f, 1), white(0.92f, 0.9f, 0.86f, 1);
  // The barn: long walls, a gable tin roof, white trim and big doors.
  p.Solid({0, 3.f, 0}, {10.f, 6.f, 16.f}, barn);
  p.Shape(*WorldShapes::Get().gable, {0, 6.f, 0}, {11.f, 3.2f, 17.f}, kTin);
  p.Box({0, 2.4f, 8.03f}, {4.4f, 4.8f, 0.1f}, white);
  p.Box({0, 2.3f, 8.06f}, {4.0f, 4.4f, 0.1f}, barn * 0.8f);
  p.Box({0, 2.3f, 8.1f}, {0.2f, 4.4f, 0.08f}, white);
  w.Occupy(f.at, 11.f);
  if (f.shed) {
    // An open shed on posts with a tin roof, hay under it.
    const vec3 c(13.f, 0, -2.f);
    for (float sx : {-1.f, 1.f})
      for (float sz : {-1.f, 0.f, 1.f}) {
        p.Box(c + vec3(sx * 3.5f, 1.8f, sz * 4.5f), {0.25f, 3.6f, 0.25f}, kWood);
        p.Collide(c + vec3(sx * 3.5f, 1.8f, sz * 4.5f), {0.25f, 3.6f, 0.25f});
      }
    p.Box(c + vec3(0, 3.7f, 0), {8.f, 0.15f, 10.5f}, kTin);
    p.Box(c + vec3(0, 0.8f, -1.5f), {5.f, 1.6f, 4.f}, kHay);
    const vec3 sw = p.World(c);
    w.Occupy({sw.x, sw.z}, 7.f);
  }
  // Hay stacks in the yard behind the barn.
  for (int i = 0; i < f.hayStacks; ++i)
    for (int attempt = 0; attempt < 30; ++attempt) {
      const vec3 local(d.Range(-16.f, 16.f), 0, d.Range(-30.f, -12.f));
      const vec3 at = p.World(local);
      if (!w.Clear({at.x, at.z}, 3.f)) continue;
      w.Occupy({at.x, at.z}, 3.f);
      HayStack(w, {at.x, at.z}, d);
      break;
    }
  w.mutableStats().props++;
}

void FuelStation(WorldBuilder& w, const FuelStationSpec& s) {
  const float ground = Footing(w, s.at, 10.f);
  Placer p(w, s.at, s.heading, ground);
  const vec4 white(0.94f, 0.94f, 0.92f, 1), red(0.82f, 0.12f, 0.1f, 1), green(0.1f, 0.48f, 0.26f, 1);
  const vec4 concrete(0.62f, 0.61f, 0.58f, 1);
  p.Box({0, 0.02f, 0}, {24.f, 0.2f, 18.f}, concrete, kConcreteMaterial);  // forecourt
  for (float sx : {-1.f, 1.f})
    for (float sz : {-1.f, 1.f}) p.Solid({sx * 5.5f, 2.6f, sz * 3.2f}, {0.45f, 5.2f, 0.45f}, white);
  p.Box({0, 5.5f, 0}, {14.f, 0.7f, 9.f}, white);
  p.Box({0, 5.5f, 4.52f}, {14.f, 0.5f, 0.06f}, red);
  p.Box({0, 5.5f, -4.52f}, {14.f, 0.5f, 0.06f}, red);
  for (float sx : {-2.8f, 2.8f}) {
    p.Solid({sx, 0.2f, 0}, {1.2f, 0.3f, 4.f}, concrete);
    p.Solid({sx, 1.1f, 0}, {0.7f, 1.6f, 1.0f}, white);
    p.Box({sx, 1.5f, 0.52f}, {0.5f, 0.4f, 0.05f}, green);
  }
  // The kiosk behind and the tall price sign by the road.
  p.Solid({0, 1.8f, -12.f}, {9.f, 3.6f, 5.f}, white);
  p.Box({0, 3.7f, -12.f}, {9.4f, 0.3f, 5.4f}, green);
  p.Box({-2.f, 1.3f, -9.45f}, {1.4f, 2.3f, 0.1f}, {0.2f, 0.3f, 0.35f, 1});
  p.Solid({10.5f, 4.f, 8.f}, {0.4f, 8.f, 0.4f}, white);
  p.Box({10.5f, 7.6f, 8.f}, {2.4f, 2.0f, 0.3f}, red);
  p.Box({10.5f, 7.6f, 8.16f}, {2.0f, 0.5f, 0.05f}, white);
  w.Occupy(s.at, 14.f);
  w.mutableStats().props++;
}

// Decks, kerbs, railings and piers of every bridge.
void Bridges(WorldBuilder& w) {
  WorldMap& map = *w.map();
  const vec4 concrete(0.66f, 0.65f, 0.62f, 1), rail(0.85f, 0.84f, 0.8f, 1);
  for (const BridgeSpan& span : map.terrain.bridges()) {
    const Road& road = map.roads.roads()[span.road];
    const float from = std::max(0.f, span.from - 6.f), to = std::min(road.length(), span.to + 6.f);
    const float step = 2.f, half = road.width * 0.5f;
    for (float s = from; s < to; s += step) {
      vec3 dir;
      const vec3 a = road.PointAt(s, &dir), b = road.PointAt(std::min(to, s + step));
      const vec3 mid = (a + b) * 0.5f;
      const float len = glm::length(b - a) + 0.05f;
      const float yaw = glm::degrees(std::atan2(dir.x, dir.z));
      const float pitch =
          -glm::degrees(std::atan2(b.y - a.y, std::max(0.01f, glm::length(vec2(b.x - a.x, b.z - a.z)))));
      eng::mat4 frame = glm::translate(eng::mat4(1.f), mid) * glm::mat4_cast(eng::EulerToQuat({pitch, yaw, 0}));
      auto box = [&](vec3 c, vec3 size, vec4 color) {
        w.batch().Add(kConcreteMaterial, *WorldShapes::Get().box,
                      glm::scale(frame * glm::translate(eng::mat4(1.f), c), size), color);
      };
      box({0, -0.55f, 0}, {road.width + 1.6f, 1.0f, len}, concrete);
      for (float side : {-1.f, 1.f}) {
        // Kerbs keep a wheel on the deck; railings above them.
        const vec3 kc(side * (half + 0.3f), 0.2f, 0);
        box(kc, {0.6f, 0.45f, len}, concrete * 1.05f);
        w.Collider(vec3(frame * eng::vec4(kc, 1.f)), {0.6f, 0.45f, len}, yaw);
        box({side * (half + 0.45f), 0.95f, 0}, {0.12f, 0.1f, len}, rail);
        box({side * (half + 0.45f), 0.7f, 0}, {0.14f, 0.6f, 0.14f}, rail);
      }
    }
    // Piers down to the river bed.
    for (float s = span.from + 4.f; s < span.to - 2.f; s += 9.f) {
      const vec3 at = road.PointAt(s);
      const float bed = map.terrain.HeightAt(at.x, at.z) - 0.5f, top = at.y - 1.f;
      if (top - bed < 0.5f) continue;
      w.batch().Add(
          kConcreteMaterial, *WorldShapes::Get().cylinder,
          glm::scale(glm::translate(eng::mat4(1.f), vec3(at.x, (top + bed) * 0.5f, at.z)), vec3(1.4f, top - bed, 1.4f)),
          concrete * 0.9f);
    }
    w.mutableStats().props++;
  }
}

// A post-and-rail fence along a line (posts every `gap` metres).
void Fence(WorldBuilder& w, vec2 a, vec2 b, float gap, bool solid) {
  const float len = glm::length(b - a);
  if (len < 0.5f) return;
  const vec2 dir = (b - a) / len;
  const float yaw = glm::degrees(std::atan2(dir.x, dir.y));
  const int posts = std::max(1, static_cast<int>(len / gap));
  for (int i = 0; i <= posts; ++i) {
    const vec2 p = a + dir * (len * i / posts);
    const float g = w.Ground(p.x, p.y);
    w.batch().Add(kPropMaterial, *WorldShapes::Get().post,
                  glm::scale(glm::translate(eng::mat4(1.f), vec3(p.x, g + 0.55f, p.y)), vec3(0.14f, 1.3f, 0.14f)),
                  kWood);
    if (i == posts) continue;
    const vec2 q = a + dir * (len * (i + 1) / posts), m = (p + q) * 0.5f;
    const float gq = w.Ground(q.x, q.y), seg = glm::length(q - p);
    const float pitch = -glm::degrees(std::atan2(gq - g, seg));
    for (float h : {0.55f, 1.0f}) {
      eng::mat4 r = glm::translate(eng::mat4(1.f), vec3(m.x, (g + gq) * 0.5f + h, m.y)) *
                    glm::mat4_cast(eng::EulerToQuat({pitch, yaw, 0}));
      w.batch().Add(kPropMaterial, *WorldShapes::Get().box, glm::scale(r, vec3(0.06f, 0.1f, seg + 0.1f)), kWood * 0.9f);
    }
  }
  if (solid)
    w.Collider(vec3((a.x + b.x) * 0.5f, w.Ground((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f) + 0.8f, (a.y + b.y) * 0.5f),
               {0.3f, 2.4f, len}, yaw);
}

// The world's edge: a fence all round at the foot of the hills, with gaps
// nowhere, so no tractor ever leaves the map.
void Boundary(WorldBuilder& w, float f) {
  const vec2 corners[] = {{-f, -f}, {f, -f}, {f, f}, {-f, f}};
  for (int i = 0; i < 4; ++i) {
    const vec2 a = corners[i], b = corners[(i + 1) % 4];
    const int pieces = 16;
    for (int k = 0; k < pieces; ++k)
      Fence(w, glm::mix(a, b, k / float(pieces)), glm::mix(a, b, (k + 1) / float(pieces)), 4.f, true);
  }
}

}  // namespace

void WorldBuilder::Settlements() {
  const double start = eng::Clock::NowMs();
  const WorldLayout& l = map_->layout;
  Bridges(*this);
  for (const FuelStationSpec& s : l.fuelStations) FuelStation(*this, s);
  for (const FarmSpec& f : l.farms) Farm(*this, f);
  for (const VillageSpec& v : l.villages) Village(*this, v);
  for (const FieldSpec& f : l.fields) {
    if (!f.fence) continue;
    const float a = glm::radians(f.heading);
    const vec2 along(std::sin(a), std::cos(a)), across(along.y, -along.x);
    const vec2 hx = across * (f.size.x * 0.5f + 1.5f), hz = along * (f.size.y * 0.5f + 1.5f);
    const vec2 c[] = {f.at - hx - hz, f.at + hx - hz, f.at + hx + hz, f.at - hx + hz};
    for (int i = 0; i < 4; ++i) Fence(*this, c[i], c[(i + 1) % 4], 3.f, false);
  }
  Boundary(*this, l.fence);
  stats_.settlementsMs += eng::Clock::NowMs() - start;
}

}  // namespace game
