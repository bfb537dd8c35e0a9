// The driving controls end to end, as a player uses them: the program runs
// the drive-loop script in the test drive (headless), turning right with
// the on-screen steering wheel while another finger holds the gas pedal,
// then left with the joystick, then right again with the keys. The heading the read-out shows after each
// phase must have moved the right way.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/game_fixture.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream f(path);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Every heading the read-out showed, in the order of the script's dumps.
std::vector<int> Headings(const std::string& output) {
  std::vector<int> out;
  static const std::regex heading(R"re(Readout "[^"]*HEADING (\d+))re");
  for (auto it = std::sregex_iterator(output.begin(), output.end(), heading); it != std::sregex_iterator(); ++it)
    out.push_back(std::stoi((*it)[1].str()));
  return out;
}

// Signed turn from a to b, degrees in (-180, 180], positive to the right.
int Turn(int a, int b) {
  int d = ((b - a) % 360 + 540) % 360 - 180;
  return d == -180 ? 180 : d;
}

TEST(DriveLoopScript, TheWheelTurnsRightTheJoystickLeftAndTheKeysRight) {
  testing_support::TempDir dir;
  std::string log = dir.File("run.log");
  std::string cmd = "'" + std::string(TRACTOR_BINARY) + "' --headless --scene 97 --data-dir '" + dir.path() +
                    "' --script '" + std::string(TRACTOR_TEST_DIR) + "/scripts/drive_loop.script' > '" + log + "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadFile(log);
  std::vector<int> h = Headings(ReadFile(log));
  ASSERT_EQ(h.size(), 4u) << ReadFile(log);
  EXPECT_EQ(h[0], 0) << "parked straight at the start";
  EXPECT_GT(Turn(h[0], h[1]), 20) << "the steering wheel turned it right";
  EXPECT_LT(Turn(h[1], h[2]), -20) << "the joystick turned it left";
  EXPECT_GT(Turn(h[2], h[3]), 20) << "D turned it right";
}

}  // namespace
