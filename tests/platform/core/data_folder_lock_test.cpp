// One game per data folder: the second copy is refused while the first
// runs, and a copy that died (even by a kill) leaves the folder free.

#include "platform/core/data_folder_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/game_fixture.h"

using eng::DataFolderLock;
using testing_support::TempDir;

TEST(DataFolderLock, HeldForTheRunAndReleasedByAnyEnd) {
  TempDir dir;
  std::string error;
  {
    auto first = DataFolderLock::Acquire(dir.path(), error);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(DataFolderLock::Acquire(dir.path(), error), nullptr);
    EXPECT_NE(error.find("already running"), std::string::npos);
    EXPECT_NE(error.find(dir.path()), std::string::npos) << "names the folder";
  }
  EXPECT_NE(DataFolderLock::Acquire(dir.path(), error), nullptr) << "released when the first copy ends";

  // A holder killed outright.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t pid = fork();
  if (pid == 0) {
    std::string e;
    auto held = DataFolderLock::Acquire(dir.path(), e);
    if (write(ready[1], held ? "y" : "n", 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  EXPECT_EQ(c, 'y');
  EXPECT_EQ(DataFolderLock::Acquire(dir.path(), error), nullptr);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  EXPECT_NE(DataFolderLock::Acquire(dir.path(), error), nullptr) << "a killed copy leaves no stale lock";
  close(ready[0]);
  close(ready[1]);
}

// The program itself: a second copy on the same folder says so and quits
// without touching the store, while the first keeps running.
TEST(DataFolderLock, TheSecondCopyOfTheGameIsRefused) {
  TempDir dir;
  const std::string bin = TRACTOR_BINARY;
  const std::string data = dir.File("data");
  const std::string first = "'" + bin + "' --headless --data-dir '" + data + "' --seconds 100000 > '" +
                            dir.File("first.log") + "' 2>&1 & echo $! > '" + dir.File("first.pid") + "'";
  ASSERT_EQ(std::system(first.c_str()), 0);
  // Wait for the first copy to hold the folder (its store file appears).
  for (int i = 0; i < 200 && !std::ifstream(data + "/prefs.db"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const std::string second =
      "'" + bin + "' --headless --data-dir '" + data + "' --frames 1 > '" + dir.File("second.log") + "' 2>&1";
  const int status = std::system(second.c_str());
  std::ifstream pidFile(dir.File("first.pid"));
  int firstPid = 0;
  pidFile >> firstPid;
  bool firstAlive = firstPid > 0 && kill(firstPid, 0) == 0;
  if (firstPid > 0) kill(firstPid, SIGTERM);
  std::stringstream log;
  log << std::ifstream(dir.File("second.log")).rdbuf();
  EXPECT_TRUE(firstAlive);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << log.str();
  EXPECT_NE(log.str().find("Another copy of the game is already running"), std::string::npos) << log.str();
}
