// The content check refuses a tractor whose three upgrade tables differ in
// length: the garage counts the speed table's levels for all three kinds.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "scenes/content/content_check_tool.h"
#include "scenes/content/game_content.h"
#include "support/game_fixture.h"

namespace {

TEST(ContentCheck, UpgradeTablesOfDifferentLengthsAreRefused) {
  testing_support::TempDir dir;
  std::filesystem::copy(TRACTOR_SOURCE_CONTENT_DIR, dir.path() + "/content", std::filesystem::copy_options::recursive);
  const std::string file = dir.path() + "/content/tractors/badshah.json";
  std::stringstream ss;
  ss << std::ifstream(file).rdbuf();
  std::string text = ss.str();
  // Drop the first handling level.
  const std::string table = "\"upgradeHandlingLvls\": [";
  const auto at = text.find(table);
  ASSERT_NE(at, std::string::npos);
  const auto first = text.find('{', at), next = text.find('{', text.find('}', first));
  ASSERT_NE(next, std::string::npos);
  text.erase(first, next - first);
  std::ofstream(file) << text;

  testing::internal::CaptureStderr();
  const int code = game::RunContentCheck(dir.path() + "/content");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(code, 0);
  EXPECT_NE(err.find("tractors/badshah.json"), std::string::npos) << err;
  EXPECT_NE(err.find("the three upgrade tables must have the same number of levels"), std::string::npos) << err;
}

}  // namespace
