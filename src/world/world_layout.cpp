/*
 * Turns a world file's JSON into a layout that starts from defaults and is overwritten field by
 * field. Problems are gathered as text instead of stopping the read, so one run can report many
 * and still return a layout. The map size is settled first because the grid and fence limits
 * depend on it. Loading adds the file access around the parsing and logs what was gathered.
 */
#include "world/world_layout.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "world/json_read.h"

namespace game {

namespace {

using nlohmann::json;

std::string At(const std::string& list, size_t i) { return list + "[" + std::to_string(i) + "]"; }

// Hands `read` an entry and its path, such as "roads[3]", for error messages. An entry is kept
// even when its fields are bad, so positions in the result match those in the JSON.
template <class T, class Fn>
std::vector<T> ReadList(jsonread::Reader& r, const json& root, const char* field, Fn read) {
  std::vector<T> out;
  const json& list = r.Array(root, field, "");
  for (size_t i = 0; i < list.size(); ++i) out.push_back(read(list[i], At(field, i)));
  return out;
}

// The match is case-sensitive, and an unknown crop is reported and becomes wheat. A new crop needs
// a row in the table and a mention in the error text.
CropKind ReadCrop(jsonread::Reader& r, const json& obj, const std::string& path) {
  const std::string crop = r.Text(obj, "crop", path, "wheat");
  static const std::pair<const char*, CropKind> kinds[] = {{"wheat", CropKind::Wheat},
                                                           {"mustard", CropKind::Mustard},
                                                           {"ploughed", CropKind::Ploughed},
                                                           {"sugarcane", CropKind::Sugarcane},
                                                           {"green", CropKind::Green}};
  for (auto [name, kind] : kinds)
    if (crop == name) return kind;
  r.Error(path + ".crop", "unknown crop \"" + crop + "\" (wheat, mustard, ploughed, sugarcane, green)");
  return CropKind::Wheat;
}

}  // namespace

// When the text does not parse, the plain defaults come back, without roads; `errors` tells the
// two cases apart.
WorldLayout ParseWorldLayout(const std::string& text, const std::string& name, std::vector<std::string>& errors) {
  WorldLayout w;
  json root;
  if (!jsonread::ParseText(text, name, root, errors)) return w;
  jsonread::Reader r(errors);
  w.name = r.Text(root, "name", "", w.name);
  w.size = r.Number(root, "size", "", w.size);
  w.cell = r.Number(root, "cell", "", w.cell);
  w.fence = r.Number(root, "fence", "", w.fence);
  // Seeds pass through int, so -1 becomes 4294967295.
  w.seed = static_cast<uint32_t>(r.Integer(root, "seed", "", static_cast<int>(w.seed)));
  // Must run before the cell and fence checks, which use w.size.
  if (w.size < 100 || w.size > 8000) {
    r.Error("size", "must be 100..8000 metres");
    w.size = 1600;
  }
  // The default 4 m cell serves maps up to 4096 m. On an 8000 m map it would give 2000 cells a
  // side, so it is reported and becomes 20 m, giving 400.
  if (w.cell < 1 || w.cell > 32 || w.size / w.cell > 1024) {
    r.Error("cell", "must be 1..32 metres and give at most 1024 cells per side");
    w.cell = std::max(4.f, w.size / 400);
  }
  // A 1000 m map that sets no fence still has the default 640, beyond its edge at 500. That is
  // reported and the fence becomes 400.
  if (w.fence <= 0 || w.fence >= w.size * 0.5f) {
    r.Error("fence", "must lie inside the map");
    w.fence = w.size * 0.4f;
  }

  // root is not const, so indexing a missing key would insert a null; contains() is asked first.
  if (root.contains("height")) {
    const json& h = root["height"];
    w.height.base = r.Number(h, "base", "height", w.height.base);
    w.height.inner = r.Number(h, "inner", "height", w.height.inner);
    w.height.rimHeight = r.Number(h, "rimHeight", "height", w.height.rimHeight);
    w.height.rimWidth = r.Number(h, "rimWidth", "height", w.height.rimWidth);
    // The path handed in is just "waves[0]", so the callback puts "height." in front.
    w.height.waves = ReadList<HillWave>(r, h, "waves", [&](const json& o, const std::string& p) {
      HillWave v;
      v.amplitude = r.Number(o, "amplitude", "height." + p, v.amplitude);
      // WorldTerrain::BaseHeight divides by the wavelength, so the floor keeps it off zero. Like
      // the clamps further down, it adjusts the value without an error line.
      v.wavelength = std::max(10.f, r.Number(o, "wavelength", "height." + p, v.wavelength));
      v.angle = r.Number(o, "angle", "height." + p, v.angle);
      v.phase = r.Number(o, "phase", "height." + p, v.phase);
      return v;
    });
  }

  w.roads = ReadList<RoadCourse>(r, root, "roads", [&](const json& o, const std::string& p) {
    RoadCourse s;
    // A road without a name takes its path, such as "roads[3]".
    s.name = r.Text(o, "name", p, p);
    const std::string kind = r.Text(o, "kind", p, "paved");
    if (kind == "dirt")
      s.kind = RoadKind::Dirt;
    else if (kind != "paved")
      r.Error(p + ".kind", "expected \"paved\" or \"dirt\"");
    // WorldTerrain::Carve looks for roads within 10 m plus its blending band, and 10 m is half of
    // this upper limit. Raising the limit means widening that search too.
    s.width = std::clamp(r.Number(o, "width", p, s.width), 2.f, 20.f);
    s.points = r.Points(o, "points", p);
    // The short road stays in the list, but MakeRoads skips it, so road indices in RoadNetwork can
    // differ from those in w.roads.
    if (s.points.size() < 2) r.Error(p + ".points", "a road needs at least two points");
    return s;
  });

  // The river is optional: with fewer than two points MakeRiver builds none.
  if (root.contains("river")) {
    const json& o = root["river"];
    w.river.width = r.Number(o, "width", "river", w.river.width);
    w.river.depth = r.Number(o, "depth", "river", w.river.depth);
    w.river.bank = r.Number(o, "bank", "river", w.river.bank);
    w.river.points = r.Points(o, "points", "river");
  }
  w.ponds = ReadList<PondSpec>(r, root, "ponds", [&](const json& o, const std::string& p) {
    PondSpec s;
    s.at = r.Point(o, "at", p, s.at);
    s.radius = r.Number(o, "radius", p, s.radius);
    s.depth = r.Number(o, "depth", p, s.depth);
    return s;
  });
  w.villages = ReadList<VillageSpec>(r, root, "villages", [&](const json& o, const std::string& p) {
    VillageSpec s;
    s.name = r.Text(o, "name", p, p);
    s.at = r.Point(o, "at", p, s.at);
    s.radius = r.Number(o, "radius", p, s.radius);
    s.houses = std::clamp(r.Integer(o, "houses", p, s.houses), 0, 200);
    s.temple = r.Flag(o, "temple", p, s.temple);
    s.waterTower = r.Flag(o, "waterTower", p, s.waterTower);
    s.seed = static_cast<uint32_t>(r.Integer(o, "seed", p, static_cast<int>(s.seed)));
    return s;
  });
  w.farms = ReadList<FarmSpec>(r, root, "farms", [&](const json& o, const std::string& p) {
    FarmSpec s;
    s.name = r.Text(o, "name", p, p);
    s.at = r.Point(o, "at", p, s.at);
    s.heading = r.Number(o, "heading", p, s.heading);
    s.hayStacks = std::clamp(r.Integer(o, "hayStacks", p, s.hayStacks), 0, 40);
    s.shed = r.Flag(o, "shed", p, s.shed);
    return s;
  });
  w.fuelStations = ReadList<FuelStationSpec>(r, root, "fuelStations", [&](const json& o, const std::string& p) {
    FuelStationSpec s;
    s.at = r.Point(o, "at", p, s.at);
    s.heading = r.Number(o, "heading", p, s.heading);
    return s;
  });
  w.fields = ReadList<FieldSpec>(r, root, "fields", [&](const json& o, const std::string& p) {
    FieldSpec s;
    s.at = r.Point(o, "at", p, s.at);
    // Read as a point, though it is an extent: first metres across the rows, then along them.
    s.size = r.Point(o, "size", p, s.size);
    s.heading = r.Number(o, "heading", p, s.heading);
    s.crop = ReadCrop(r, o, p);
    s.fence = r.Flag(o, "fence", p, s.fence);
    return s;
  });
  w.orchards = ReadList<OrchardSpec>(r, root, "orchards", [&](const json& o, const std::string& p) {
    OrchardSpec s;
    s.plant = r.Text(o, "plant", p, s.plant);
    s.at = r.Point(o, "at", p, s.at);
    // Caps how many trees one entry can ask for; scatter entries below allow 5000.
    s.count = std::clamp(r.Integer(o, "count", p, s.count), 0, 2500);
    s.spacing = std::max(1.f, r.Number(o, "spacing", p, s.spacing));
    return s;
  });
  w.scatter = ReadList<ScatterSpec>(r, root, "scatter", [&](const json& o, const std::string& p) {
    ScatterSpec s;
    s.plant = r.Text(o, "plant", p, s.plant);
    s.at = r.Point(o, "at", p, s.at);
    s.radius = r.Number(o, "radius", p, s.radius);
    s.count = std::clamp(r.Integer(o, "count", p, s.count), 0, 5000);
    s.seed = static_cast<uint32_t>(r.Integer(o, "seed", p, static_cast<int>(s.seed)));
    return s;
  });
  w.roadside = ReadList<RoadsideSpec>(r, root, "roadside", [&](const json& o, const std::string& p) {
    RoadsideSpec s;
    // The name is not checked against w.roads here.
    s.road = r.Text(o, "road", p, s.road);
    s.plant = r.Text(o, "plant", p, s.plant);
    s.spacing = std::max(3.f, r.Number(o, "spacing", p, s.spacing));
    s.offset = r.Number(o, "offset", p, s.offset);
    return s;
  });
  // Without this block the spawn is the map's centre, facing north.
  if (root.contains("spawn")) {
    w.spawn = r.Point(root["spawn"], "at", "spawn", w.spawn);
    w.spawnHeading = r.Number(root["spawn"], "heading", "spawn", w.spawnHeading);
  }
  return w;
}

// An unreadable file is logged and yields the default layout, so the caller cannot tell a failure
// from the return value.
WorldLayout LoadWorldLayout(const std::string& file) {
  const std::string path = eng::Paths::Join(eng::Paths::Join(eng::Paths::contentPath(), "worlds"), file);
  std::vector<std::string> errors;
  nlohmann::json ignored;
  WorldLayout layout;
  if (std::ifstream f(path, std::ios::binary); f) {
    std::stringstream ss;
    ss << f.rdbuf();
    layout = ParseWorldLayout(ss.str(), path, errors);
  } else {
    errors.push_back(path + ": cannot be read");
  }
  for (const auto& e : errors) eng::Log::Error("world: " + e);
  return layout;
}

}  // namespace game
