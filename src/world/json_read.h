#pragma once
// Small readers for the world and weather content files: numbers, vectors
// and colours out of nlohmann JSON, each reporting a bad field by its path
// ("roads[3].width: expected a number") and keeping the default.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace game::jsonread {

class Reader {
 public:
  explicit Reader(std::vector<std::string>& errors) : errors_(errors) {}

  void Error(const std::string& path, const std::string& why) { errors_.push_back(path + ": " + why); }

  float Number(const nlohmann::json& obj, const char* field, const std::string& path, float fallback);
  int Integer(const nlohmann::json& obj, const char* field, const std::string& path, int fallback);
  bool Flag(const nlohmann::json& obj, const char* field, const std::string& path, bool fallback);
  std::string Text(const nlohmann::json& obj, const char* field, const std::string& path, const std::string& fallback);
  // [x, z] on the ground plane.
  eng::vec2 Point(const nlohmann::json& value, const std::string& path, eng::vec2 fallback);
  eng::vec2 Point(const nlohmann::json& obj, const char* field, const std::string& path, eng::vec2 fallback);
  eng::vec3 Vector3(const nlohmann::json& obj, const char* field, const std::string& path, eng::vec3 fallback);
  // [r, g, b] or [r, g, b, a], each 0..1.
  eng::vec4 Color(const nlohmann::json& obj, const char* field, const std::string& path, eng::vec4 fallback);
  std::vector<eng::vec2> Points(const nlohmann::json& obj, const char* field, const std::string& path);
  // The array under `field` (empty when absent; an error when not an array).
  const nlohmann::json& Array(const nlohmann::json& obj, const char* field, const std::string& path);

 private:
  std::vector<std::string>& errors_;
};

// Reads a whole file; false with an error line when it cannot be read or parsed.
bool ParseFile(const std::string& path, nlohmann::json& out, std::vector<std::string>& errors);
bool ParseText(const std::string& text, const std::string& name, nlohmann::json& out, std::vector<std::string>& errors);

}  // namespace game::jsonread
