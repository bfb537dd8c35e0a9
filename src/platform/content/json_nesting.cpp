/*
 * Measures how deep a JSON text nests by running it through the library's event parser. A stack
 * with one entry per open object or array follows the events: its size is the depth, and its
 * entries spell the path to the current spot. The first container over the limit records the
 * problem and ends the parse.
 */
#include "platform/content/json_nesting.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "platform/content/content_error.h"

namespace eng::content {
namespace {

using Json = nlohmann::json;

// Counts depth through the SAX interface, so no document is built and
// nothing recurses; stops at the first element past the limit.
class DepthCheck final : public nlohmann::json_sax<Json> {
 public:
  explicit DepthCheck(int limit) : limit_(limit) {}
  JsonNesting problem;

  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(std::size_t) override { return Open(false); }
  bool key(string_t& k) override {
    levels_.back().key = k;
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(true); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  struct Level {
    bool array;
    size_t index = 0;
    std::string key;
  };

  // The pointer of the element about to start inside the innermost level.
  std::string Pointer() const {
    std::string p;
    for (const Level& l : levels_) p = l.array ? JoinPath(p, l.index) : JoinPath(p, l.key);
    return p;
  }
  // A finished value moves an enclosing array on by one, so `index` is that of the element to
  // come.
  bool Value() {
    if (!levels_.empty() && levels_.back().array) ++levels_.back().index;
    return true;
  }
  bool Open(bool array) {
    // With limit 2, {"a":[1,[2]]} already has two levels open when the inner array starts, so the
    // problem is at /a/1.
    if (static_cast<int>(levels_.size()) >= limit_) {
      problem.pointer = levels_.empty() ? "/" : Pointer();
      problem.message = "nested deeper than " + std::to_string(limit_) + " levels";
      return false;
    }
    levels_.push_back(Level{array, 0, {}});
    return true;
  }
  // A closed container is itself a finished value of its parent, hence the count after the pop.
  bool Close() {
    levels_.pop_back();
    return Value();
  }

  int limit_;
  std::vector<Level> levels_;
};

}  // namespace

JsonNesting JsonNestingProblem(std::string_view text, int limit, bool ignoreComments) {
  DepthCheck check(limit);
  Json::sax_parse(text.begin(), text.end(), &check, nlohmann::detail::input_format_t::json, /*strict=*/true,
                  ignoreComments);
  // The parse result is dropped: malformed text leaves `problem` empty unless the limit was hit
  // first.
  return check.problem;
}

}  // namespace eng::content
