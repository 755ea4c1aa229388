// The file operations a save needs to survive being cut off at any moment:
// swapping two directories in one step and forcing written bytes to disk.
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include "platform/platform.h"

namespace plat {

int ExchangePaths(const char* a, const char* b) {
  if (!a || !b) return 0;
  return renameat2(AT_FDCWD, MapPath(a).c_str(), AT_FDCWD, MapPath(b).c_str(), RENAME_EXCHANGE) == 0;
}

int SyncFile(FILE* file) {
  if (!file || fflush(file) != 0) return 0;
  return fsync(fileno(file)) == 0;
}

int SyncPath(const char* path) {
  if (!path) return 0;
  int descriptor = open(MapPath(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return 0;
  int ok = fsync(descriptor) == 0;
  close(descriptor);
  return ok;
}

}  // namespace plat
