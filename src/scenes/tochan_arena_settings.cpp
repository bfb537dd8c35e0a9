/*
 * Turns the arena's JSON text into settings by starting from the defaults and overwriting only the
 * entries that pass their checks. Load reads the file and hands its text to Parse, which runs one
 * reader per key and then looks for unknown keys. Single numbers are judged one by one, while each
 * list is built in a local copy and replaces the default list only when every entry is good. No
 * problem stops the parse once the root is known to be an object.
 */
#include "scenes/tochan_arena_settings.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "tochan/tochan_options.h"

namespace game {

namespace {

using Json = nlohmann::json;

// Borrows the parsed root and the file name, so it must not outlive the Parse call that owns them.
struct Reader {
  const Json& root;
  const std::string& file;

  void Problem(const std::string& key, const std::string& what) const {
    eng::Log::Error("tochan: " + file + ": \"" + key + "\" " + what + "; the default stays");
  }
  // A missing key returns silently and a bad value is logged; both leave `out` as it came in, so
  // the caller must have put the default there.
  void Number(const char* key, float& out, float lo, float hi) const {
    auto it = root.find(key);
    if (it == root.end()) return;
    if (!it->is_number() || it->get<double>() < lo || it->get<double>() > hi) {
      Problem(key, "must be a number from " + Format(lo) + " to " + Format(hi));
      return;
    }
    out = it->get<float>();
  }
  void Integer(const char* key, int& out, int lo, int hi) const {
    auto it = root.find(key);
    if (it == root.end()) return;
    // The value is compared as 64 bits before it is narrowed: 4294967299 is refused here instead
    // of wrapping to 3. A number written as 3.0 is refused too, because JSON reads it as a float.
    if (!it->is_number_integer() || it->get<int64_t>() < lo || it->get<int64_t>() > hi) {
      Problem(key, "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
      return;
    }
    out = it->get<int>();
  }
  // Streams drop trailing zeros, so a limit of 50 logs as "50", where std::to_string would give
  // "50.000000".
  static std::string Format(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
  }
};

// [x, y] or [x, y, z] numbers; colours may leave out alpha.
bool Vector(const Json& j, int size, float* out, float lo, float hi) {
  // The length must match exactly. `out` is filled as the loop goes and may be half written on
  // failure, so callers pass a scratch value and drop it.
  if (!j.is_array() || static_cast<int>(j.size()) != size) return false;
  for (int i = 0; i < size; ++i) {
    if (!j[i].is_number()) return false;
    const float v = j[i].get<float>();
    if (!std::isfinite(v) || v < lo || v > hi) return false;
    out[i] = v;
  }
  return true;
}

// Channels may go up to 4, brighter than plain white. Alpha is always 1, and a fourth number in
// the file fails the size check.
bool Colour(const Json& j, eng::vec4& out) {
  float c[3];
  if (!Vector(j, 3, c, 0.f, 4.f)) return false;
  out = {c[0], c[1], c[2], 1.f};
  return true;
}

void Difficulties(const Reader& r, TochanArenaSettings& s) {
  auto it = r.root.find("difficulties");
  if (it == r.root.end()) return;
  std::vector<eng::vec2> levels;
  const size_t want = tochan_options::kDifficulties.size();
  bool ok = it->is_array() && it->size() == want;
  for (size_t i = 0; ok && i < it->size(); ++i) {
    float v[2];
    // The pair is ordered: [1.35, 1.65] passes, [1.65, 1.35] does not, and equal speeds are
    // allowed.
    ok = Vector((*it)[i], 2, v, 0.f, 50.f) && v[0] <= v[1];
    levels.push_back({v[0], v[1]});
  }
  if (!ok) return r.Problem("difficulties", "must be " + std::to_string(want) + " [lowest, highest] speed pairs");
  // The count equals the number of difficulty options, so a level's index stays valid in both
  // lists.
  s.difficulties = levels;
}

void TimesOfDay(const Reader& r, TochanArenaSettings& s) {
  auto it = r.root.find("timesOfDay");
  if (it == r.root.end()) return;
  std::vector<Weather> times;
  const size_t want = tochan_options::kTimesOfDay.size();
  bool ok = it->is_array() && it->size() == want;
  for (size_t i = 0; ok && i < it->size(); ++i) {
    const Json& t = (*it)[i];
    Weather w;
    // Each contains() has to come before its [] because looking up a missing key on a const Json
    // is undefined; the && chain keeps that order.
    ok = t.is_object() && t.contains("directionLightColor") &&
         Colour(t["directionLightColor"], w.directionLightColor) && t.contains("skyColor") &&
         Colour(t["skyColor"], w.skyColor) && t.contains("skyboxIntensity") && t["skyboxIntensity"].is_number() &&
         t["skyboxIntensity"].get<float>() >= 0.f && t["skyboxIntensity"].get<float>() <= 8.f;
    if (ok) w.skyboxIntensity = t["skyboxIntensity"].get<float>();
    times.push_back(w);
  }
  if (!ok)
    return r.Problem("timesOfDay", "must be " + std::to_string(want) +
                                       " records of directionLightColor, skyColor ([r, g, b]) and skyboxIntensity");
  s.timesOfDay = times;
}

void CameraModes(const Reader& r, TochanArenaSettings& s) {
  auto it = r.root.find("cameraModes");
  if (it == r.root.end()) return;
  std::vector<CameraModesTochan> modes;
  // An empty list is refused because BuildTochanArena takes the first preset as the camera's
  // starting pose.
  bool ok = it->is_array() && !it->empty() && it->size() <= 16;
  for (size_t i = 0; ok && i < it->size(); ++i) {
    const Json& m = (*it)[i];
    CameraModesTochan c;
    // Vector writes three floats from the address of x, which relies on x, y and z lying next to
    // each other.
    ok = m.is_object() && m.contains("pos") && Vector(m["pos"], 3, &c.pos.x, -500.f, 500.f) && m.contains("rot") &&
         Vector(m["rot"], 3, &c.rot.x, -720.f, 720.f);
    modes.push_back(c);
  }
  if (!ok) return r.Problem("cameraModes", "must be 1 to 16 records of pos and rot ([x, y, z])");
  s.cameraModes = modes;
}

}  // namespace

TochanArenaSettings TochanArenaSettings::Parse(const std::string& text, const std::string& name) {
  TochanArenaSettings s;
  // With exceptions off, a syntax error comes back as a discarded value, which the next check
  // catches.
  Json root = Json::parse(text, nullptr, false, true);  // comments allowed, no exceptions
  if (root.is_discarded() || !root.is_object()) {
    eng::Log::Error("tochan: " + name + " is not a JSON object; the arena keeps its own settings");
    return s;
  }
  Reader r{root, name};
  r.Number("playerSpeed", s.playerSpeed, 0.05f, 50.f);
  r.Number("enemySpeed", s.enemySpeed, 0.f, 50.f);
  r.Number("playerWheelRotation", s.playerWheelRotation, -5000.f, 5000.f);
  r.Number("enemyWheelRotation", s.enemyWheelRotation, -5000.f, 5000.f);
  r.Integer("defaultEnemyEngineIndex", s.defaultEnemyEngineIndex, 0, 255);
  Difficulties(r, s);
  TimesOfDay(r, s);
  CameraModes(r, s);
  for (const auto& [key, value] : root.items()) {
    (void)value;
    // Keep this list in step with the readers above: a key that is read but not listed would take
    // effect and still be logged as ignored.
    static const char* known[] = {"playerSpeed",         "difficulties",       "enemySpeed",
                                  "playerWheelRotation", "enemyWheelRotation", "defaultEnemyEngineIndex",
                                  "timesOfDay",          "cameraModes"};
    if (std::find(std::begin(known), std::end(known), key) == std::end(known))
      eng::Log::Error("tochan: " + name + ": \"" + key + "\" is not a setting of the arena (misspelt?); it is ignored");
  }
  return s;
}

TochanArenaSettings TochanArenaSettings::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::stringstream text;
  // An empty file, unlike a missing one, reaches Parse as empty text and is logged as not being a
  // JSON object.
  text << in.rdbuf();
  return Parse(text.str(), path);
}

}  // namespace game
