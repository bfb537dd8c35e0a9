#include "platform/core/data_folder_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>

namespace eng {

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::string& folder, std::string& error) {
  // A read-only folder may not let us create the lock file; the folder
  // itself can then carry the lock (flock works on a directory too), so the
  // game still runs there with its stored values.
  int fd = open((folder + "/" + kFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) fd = open((folder + "/" + kFileName).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    // Nothing to lock: the folder cannot even be read. The store reports why.
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(-1));
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int why = errno;
    close(fd);
    if (why == EWOULDBLOCK) {
      error = "Another copy of the game is already running with the data folder '" + folder +
              "'. Close it first: two copies would overwrite each other's coins and purchases.";
      return nullptr;
    }
    // Locks unsupported here (some network folders): run without one.
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(-1));
  }
  return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace eng
