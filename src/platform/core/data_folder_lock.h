#pragma once
// One game per data folder. Two copies on the same folder would each keep
// their own coin balance in memory, so one copy's purchase would overwrite
// the other's payment. The first copy holds a lock on a file in the folder
// for the whole run; the system releases it when the process ends in any
// way (a crash or a kill included), so a stale lock never blocks a start.

#include <memory>
#include <string>

namespace eng {

class DataFolderLock {
 public:
  // Null when another process holds the folder; `error` then says so.
  static std::unique_ptr<DataFolderLock> Acquire(const std::string& folder, std::string& error);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  static constexpr const char* kFileName = "game.lock";

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace eng
