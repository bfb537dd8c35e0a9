// tractor --check-content on a damaged copy of the shipped content: every
// file the game loads is checked (a broken sound recipe that no list uses
// fails it too), folder-level problems name the file they expected, and one
// syntax error reports itself instead of a cascade in other files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// Runs the built program as a separate process on copies of the content folder, each damaged in
// one way, and checks its exit code and report. A case edits or removes a file in its own
// temporary copy, the tool's output goes to a log file there, and the log is then searched for the
// expected lines. The shipped folder is only read, and is itself checked last.
std::string Read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Changes the first match only. A text that isn't found fails the test, so a case can't pass on
// content it never damaged.
void Replace(const fs::path& file, const std::string& from, const std::string& to) {
  std::string text = Read(file);
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << file << " has no " << from;
  text.replace(at, from.size(), to);
  // The unnamed stream closes at the end of this statement, so the text is on disk before the tool
  // starts.
  std::ofstream(file) << text;
}

struct CheckRun {
  int code;
  std::string out;
};

// The folder is handed over in an environment variable set for this one command; standard output
// and error both land in the log, so a message is found whichever one it was printed to.
CheckRun Check(const std::string& contentDir, const std::string& scratch) {
  const std::string log = scratch + "/check.log";
  const std::string cmd = "TRACTOR_CONTENT_DIR='" + contentDir + "' '" + std::string(TRACTOR_BINARY) +
                          "' --check-content > '" + log + "' 2>&1";
  const int status = std::system(cmd.c_str());
  // A process that ended by a signal gives -1, so a crash can't pass for the exit code 1 of a
  // failed check.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(log)};
}

TEST(ContentCheckTool, ChecksEveryFileAndReportsEachProblemOnce) {
  const fs::path shipped = fs::path(TRACTOR_TEST_DIR).parent_path() / "content";
  std::string deep;
  for (int i = 0; i < 200; ++i) deep += "[";
  for (int i = 0; i < 200; ++i) deep += "]";
  // The 129th level: the file's object, "deep", then 127 arrays inside it.
  std::string deepPointer = "materials/paint.json: /deep";
  for (int i = 0; i < 127; ++i) deepPointer += "/0";
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> damage;
    std::vector<std::string> expected;  // lines the report must hold
    // An exact count shows that one fault causes no further reports; -1 leaves room for them, as
    // when a file is gone.
    int problems;                       // -1: not counted
  };
  const Case cases[] = {
      {"a broken recipe no list uses",
       [](const fs::path& c) {
         // The entry goes in as the first one of "sounds", so the file is still valid JSON and
         // only the type of "duration" is wrong.
         Replace(c / "sounds/signals.json", "\"sounds\": {", "\"sounds\": { \"unused\": { \"duration\": \"long\" },");
       },
       {"sounds/signals.json: unused: \"duration\" must be a number"},
       1},
      {"one syntax error",
       [](const fs::path& c) { Replace(c / "materials/paint.json", "{", "{ ,"); },
       {"materials/paint.json: bad JSON: parse error"},
       1},
      {"no tractor list",
       [](const fs::path& c) { fs::remove(c / "tractors/tractor_list.json"); },
       {"tractors/tractor_list.json: there is no tractor list"},
       -1},
      {"no driver",
       [](const fs::path& c) { fs::remove(c / "characters/driver.json"); },
       {"characters/driver.json: there is no driver figure"},
       -1},
      {"a broken mixer",
       [](const fs::path& c) { std::ofstream(c / "sounds/mixers/mainAudioMixer.json") << "{"; },
       {"sounds/mixers/mainAudioMixer.json: not valid JSON"},
       -1},
      {"content nested too deep",
       [&](const fs::path& c) { Replace(c / "materials/paint.json", "{", "{ \"deep\": " + deep + ","); },
       {deepPointer + ": nested deeper than 128 levels"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path content = fs::path(dir.path()) / "content";
    // A fresh copy for each case keeps the damage from adding up.
    fs::copy(shipped, content, fs::copy_options::recursive);
    c.damage(content);
    CheckRun r = Check(content.string(), dir.path());
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_EQ(r.out.find("content OK"), std::string::npos) << r.out;
    for (const std::string& line : c.expected) EXPECT_NE(r.out.find(line), std::string::npos) << r.out;
    if (c.problems >= 0) {
      EXPECT_NE(r.out.find("content has " + std::to_string(c.problems) + " problem(s)"), std::string::npos) << r.out;
    }
  }
  TempDir dir;
  // With the undamaged folder passing, the failures above must come from the damage.
  CheckRun pristine = Check(shipped.string(), dir.path());
  EXPECT_EQ(pristine.code, 0) << pristine.out;
  EXPECT_NE(pristine.out.find("content OK"), std::string::npos);
}

}  // namespace
