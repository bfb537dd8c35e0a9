// Where the program looks for its content: the environment variable alone
// when it is set, else beside the program, then the installed place; a
// failure names every place looked at.

#include "scenes/content_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/game_fixture.h"

using game::ContentFolder;
using testing_support::TempDir;

namespace fs = std::filesystem;

TEST(ContentFolder, FoundBesideTheProgramInstalledOrNamedByTheEnvironment) {
  TempDir dir;
  const std::string program = dir.path() + "/usr/bin/tractor";
  fs::create_directories(dir.path() + "/usr/bin");
  std::vector<std::string> looked;
  EXPECT_FALSE(ContentFolder::Find(program, nullptr, looked));
  ASSERT_EQ(looked.size(), 2u);
  EXPECT_EQ(looked[0], dir.path() + "/usr/bin/content");
  EXPECT_EQ(looked[1], dir.path() + "/usr/share/tractor/content");
  const std::string message = ContentFolder::NotFoundMessage(looked);
  EXPECT_NE(message.find(looked[0]), std::string::npos);
  EXPECT_NE(message.find(looked[1]), std::string::npos);
  EXPECT_NE(message.find("TRACTOR_CONTENT_DIR"), std::string::npos);

  fs::create_directories(dir.path() + "/usr/share/tractor/content");
  looked.clear();
  EXPECT_EQ(ContentFolder::Find(program, "", looked), dir.path() + "/usr/share/tractor/content");

  fs::create_directories(dir.path() + "/usr/bin/content");
  looked.clear();
  EXPECT_EQ(ContentFolder::Find(program, nullptr, looked), dir.path() + "/usr/bin/content");

  // A folder named in the environment is the only one tried, even when it
  // is missing and another would be found.
  const std::string mine = dir.path() + "/mine";
  looked.clear();
  EXPECT_FALSE(ContentFolder::Find(program, mine.c_str(), looked));
  ASSERT_EQ(looked.size(), 1u);
  EXPECT_NE(looked[0].find(mine), std::string::npos);
  fs::create_directories(mine);
  looked.clear();
  EXPECT_EQ(ContentFolder::Find(program, mine.c_str(), looked), mine);
}

TEST(ContentFolder, TheProgramMovedAwayFromItsContentSaysWhereItLooked) {
  // A copy of the program in an empty folder: no content beside it and no
  // build-machine path to fall back on.
  TempDir dir;
  const std::string copy = dir.path() + "/bin/tractor";
  fs::create_directories(dir.path() + "/bin");
  fs::copy_file(TRACTOR_BINARY, copy);
  const std::string out = dir.File("out.txt");
  const std::string cmd = "env -u TRACTOR_CONTENT_DIR " + copy + " --headless --frames 1 --data-dir " + dir.path() +
                          "/data > " + out + " 2>&1";
  const int status = std::system(cmd.c_str());
  EXPECT_NE(status, 0);
  std::ifstream in(out);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("content folder was not found"), std::string::npos) << text;
  EXPECT_NE(text.find(dir.path() + "/bin/content"), std::string::npos) << text;
  EXPECT_NE(text.find(dir.path() + "/share/tractor/content"), std::string::npos) << text;
  // --version needs no content.
  EXPECT_EQ(std::system(("env -u TRACTOR_CONTENT_DIR " + copy + " --version > /dev/null").c_str()), 0);
}
