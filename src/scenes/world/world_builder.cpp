/*
 * Turns a world layout into scene objects: a heightfield with coloured tiles, road ribbons, water
 * surfaces with triggers, crop fields and batched props. Shape has to run first, because it
 * creates the materials, the map and the parent objects that the other steps use. Those steps read
 * heights, roads and water from the map, add their geometry and count it in the shared statistics.
 * Finish comes last: it turns the shapes gathered in the batch, such as the field bunds, into
 * renderers and logs the totals.
 */
#include "scenes/world/world_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/clock.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/world/static_batch.h"
#include "scenes/world/world_detail.h"
#include "scenes/world/world_plants.h"
#include "world/world_map.h"

namespace game {

using eng::vec2;
using eng::vec3;
using eng::vec4;

namespace {

constexpr int kTileCells = 40;       // terrain cells per tile side
constexpr float kChunk = 160.f;      // metres per static batch chunk
constexpr float kRoadSkirt = 0.9f;   // metres the road's shoulder reaches beyond its edge
constexpr float kRoadLift = 0.0f;    // the ribbon sits on the road line
constexpr float kFieldLift = 0.06f;  // fields float this far above the ground

// Eases from 0 at e0 to 1 at e1 with flat ends; Smooth(3, 8, 5.5) gives t = 0.5 and returns 0.5.
// The two edges must differ, as their difference is the divisor.
float Smooth(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
  return t * t * (3 - 2 * t);
}

// For a level forward of +z this gives +x, and the length is kept, so a unit direction yields a
// unit offset.
vec3 Right(vec3 forward) { return {forward.z, 0, -forward.x}; }

// Takes the heading at a point from its two neighbours, so bends are averaged; the end points use
// their single neighbour. Height is ignored, and coinciding points fall back to +z instead of
// dividing by zero. The line must not be empty.
vec3 Direction(const std::vector<vec3>& line, size_t i) {
  const vec3 a = line[i == 0 ? 0 : i - 1], b = line[std::min(line.size() - 1, i + 1)];
  vec3 d(b.x - a.x, 0, b.z - a.z);
  return glm::length(d) > 1e-5f ? glm::normalize(d) : vec3(0, 0, 1);
}

// A local (across, along) point of a field in world x, z.
vec2 FieldPoint(const FieldSpec& f, float u, float v) {
  // Heading 0 puts along on +z and across on +x; heading 90 turns along to +x and across to -z.
  const float a = glm::radians(f.heading);
  const vec2 along(std::sin(a), std::cos(a)), across(along.y, -along.x);
  return f.at + across * u + along * v;
}

// Undoes FieldPoint by projecting the offset from the centre onto the same two axes. The margin
// widens the rectangle on every side, so a size of 40 with margin 3 accepts offsets below 23.
bool InField(const FieldSpec& f, vec2 p, float margin) {
  const float a = glm::radians(f.heading);
  const vec2 along(std::sin(a), std::cos(a)), across(along.y, -along.x);
  const vec2 d = p - f.at;
  return std::abs(glm::dot(d, across)) < f.size.x * 0.5f + margin &&
         std::abs(glm::dot(d, along)) < f.size.y * 0.5f + margin;
}

// Bounds are computed here, so the mesh must already hold its final vertices. The pointers are
// moved into the renderer, but a caller's own copy of the mesh pointer stays valid.
eng::GameObject* Renderer(const std::string& name, eng::Transform* parent, std::shared_ptr<eng::Mesh> mesh,
                          std::shared_ptr<eng::Material> material, bool castShadows) {
  auto* go = eng::GameObject::Create(name, parent);
  auto* r = go->AddComponent<eng::MeshRenderer>();
  mesh->RecalculateBounds();
  mesh->MarkChanged();
  r->SetMesh(std::move(mesh));
  r->SetSharedMaterial(std::move(material));
  r->castShadows = castShadows;
  return go;
}

// Adds the time until it is destroyed to a figure.
struct StepTimer {
  // A reference to the caller's figure, which must outlive the timer. Time is added rather than
  // assigned, so running a step twice accumulates.
  double& into;
  double start = eng::Clock::NowMs();
  explicit StepTimer(double& out) : into(out) {}
  ~StepTimer() { into += eng::Clock::NowMs() - start; }
};

}  // namespace

WorldBuilder::WorldBuilder(WorldLayout layout)
    : layout_(std::move(layout)), batch_(std::make_unique<StaticBatch>(kChunk)) {}

// Defaulted here because StaticBatch and PlantSet are complete types in this file, which deleting
// them through a unique_ptr requires.
WorldBuilder::~WorldBuilder() = default;

// Null until Shape has made the Props object.
eng::Transform* WorldBuilder::propsRoot() const { return props_ ? props_->transform() : nullptr; }

// Needs the terrain that Shape builds; not to be confused with the overload without arguments,
// which creates the ground objects.
float WorldBuilder::Ground(float x, float z) const { return map_->terrain.HeightAt(x, z); }

void WorldBuilder::Shape() {
  StepTimer timer(stats_.shapeMs);
  materials_ = MakeWorldMaterials();
  // The plants take the foliage material, so the materials have to exist by now.
  plants_ = std::make_unique<PlantSet>(materials_.slots[kFoliageMaterial]);
  root_ = eng::GameObject::Create("World");
  map_ = root_->AddComponent<WorldMap>();
  detail_ = root_->AddComponent<WorldDetail>();
  map_->layout = layout_;
  // The layout is copied into the map first, as the build reads it from there. Later queries for
  // heights, roads, water and bridges depend on this call.
  map_->terrain.Build(map_->layout, map_->roads);
  props_ = eng::GameObject::Create("Props", root_->transform());
  colliders_ = eng::GameObject::Create("Colliders", root_->transform());
  // The spawn: on the road nearest the layout's point, along it the way
  // the layout's heading points.
  const vec3 asked(layout_.spawn.x, 0, layout_.spawn.y);
  if (RoadHit hit = map_->roads.Nearest(asked)) {
    const float a = glm::radians(layout_.spawnHeading);
    vec3 dir = hit.direction;
    // A road's direction follows its point order, which may oppose the wanted heading. With
    // heading 180 and a road running along +z the dot product is -1, so the direction is reversed.
    if (glm::dot(dir, vec3(std::sin(a), 0, std::cos(a))) < 0) dir = -dir;
    map_->spawnPosition = hit.point + vec3(0, 0.05f, 0);
    // Yaw is measured from +z towards +x, hence x before z in atan2: a direction of +x gives 90
    // degrees.
    map_->spawnRotation = eng::EulerToQuat({0, glm::degrees(std::atan2(dir.x, dir.z)), 0});
  } else {
    // Without a road to snap to, the spawn stays at the layout's point, just above the terrain,
    // with the heading as given.
    map_->spawnPosition = {asked.x, Ground(asked.x, asked.z) + 0.1f, asked.z};
    map_->spawnRotation = eng::EulerToQuat({0, layout_.spawnHeading, 0});
  }
}

void WorldBuilder::Ground() {
  StepTimer timer(stats_.groundMs);
  const WorldTerrain& t = map_->terrain;
  const int n = t.resolution();
  const float cell = t.cell(), o = t.origin();
  auto* ground = eng::GameObject::Create("Terrain", root_->transform());
  ground->SetTag("Terrain");
  auto data = std::make_shared<eng::HeightfieldData>();
  data->resolutionX = data->resolutionZ = n;
  // n samples enclose n - 1 cells, so the side is one cell shorter than n times the cell size.
  data->sizeX = data->sizeZ = (n - 1) * cell;
  data->heights = t.heights();
  // The object sits at the grid's low corner, so the tile vertices below are relative to that
  // corner, not to the world's origin.
  ground->transform()->SetPosition({o, 0, o});
  ground->AddComponent<eng::TerrainCollider>()->SetData(data);
  ++stats_.colliders;

  // Colour per sample (the texture only adds fine detail): meadow
  // patches, dust along the roads, mud on the banks, tilled soil under the
  // fields, darker scrub on the outer hills.
  const vec3 lush(0.34f, 0.52f, 0.19f), dry(0.56f, 0.55f, 0.29f), dust(0.60f, 0.50f, 0.36f), mud(0.40f, 0.35f, 0.25f),
      soil(0.47f, 0.37f, 0.26f), scrub(0.28f, 0.40f, 0.21f);
  std::vector<vec4> colors(static_cast<size_t>(n) * n);
  const float half = layout_.river.width * 0.5f;
  for (int zi = 0; zi < n; ++zi)
    for (int xi = 0; xi < n; ++xi) {
      const float x = o + xi * cell, z = o + zi * cell;
      const float patch =
          0.5f + 0.3f * std::sin(x * 0.021f + std::sin(z * 0.017f) * 2.f) + 0.2f * std::sin(z * 0.043f - x * 0.011f);
      // The tints are layered in order, each over the last: meadow, road dust, river mud, field
      // soil, then scrub.
      vec3 c = glm::mix(lush, dry, std::clamp(patch, 0.f, 1.f) * 0.7f);
      const vec3 p(x, 0, z);
      if (RoadHit hit = map_->roads.Nearest(p, 12.f))
        c = glm::mix(dust, c, Smooth(hit.width * 0.5f, hit.width * 0.5f + 5.f, hit.distance));
      if (!t.river().empty())
        if (RoadHit hit = t.river().Nearest(p, half + layout_.river.bank + 4.f))
          c = glm::mix(mud, c, Smooth(half, half + layout_.river.bank + 4.f, hit.distance));
      for (const FieldSpec& f : layout_.fields)
        if (InField(f, {x, z}, 3.f)) c = soil;
      // The larger coordinate measures distance in squares around the origin, matching a square
      // fence. Scrub starts at the fence and has taken over fully 80 metres beyond it.
      const float r = std::max(std::abs(x), std::abs(z));
      c = glm::mix(c, scrub, Smooth(layout_.fence, layout_.fence + 80.f, r));
      colors[static_cast<size_t>(zi) * n + xi] = vec4(c, 1.f);
    }
  auto* tiles = eng::GameObject::Create("Tiles", ground->transform());
  // Tiles split the cells, and the last one in a row may be smaller: 101 samples make 100 cells,
  // hence tiles of 40, 40 and 20.
  for (int tz = 0; tz * kTileCells < n - 1; ++tz)
    for (int tx = 0; tx * kTileCells < n - 1; ++tx) {
      const int x0 = tx * kTileCells, z0 = tz * kTileCells;
      // The vertex loops run up to and including these counts, so neighbouring tiles repeat their
      // border samples and leave no gap.
      const int cols = std::min(kTileCells, n - 1 - x0), rows = std::min(kTileCells, n - 1 - z0);
      eng::MeshBuilder b;
      for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c) {
          const int xi = x0 + c, zi = z0 + r;
          // Heights come from the whole grid rather than the tile, so two tiles compute the same
          // normal on their common border and no lighting seam shows. The clamp keeps lookups
          // inside the grid at the map's edge.
          auto h = [&](int i, int j) { return t.Sample(std::clamp(i, 0, n - 1), std::clamp(j, 0, n - 1)); };
          const vec3 nrm = glm::normalize(vec3(h(xi - 1, zi) - h(xi + 1, zi), 2 * cell, h(xi, zi - 1) - h(xi, zi + 1)));
          const vec3 pos(xi * cell, t.Sample(xi, zi), zi * cell);
          // The texture is mapped by world position, repeating every 7 metres, so it runs on
          // unbroken from tile to tile.
          b.Vertex(pos, nrm, vec2(o + pos.x, o + pos.z) / 7.f);
          // Pushed right after its vertex, to keep colours and vertices paired by index.
          b.mesh->colors.push_back(colors[static_cast<size_t>(zi) * n + xi]);
        }
      b.Grid(0, cols, rows);
      auto mesh = b.Done("Terrain tile");
      stats_.groundTriangles += mesh->triangleCount();
      auto* tile = Renderer("Tile " + std::to_string(tx) + "," + std::to_string(tz), tiles->transform(), mesh,
                            materials_.terrain, false);
      tile->SetTag("Terrain");
      detail_->AddShadowReceiver(tile->GetComponent<eng::MeshRenderer>());
    }
}

void WorldBuilder::Roads() {
  StepTimer timer(stats_.roadsMs);
  auto* parent = eng::GameObject::Create("Roads", root_->transform());
  for (const Road& road : map_->roads.roads()) {
    const auto& line = road.line;
    // A single point has no segment to build a ribbon from.
    if (line.size() < 2) continue;
    eng::MeshBuilder b;
    auto collision = std::make_shared<eng::CollisionMesh>();
    const float halfW = road.width * 0.5f;
    // Dirt tracks sit a hair under paved roads where they meet.
    const float lift = kRoadLift - (road.kind == RoadKind::Dirt ? 0.03f : 0.f);
    for (size_t i = 0; i < line.size(); ++i) {
      const vec3 c = line[i] + vec3(0, lift, 0), right = Right(Direction(line, i));
      // Dividing by the width gives one texture repeat per road width: 12 metres along a road 6
      // wide is v = 2.
      const float v = road.distances[i] / road.width;
      const vec3 up(0, 1, 0);
      // Four vertices cross the road at each point: shoulder, edge, edge, shoulder. The outer ones
      // drop 0.35 so the shoulder slopes down towards the ground, and their normals lean outwards
      // to shade it as a slope.
      b.Vertex(c - right * (halfW + kRoadSkirt) - vec3(0, 0.35f, 0), glm::normalize(up - right * 0.4f), {0.f, v});
      b.Vertex(c - right * halfW, up, {0.02f, v});
      b.Vertex(c + right * halfW, up, {0.98f, v});
      b.Vertex(c + right * (halfW + kRoadSkirt) - vec3(0, 0.35f, 0), glm::normalize(up + right * 0.4f), {1.f, v});
      // Collision uses its own simpler strip of two vertices per point, 0.3 wider than the road on
      // each side and slightly below the visible surface.
      collision->vertices.push_back(c - right * (halfW + 0.3f) - vec3(0, 0.04f, 0));
      collision->vertices.push_back(c + right * (halfW + 0.3f) - vec3(0, 0.04f, 0));
    }
    for (uint32_t i = 0; i + 1 < line.size(); ++i) {
      // With four vertices per point, segment 1 joins vertices 4 to 7 with 8 to 11; the collision
      // strip, with two per point, joins 2 and 3 with 4 and 5.
      const uint32_t a = i * 4, n = a + 4;
      b.Quad(a, a + 1, n + 1, n);
      b.Quad(a + 1, a + 2, n + 2, n + 1);
      b.Quad(a + 2, a + 3, n + 3, n + 2);
      const uint32_t ca = i * 2, cn = ca + 2;
      // Both triangles are wound so that their normals point up.
      collision->indices.insert(collision->indices.end(), {ca, cn, ca + 1, ca + 1, cn, cn + 1});
    }
    auto mesh = b.Done("Road");
    stats_.groundTriangles += mesh->triangleCount();
    auto* go = Renderer(road.name, parent->transform(), mesh,
                        road.kind == RoadKind::Paved ? materials_.asphalt : materials_.dirt, false);
    go->SetTag("Road");
    auto* col = go->AddComponent<eng::MeshCollider>();
    col->SetMesh(collision);
    eng::PhysicMaterial grip;
    grip.friction = road.kind == RoadKind::Paved ? 0.9f : 0.75f;
    col->SetMaterial(grip);
    ++stats_.colliders;
  }
}

void WorldBuilder::Water() {
  StepTimer timer(stats_.waterMs);
  auto* parent = eng::GameObject::Create("Water", root_->transform());
  parent->SetTag("Water");
  const WorldTerrain& t = map_->terrain;
  for (const WaterBody& w : t.water()) {
    eng::MeshBuilder b;
    if (!w.pond) {
      // The surface reaches over part of the bank on both sides: a width of 10 and a bank of 5
      // give 5 + 3 = 8 from the middle.
      const float half = w.width * 0.5f + layout_.river.bank * 0.6f;
      for (size_t i = 0; i < w.line.size(); ++i) {
        const vec3 right = Right(Direction(w.line, i));
        // Five vertices across, at -half, -half/2, 0, half/2 and half, which is why the quads
        // below step by 5 per line point.
        for (int k = -2; k <= 2; ++k)
          b.Vertex(w.line[i] + right * (half * k / 2.f), {0, 1, 0}, vec2(w.line[i].x, w.line[i].z) * 0.1f);
      }
      for (uint32_t i = 0; i + 1 < w.line.size(); ++i)
        for (uint32_t k = 0; k < 4; ++k) b.Quad(i * 5 + k, i * 5 + k + 1, (i + 1) * 5 + k + 1, (i + 1) * 5 + k);
      // Triggers along the channel tell a tractor or a cargo it is in the water.
      for (size_t i = 0; i + 6 < w.line.size(); i += 6) {
        // A trigger box covers six segments of the line, and the next one starts at the point
        // where it ends.
        const vec3 a = w.line[i], c = w.line[i + 6], mid = (a + c) * 0.5f;
        const vec3 d = c - a;
        const float len = glm::length(vec2(d.x, d.z));
        auto* trig = eng::GameObject::Create("River", parent->transform());
        trig->SetTag("Water");
        // Centred 1.2 under the surface, a box 3 high reaches from 2.7 below the water to 0.3
        // above it.
        trig->transform()->SetPosition(mid - vec3(0, 1.2f, 0));
        trig->transform()->SetEulerAngles({0, glm::degrees(std::atan2(d.x, d.z)), 0});
        auto* box = trig->AddComponent<eng::BoxCollider>();
        // The extra metre of length makes consecutive boxes overlap, so the joint between them
        // leaves no gap along the channel.
        box->SetSize({w.width, 3.f, len + 1.f});
        box->SetTrigger(true);
        ++stats_.colliders;
      }
    } else {
      // A pond's line holds its centre as the first point.
      const vec3 c = w.line[0];
      const float r = w.width * 0.5f + 5.f;
      const uint32_t centre = b.Vertex(c, {0, 1, 0}, vec2(c.x, c.z) * 0.1f);
      const int seg = 28;
      // The rim has seg + 1 points, the last lying on the first, so the triangle fan below closes
      // without wrapping its index.
      for (int i = 0; i <= seg; ++i) {
        const float a = 6.2831853f * i / seg;
        const vec3 p = c + vec3(std::cos(a) * r, 0, std::sin(a) * r);
        b.Vertex(p, {0, 1, 0}, vec2(p.x, p.z) * 0.1f);
      }
      for (int i = 0; i < seg; ++i) b.Tri(centre, centre + 1 + i, centre + 2 + i);
      auto* trig = eng::GameObject::Create("Pond", parent->transform());
      trig->SetTag("Water");
      trig->transform()->SetPosition(c - vec3(0, 1.2f, 0));
      auto* box = trig->AddComponent<eng::BoxCollider>();
      box->SetSize({w.width * 0.8f, 3.f, w.width * 0.8f});
      box->SetTrigger(true);
      ++stats_.colliders;
    }
    auto mesh = b.Done(w.pond ? "Pond" : "River");
    auto* go = Renderer(w.pond ? "Pond surface" : "River surface", parent->transform(), mesh, materials_.water, false);
    go->SetTag("Water");
    go->GetComponent<eng::MeshRenderer>()->receiveShadows = true;
  }
}

void WorldBuilder::Fields() {
  StepTimer timer(stats_.fieldsMs);
  std::vector<std::shared_ptr<eng::Mesh>> meshes(materials_.crops.size());
  const auto& shapes = WorldShapes::Get();
  for (const FieldSpec& f : layout_.fields) {
    // Fields with the same crop share one mesh and later one renderer. The crop's value is the
    // index, so it must lie within the crop materials.
    auto& mesh = meshes[static_cast<int>(f.crop)];
    if (!mesh) mesh = std::make_shared<eng::Mesh>();
    // Cells are at most 4 metres long, so the surface follows the ground: a side of 50 gives 13
    // cells.
    const int nx = std::max(1, static_cast<int>(std::ceil(f.size.x / 4.f)));
    const int nz = std::max(1, static_cast<int>(std::ceil(f.size.y / 4.f)));
    eng::MeshBuilder b;
    b.mesh = mesh;
    // The builder appends to a mesh that may already hold other fields, so the grid's indices
    // start at this field's first vertex.
    const uint32_t first = static_cast<uint32_t>(mesh->vertices.size());
    for (int j = 0; j <= nz; ++j)
      for (int i = 0; i <= nx; ++i) {
        const float u = -f.size.x * 0.5f + f.size.x * i / nx, v = -f.size.y * 0.5f + f.size.y * j / nz;
        const vec2 p = FieldPoint(f, u, v);
        const float e = 1.f;
        const vec3 nrm = glm::normalize(
            vec3(Ground(p.x - e, p.y) - Ground(p.x + e, p.y), 2 * e, Ground(p.x, p.y - e) - Ground(p.x, p.y + e)));
        // The lift keeps the field from coinciding with the terrain below. With 8 crop rows in one
        // texture repeat, 7.2 metres across puts the rows 0.9 apart.
        b.Vertex({p.x, Ground(p.x, p.y) + kFieldLift, p.y}, nrm, {u / 7.2f, v / 8.f});
      }
    b.Grid(first, nx, nz);
    if (!map_->roads.empty())
      for (vec2 corner : {FieldPoint(f, -f.size.x / 2, -f.size.y / 2), FieldPoint(f, f.size.x / 2, f.size.y / 2)})
        if (map_->roads.OnRoad({corner.x, 0, corner.y}))
          eng::Log::Error("world: a field at " + std::to_string(int(f.at.x)) + ", " + std::to_string(int(f.at.y)) +
                          " reaches onto a road");
    // Earth bunds round the field.
    const vec4 bund(0.50f, 0.42f, 0.30f, 1);
    // Kept in degrees, as EulerToQuat expects, unlike FieldPoint, which converts to radians
    // itself.
    const float a = f.heading;
    for (int side = 0; side < 4; ++side) {
      // Sides 0 and 1 lie left and right and run along the field; 2 and 3 close its ends, turned
      // by 90 degrees.
      const bool alongSide = side < 2;
      const float s = side % 2 ? 1.f : -1.f;
      const vec2 mid = alongSide ? FieldPoint(f, s * f.size.x * 0.5f, 0) : FieldPoint(f, 0, s * f.size.y * 0.5f);
      const float len = alongSide ? f.size.y : f.size.x;
      eng::mat4 m = glm::translate(eng::mat4(1.f), vec3(mid.x, Ground(mid.x, mid.y) + 0.05f, mid.y));
      m = m * glm::mat4_cast(eng::EulerToQuat({0, a + (alongSide ? 0.f : 90.f), 0}));
      // The unit box is scaled before it is turned and moved. The added 0.7 equals the bund's
      // width, so each end extends by half a width and the corners are filled.
      m = glm::scale(m, vec3(0.7f, 0.3f, len + 0.7f));
      batch_->Add(kPropMaterial, *shapes.box, m, bund);
    }
    Occupy(f.at, 0);  // fields are kept clear by their own test (InField)
  }
  auto* parent = eng::GameObject::Create("Fields", root_->transform());
  // The index selects both mesh and material; crops that no field grows have no mesh and are
  // skipped.
  for (size_t k = 0; k < meshes.size(); ++k)
    if (meshes[k]) {
      stats_.groundTriangles += meshes[k]->triangleCount();
      auto* field = Renderer("Field " + std::to_string(k), parent->transform(), meshes[k], materials_.crops[k], false);
      field->SetTag("Terrain");
      detail_->AddShadowReceiver(field->GetComponent<eng::MeshRenderer>());
    }
}

// Tells whether a circle is free of roads, water, fields, bridges and earlier footprints, and
// inside the fence. It reserves nothing, so a spot stays free until a footprint is added to the
// used list.
bool WorldBuilder::Clear(vec2 at, float radius, float roadMargin) const {
  if (map_->roads.OnRoad({at.x, 0, at.y}, radius + roadMargin)) return false;
  if (map_->terrain.InWater(at, radius + 3.f)) return false;
  // With a fence at 500 and a radius of 2, neither coordinate may go beyond 495 in size.
  if (std::max(std::abs(at.x), std::abs(at.y)) > layout_.fence - radius - 3.f) return false;
  for (const FieldSpec& f : layout_.fields)
    if (InField(f, at, radius + 1.f)) return false;
  for (const Footprint& u : used_)
    if (glm::length(at - u.at) < radius + u.radius) return false;
  for (const BridgeSpan& span : map_->terrain.bridges()) {
    const Road& r = map_->roads.roads()[span.road];
    // The span is guarded by a circle round its midpoint: from 10 to 30 along the road, the centre
    // is at 20 and the reach 10 + 8 plus the radius asked for.
    if (glm::length(at - vec2(r.PointAt((span.from + span.to) * 0.5f).x, r.PointAt((span.from + span.to) * 0.5f).z)) <
        (span.to - span.from) * 0.5f + radius + 8.f)
      return false;
  }
  return true;
}

// Adds an invisible box apart from the batched meshes, which carry no colliders themselves. The
// size is the full extent and the yaw, in degrees, turns the box about its centre.
void WorldBuilder::Collider(vec3 centre, vec3 size, float yaw, const char* tag) {
  auto* go = eng::GameObject::Create("Collider", colliders_->transform());
  go->SetTag(tag);
  go->transform()->SetPosition(centre);
  go->transform()->SetEulerAngles({0, yaw, 0});
  go->AddComponent<eng::BoxCollider>()->SetSize(size);
  ++stats_.colliders;
}

void WorldBuilder::Finish() {
  StepTimer timer(stats_.finishMs);
  // Read before the batch is finished, because finishing empties it and the count would be 0.
  stats_.batchTriangles = batch_->triangleCount();
  // The slots are passed in the order of the material indices used when adding shapes, so the two
  // must stay in step.
  batch_->Finish(props_->transform(), materials_.slots, "Props");
  detail_->Refresh(map_->spawnPosition);
  eng::Log::Info("world: " + layout_.name + " built: " + std::to_string(stats_.props) + " props, " +
                 std::to_string(stats_.plants) + " plants, " + std::to_string(stats_.colliders) + " colliders, " +
                 std::to_string(stats_.batchTriangles / 1000) + "k batched and " +
                 std::to_string(stats_.groundTriangles / 1000) + "k ground triangles");
  char steps[256];
  std::snprintf(steps, sizeof steps,
                "world: build steps (ms): shape %.0f, ground %.0f, roads %.0f, water %.0f, fields %.0f, settlements "
                "%.0f, plants %.0f, finish %.0f",
                stats_.shapeMs, stats_.groundMs, stats_.roadsMs, stats_.waterMs, stats_.fieldsMs, stats_.settlementsMs,
                stats_.plantsMs, stats_.finishMs);
  eng::Log::Info(steps);
}

}  // namespace game
