// Deeply nested JSON is refused before any reader walks it (readers recurse,
// and 100000 levels overflowed the stack), with the place it went too deep.

#include "platform/content/json_nesting.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/audio/audio_mixer.h"
#include "platform/content/content_library.h"
#include "support/game_fixture.h"

using namespace eng;
using namespace eng::content;

namespace {

// Builds JSON text of a chosen depth and checks the nesting guard twice: by itself against a table
// of limits, and through the two loaders that must report its message. Nested writes all the
// openers and then all the closers, so Nested(3) is [[[]]].
std::string Nested(int depth, const std::string& open = "[", const std::string& close = "]") {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

TEST(JsonNesting, DepthIsCountedAndTheFirstElementTooDeepNamed) {
  struct Case {
    const char* what;
    std::string text;
    int limit;
    std::string expected;  // "" when fine
  };
  // With limit 2, [[[]]] has the outer array at level 1, /0 at level 2 and /0/0 at level 3, which
  // is the one named. In a path ~ is written ~0 and / is written ~1, so the key b~/ becomes b~0~1.
  const Case cases[] = {
      {"at the limit", Nested(128), 128, ""},
      {"one past", Nested(3), 2, "/0/0: nested deeper than 2 levels"},
      {"keys and indices", R"({"a": [1, {"b~/": [[]]}]})", 3, "/a/1/b~0~1: nested deeper than 3 levels"},
      {"the top level itself", "[]", 0, "/: nested deeper than 0 levels"},
      {"strings do not count", R"(["[[[[[[", "{{{{{"])", 1, ""},
      {"comments do not count", "// [[[[\n[1] /* {{{ */", 1, ""},
      {"broken JSON is the parser's business", "[[[", 5, ""},
      {"siblings do not add up", "[[1],[2],[3],[4]]", 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JsonNesting got = JsonNestingProblem(c.text, c.limit);
    EXPECT_EQ(got ? got.ToString() : "", c.expected);
  }
  // No limit is passed here, which pins the default: 128 levels pass, 129 do not.
  EXPECT_FALSE(JsonNestingProblem(Nested(128)));
  EXPECT_TRUE(JsonNestingProblem(Nested(129)));
}

TEST(JsonNesting, ReadersRefuseAHundredThousandLevels) {
  const std::string deep = R"({"templates": {"A": )" + Nested(100000, "{\"x\": ", "}") + "}}";
  ContentLibrary lib;
  EXPECT_FALSE(lib.LoadText("deep.json", deep));
  ASSERT_FALSE(lib.errors().empty());
  // Only the start is compared, since the full path repeats /x down to the first level past the
  // limit.
  EXPECT_EQ(lib.errors()[0].ToString().substr(0, 30), "deep.json: /templates/A/x/x/x/");
  EXPECT_NE(lib.errors()[0].message.find("nested deeper than 128 levels"), std::string::npos);

  testing_support::TempDir dir;
  const std::string mixer = dir.File("mixer.json");
  std::ofstream(mixer) << R"({"groups": )" + Nested(100000) + "}";
  std::string error;
  EXPECT_EQ(AudioMixer::LoadFile(mixer, error), nullptr);
  EXPECT_NE(error.find("mixer.json: /groups/0/0/"), std::string::npos) << error;
}

}  // namespace
