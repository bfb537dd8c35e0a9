/*
 * Keeps one shared map from axis name to last written value, which SetAxis fills and GetAxis reads
 * without adding entries.
 */
#include "platform/input/virtual_axes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace eng {
namespace {
// The transparent comparator lets a string_view be looked up without building a std::string.
std::map<std::string, float, std::less<>>& Axes() {
  static std::map<std::string, float, std::less<>> axes;
  return axes;
}
}  // namespace

float VirtualAxes::GetAxis(std::string_view name) {
  auto it = Axes().find(name);
  return it != Axes().end() ? it->second : 0.f;
}

void VirtualAxes::SetAxis(std::string_view name, float value) {
  float v = std::isfinite(value) ? std::clamp(value, -1.f, 1.f) : 0.f;
  auto it = Axes().find(name);
  if (it != Axes().end())
    it->second = v;
  else
    Axes().emplace(std::string(name), v);
}

void VirtualAxes::Reset() { Axes().clear(); }

}  // namespace eng
