#pragma once
// UTF-8 helpers for the text engine and the text widgets. Malformed bytes
// decode as U+FFFD instead of stopping, so a bad string still shows.

#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

// Decodes the code point at `pos` and advances `pos` past it.
char32_t Utf8Next(std::string_view text, size_t& pos);
void Utf8Append(std::string& out, char32_t cp);
// Number of code points.
size_t Utf8Length(std::string_view text);
// Byte offset of the code point before `pos` (0 at the start).
size_t Utf8Prev(std::string_view text, size_t pos);

}  // namespace eng
