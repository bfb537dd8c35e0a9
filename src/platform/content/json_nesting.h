#pragma once
// A limit on how deeply a JSON document may nest. Every reader of content,
// sound recipes, the mixer and the text tables walks documents recursively;
// a file nested 100000 deep would overflow the stack. The check runs over
// the text before any document is built, and names where it went too deep.

#include <string>
#include <string_view>

namespace eng::content {

inline constexpr int kMaxJsonDepth = 128;

struct JsonNesting {
  std::string pointer;  // where the first element too deep starts
  std::string message;  // empty when the text is fine
  explicit operator bool() const { return !message.empty(); }
  std::string ToString() const { return pointer + ": " + message; }  // "/a/0/b: nested deeper than 128 levels"
};

// Empty when `text` nests at most `limit` objects and arrays deep (or is not
// valid JSON: the real parser reports that).
JsonNesting JsonNestingProblem(std::string_view text, int limit = kMaxJsonDepth, bool ignoreComments = true);

}  // namespace eng::content
