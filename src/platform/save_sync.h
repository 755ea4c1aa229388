// What a writer of many files needs to make them durable together, and the
// seam where the crash tests stop the program.
#pragma once

#include "platform/platform.h"

namespace plat {

// While deferred, a replaced file is renamed into place without its own trip
// to the disk: a writer of many files makes them durable together with one
// SyncFileSystemOf. Calls nest.
void DeferFileSyncs(int on);
// Everything written to the file system that holds path put on the disk. 1 / 0.
int SyncFileSystemOf(const char* path);
// A second name for an existing regular file (a hard link); a symbolic link
// is made again with the same target. 1 / 0.
int LinkFile(const NativePath& from, const NativePath& to);
// Every rename of the program passes here first. For crash tests only: with
// TARQUELL_KILL_AT_RENAME=<k> in the environment the process is killed
// (SIGKILL) just before its k-th rename.
void BeforeRename();

}  // namespace plat
