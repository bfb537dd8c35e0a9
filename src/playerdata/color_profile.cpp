#include "playerdata/color_profile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace game {
namespace {

// %.7g through to_chars would be locale-free already; snprintf is not (a
// comma-decimal locale writes "0,5"), so format with to_chars.
void AppendNumber(std::string& out, float v) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 7);
  std::string_view s(buf, static_cast<size_t>(res.ptr - buf));
  if (s == "-0") s = "0";
  out.append(s);
}

std::optional<float> ParseNumber(std::string_view piece) {
  if (piece.empty()) return std::nullopt;
  if (piece.front() == '+') piece.remove_prefix(1);
  float v = 0;
  auto res = std::from_chars(piece.data(), piece.data() + piece.size(), v, std::chars_format::general);
  if (res.ec != std::errc() || res.ptr != piece.data() + piece.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace

std::string ColorToString(const ColorProfile& p) {
  std::string out;
  const float values[6] = {p.color.r, p.color.g, p.color.b, p.color.a, p.metalic, p.roughness};
  for (int i = 0; i < 6; ++i) {
    if (i) out.push_back(',');
    AppendNumber(out, values[i]);
  }
  return out;
}

std::optional<ColorProfile> ParseColorString(std::string_view text) {
  float values[6];
  for (int i = 0; i < 6; ++i) {
    size_t comma = text.find(',');
    if (comma == std::string_view::npos && i < 5) return std::nullopt;
    auto v = ParseNumber(text.substr(0, comma));
    if (!v) return std::nullopt;
    values[i] = *v;
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
  }
  ColorProfile p;
  p.color = {values[0], values[1], values[2], values[3]};
  p.metalic = values[4];
  p.roughness = values[5];
  return p;
}

ColorProfile ColorFromString(std::string_view text, std::string_view fallback) {
  if (auto p = ParseColorString(text)) return *p;
  if (auto p = ParseColorString(fallback)) return *p;
  return ColorProfile{};
}

}  // namespace game
