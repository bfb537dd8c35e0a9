#include "playerdata/color_profile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/core/log.h"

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
  // A non-finite number would make the string unreadable next time (and
  // the part unpainted); it is stored as that field's plain default.
  static const ColorProfile kPlain;
  const float values[6] = {p.color.r, p.color.g, p.color.b, p.color.a, p.metalic, p.roughness};
  const float plain[6] = {kPlain.color.r, kPlain.color.g, kPlain.color.b,
                          kPlain.color.a, kPlain.metalic, kPlain.roughness};
  std::string out;
  for (int i = 0; i < 6; ++i) {
    if (i) out.push_back(',');
    if (std::isfinite(values[i])) {
      AppendNumber(out, values[i]);
    } else {
      eng::Log::Error("colour: number " + std::to_string(i + 1) + " is not finite; stored as " +
                      std::to_string(plain[i]));
      AppendNumber(out, plain[i]);
    }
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

// An empty string is an absent one (nothing stored, no default built) and
// falls back quietly; anything else that does not parse is logged.
ColorProfile ColorFromString(std::string_view text, std::string_view fallback) {
  if (auto p = ParseColorString(text)) return *p;
  const std::string shown(text.substr(0, 80));
  if (auto p = ParseColorString(fallback)) {
    if (!text.empty())
      eng::Log::Error("colour string '" + shown + "' is malformed; using '" + std::string(fallback) + "'");
    return *p;
  }
  if (!text.empty() || !fallback.empty())
    eng::Log::Error("colour string '" + shown + "' is malformed and so is its default '" +
                    std::string(fallback.substr(0, 80)) + "'; using plain white");
  return ColorProfile{};
}

}  // namespace game
