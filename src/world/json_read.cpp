/*
 * Reads typed values out of parsed JSON without letting bad data stop the load. ParseFile hands
 * its text to ParseText, which leaves an object in the output even on failure, so the Reader
 * methods can run on it regardless. In those, a missing field quietly gives the fallback, while a
 * field of the wrong kind also reports an error with its dotted path. One pass can thus gather
 * many mistakes.
 */
#include "world/json_read.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace game::jsonread {
namespace {
// Array answers by reference, so its empty result needs storage that outlives the call.
const nlohmann::json& Empty() {
  static const nlohmann::json empty = nlohmann::json::array();
  return empty;
}
// Joins "road" and "width" into "road.width"; at the top level, where the path is empty, the field
// stands alone.
std::string Sub(const std::string& path, const char* field) { return path.empty() ? field : path + "." + field; }
bool Finite(const nlohmann::json& v) { return v.is_number() && std::isfinite(v.get<double>()); }
}  // namespace

float Reader::Number(const nlohmann::json& obj, const char* field, const std::string& path, float fallback) {
  // Only an absent field is silent. An explicit null counts as present and is reported below as
  // the wrong kind.
  if (!obj.is_object() || !obj.contains(field)) return fallback;
  const auto& v = obj[field];
  if (!Finite(v)) {
    Error(Sub(path, field), "expected a number");
    return fallback;
  }
  return v.get<float>();
}

int Reader::Integer(const nlohmann::json& obj, const char* field, const std::string& path, int fallback) {
  if (!obj.is_object() || !obj.contains(field)) return fallback;
  const auto& v = obj[field];
  // The library keeps 3.0 as a floating-point value, so it is refused here although it is whole; 3
  // passes.
  if (!v.is_number_integer()) {
    Error(Sub(path, field), "expected a whole number");
    return fallback;
  }
  return v.get<int>();
}

bool Reader::Flag(const nlohmann::json& obj, const char* field, const std::string& path, bool fallback) {
  if (!obj.is_object() || !obj.contains(field)) return fallback;
  const auto& v = obj[field];
  if (!v.is_boolean()) {
    Error(Sub(path, field), "expected true or false");
    return fallback;
  }
  return v.get<bool>();
}

std::string Reader::Text(const nlohmann::json& obj, const char* field, const std::string& path,
                         const std::string& fallback) {
  if (!obj.is_object() || !obj.contains(field)) return fallback;
  const auto& v = obj[field];
  if (!v.is_string()) {
    Error(Sub(path, field), "expected a text");
    return fallback;
  }
  return v.get<std::string>();
}

// Here the path already names the value itself, so list elements can be reported by index.
eng::vec2 Reader::Point(const nlohmann::json& v, const std::string& path, eng::vec2 fallback) {
  if (!v.is_array() || v.size() != 2 || !Finite(v[0]) || !Finite(v[1])) {
    Error(path, "expected [x, z]");
    return fallback;
  }
  return {v[0].get<float>(), v[1].get<float>()};
}

eng::vec2 Reader::Point(const nlohmann::json& obj, const char* field, const std::string& path, eng::vec2 fallback) {
  if (!obj.is_object() || !obj.contains(field)) return fallback;
  return Point(obj[field], Sub(path, field), fallback);
}

eng::vec3 Reader::Vector3(const nlohmann::json& obj, const char* field, const std::string& path, eng::vec3 fallback) {
  if (!obj.is_object() || !obj.contains(field)) return fallback;
  const auto& v = obj[field];
  if (!v.is_array() || v.size() != 3 || !Finite(v[0]) || !Finite(v[1]) || !Finite(v[2])) {
    Error(Sub(path, field), "expected [x, y, z]");
    return fallback;
  }
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

eng::vec4 Reader::Color(const nlohmann::json& obj, const char* field, const std::string& path, eng::vec4 fallback) {
  if (!obj.is_object() || !obj.contains(field)) return fallback;
  const auto& v = obj[field];
  bool ok = v.is_array() && (v.size() == 3 || v.size() == 4);
  // Stops at the first bad component. Colours written as 0..255 are refused, not scaled down.
  for (size_t i = 0; ok && i < v.size(); ++i) ok = Finite(v[i]) && v[i].get<double>() >= 0 && v[i].get<double>() <= 1;
  if (!ok) {
    Error(Sub(path, field), "expected a colour [r, g, b] or [r, g, b, a] of values 0..1");
    return fallback;
  }
  // Three components mean an opaque colour, with alpha 1.
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.f};
}

std::vector<eng::vec2> Reader::Points(const nlohmann::json& obj, const char* field, const std::string& path) {
  std::vector<eng::vec2> out;
  const auto& arr = Array(obj, field, path);
  // A malformed point is reported as, say, "road.points[2]" and kept as (0, 0), so the result has
  // as many entries as the list and later indices still match.
  for (size_t i = 0; i < arr.size(); ++i)
    out.push_back(Point(arr[i], Sub(path, field) + "[" + std::to_string(i) + "]", {0, 0}));
  return out;
}

// The reference points into obj, so obj must outlive its use; do not pass a temporary.
const nlohmann::json& Reader::Array(const nlohmann::json& obj, const char* field, const std::string& path) {
  if (!obj.is_object() || !obj.contains(field)) return Empty();
  const auto& v = obj[field];
  if (!v.is_array()) {
    Error(Sub(path, field), "expected a list");
    return Empty();
  }
  return v;
}

bool ParseText(const std::string& text, const std::string& name, nlohmann::json& out,
               std::vector<std::string>& errors) {
  // The false turns off exceptions: broken text yields a discarded value, tested next. A valid
  // list or bare number at the top level is refused too.
  out = nlohmann::json::parse(text, nullptr, false);
  if (out.is_discarded() || !out.is_object()) {
    errors.push_back(name + ": not a JSON object");
    out = nlohmann::json::object();
    return false;
  }
  return true;
}

bool ParseFile(const std::string& path, nlohmann::json& out, std::vector<std::string>& errors) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    errors.push_back(path + ": cannot be read");
    out = nlohmann::json::object();
    return false;
  }
  std::stringstream ss;
  // An empty file puts no characters into ss, so ParseText gets empty text and reports that it is
  // not a JSON object.
  ss << f.rdbuf();
  return ParseText(ss.str(), path, out, errors);
}

}  // namespace game::jsonread
