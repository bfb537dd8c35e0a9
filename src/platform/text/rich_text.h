#pragma once
// Rich-text tags of UI labels: <size=70%> (relative to the label's size),
// <size=30> (absolute), <color=#rrggbb[aa]> or <color=red>, <b>; each with
// its closing tag and nested. A tag that is not understood stays in the text
// as written, so a stray '<' never makes a label disappear.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace eng {

struct TextSpan {
  std::string text;
  float size = 0;  // font size in layout units
  bool hasColor = false;
  vec4 color{1.f};  // when hasColor
  bool bold = false;
};

std::vector<TextSpan> ParseRichText(std::string_view text, float baseSize, bool baseBold, bool richText = true);

// "#rgb", "#rrggbb", "#rrggbbaa" or a colour name; false when not a colour.
bool ParseColor(std::string_view text, vec4& out);

// The text without any understood tags (what a reader sees).
std::string StripRichText(std::string_view text);

}  // namespace eng
