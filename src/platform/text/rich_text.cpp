/*
 * Splits marked-up text into runs of one style each. ParseRichText walks the bytes; at a '<'
 * ReadTag names the tag, ParseSize or ParseColor reads its value, and stacks of sizes and colours
 * plus a bold count track nesting. A tag that is unknown or has a bad value stays in the text.
 * StripRichText joins the runs of the same parser, so both agree on what counts as a tag.
 */
#include "platform/text/rich_text.h"

#include <charconv>
#include <cstdlib>

namespace eng {
namespace {

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct Named {
  const char* name;
  vec4 color;
};
const Named kNamed[] = {
    {"black", {0, 0, 0, 1}},
    {"white", {1, 1, 1, 1}},
    {"red", {1, 0, 0, 1}},
    {"green", {0, 0.5f, 0, 1}},
    {"lime", {0, 1, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"yellow", {1, 0.92f, 0.016f, 1}},
    {"orange", {1, 0.647f, 0, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"aqua", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"purple", {0.5f, 0, 0.5f, 1}},
    {"brown", {0.647f, 0.165f, 0.165f, 1}},
    {"navy", {0, 0, 0.5f, 1}},
    {"silver", {0.75f, 0.75f, 0.75f, 1}},
    {"teal", {0, 0.5f, 0.5f, 1}},
    {"olive", {0.5f, 0.5f, 0, 1}},
    {"maroon", {0.5f, 0, 0, 1}},
};

// Takes pixels or a percentage of the size in force: with base 20, "150%" gives 30, and "50%"
// inside that gives 15. Anything left after the number, as in "20px", is refused.
bool ParseSize(std::string_view v, float base, float& out) {
  bool percent = !v.empty() && v.back() == '%';
  if (percent) v.remove_suffix(1);
  if (v.empty()) return false;
  // strtof needs a terminated string, which a string_view does not promise.
  std::string s(v);
  char* end = nullptr;
  float n = std::strtof(s.c_str(), &end);
  if (end != s.c_str() + s.size() || n < 0) return false;
  out = percent ? base * n / 100.f : n;
  return true;
}

enum class TagKind { None, Size, EndSize, Color, EndColor, Bold, EndBold, Italic, EndItalic };

// Recognises the tag starting at text[pos] == '<'; fills the value and the length.
TagKind ReadTag(std::string_view text, size_t pos, std::string_view& value, size_t& length) {
  // The tag runs to the nearest '>', even across another '<'. Such a piece is refused in the end,
  // so the first '<' stays as text and the later one gets its own try.
  size_t close = text.find('>', pos);
  if (close == std::string_view::npos) return TagKind::None;
  std::string_view tag = text.substr(pos + 1, close - pos - 1);
  length = close - pos + 1;
  auto withValue = [&](std::string_view name) {
    if (tag.size() > name.size() + 1 && tag.substr(0, name.size()) == name && tag[name.size()] == '=') {
      value = tag.substr(name.size() + 1);
      if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
      return true;
    }
    return false;
  };
  if (withValue("size")) return TagKind::Size;
  if (tag == "/size") return TagKind::EndSize;
  if (withValue("color")) return TagKind::Color;
  if (tag == "/color") return TagKind::EndColor;
  if (tag == "b") return TagKind::Bold;
  if (tag == "/b") return TagKind::EndBold;
  if (tag == "i") return TagKind::Italic;
  if (tag == "/i") return TagKind::EndItalic;
  return TagKind::None;
}

}  // namespace

// Accepts '#' with 3, 4, 6 or 8 hex digits, or a name spelled exactly as in the table; out is
// written only on success.
bool ParseColor(std::string_view v, vec4& out) {
  if (!v.empty() && v.front() == '#') {
    std::string_view h = v.substr(1);
    int d[8];
    if (h.size() != 3 && h.size() != 4 && h.size() != 6 && h.size() != 8) return false;
    for (size_t i = 0; i < h.size(); ++i)
      if ((d[i] = Hex(h[i])) < 0) return false;
    if (h.size() <= 4) {
      // Multiplying by 17 repeats the digit: 8 becomes 136, which is 0x88. With three digits alpha
      // is 1.
      for (size_t i = 0; i < 4; ++i) out[int(i)] = i < h.size() ? d[i] * 17 / 255.f : 1.f;
    } else {
      for (size_t i = 0; i < 4; ++i) out[int(i)] = 2 * i < h.size() ? (d[2 * i] * 16 + d[2 * i + 1]) / 255.f : 1.f;
    }
    return true;
  }
  for (const Named& n : kNamed)
    if (v == n.name) {
      out = n.color;
      return true;
    }
  return false;
}

std::vector<TextSpan> ParseRichText(std::string_view text, float baseSize, bool baseBold, bool richText) {
  std::vector<TextSpan> spans;
  // The base size stays at the bottom, so sizes.back() is valid even after surplus closing tags.
  std::vector<float> sizes{baseSize};
  std::vector<vec4> colors;
  int bold = baseBold ? 1 : 0;
  TextSpan current;
  auto style = [&] {
    current.size = sizes.back();
    current.hasColor = !colors.empty();
    // After the last colour closes, the old value stays in color, so readers must check hasColor
    // first.
    if (current.hasColor) current.color = colors.back();
    current.bold = bold > 0;
  };
  auto flush = [&] {
    if (!current.text.empty()) spans.push_back(current);
    current.text.clear();
    style();
  };
  style();
  for (size_t pos = 0; pos < text.size();) {
    if (richText && text[pos] == '<') {
      std::string_view value;
      size_t length = 0;
      TagKind kind = ReadTag(text, pos, value, length);
      bool used = true;
      switch (kind) {
        case TagKind::Size: {
          float s = 0;
          if ((used = ParseSize(value, sizes.back(), s))) {
            // Comes before the push so that the text read so far keeps the old size. flush reloads
            // the old style, hence the style() call after the push.
            flush();
            sizes.push_back(s);
            style();
          }
          break;
        }
        case TagKind::EndSize:
          flush();
          if (sizes.size() > 1) sizes.pop_back();
          style();
          break;
        case TagKind::Color: {
          vec4 c;
          if ((used = ParseColor(value, c))) {
            flush();
            colors.push_back(c);
            style();
          }
          break;
        }
        case TagKind::EndColor:
          flush();
          if (!colors.empty()) colors.pop_back();
          style();
          break;
        case TagKind::Bold:
          flush();
          ++bold;
          style();
          break;
        case TagKind::EndBold:
          flush();
          if (bold > 0) --bold;
          style();
          break;
        case TagKind::Italic:
        case TagKind::EndItalic:
          break;  // no italic face; the tag is consumed so it does not show
        case TagKind::None:
          used = false;
          break;
      }
      if (used) {
        pos += length;
        continue;
      }
    }
    // Copying single bytes keeps UTF-8 intact, because '<' cannot occur inside a multi-byte
    // character.
    current.text += text[pos++];
  }
  // The result is never empty: empty text, or tags alone, gives one empty span in the final style.
  if (!current.text.empty() || spans.empty()) spans.push_back(current);
  return spans;
}

std::string StripRichText(std::string_view text) {
  std::string out;
  for (const TextSpan& s : ParseRichText(text, 1.f, false, true)) out += s.text;
  return out;
}

}  // namespace eng
