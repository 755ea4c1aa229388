// What a writer of many files needs to make them durable together, and the
// seam where the crash tests stop the program.
#pragma once

#include <cstdint>

#include "platform/files.h"

namespace plat {

// While deferred, a replaced file is renamed into place without its own trip
// to the disk: a writer of many files makes them durable together with one
// SyncFileSystemOf. Calls nest.
void DeferFileSyncs(int on);
// The deferral stopped (whatever its depth) until ResumeFileSyncs with the
// value returned: for a file written outside the tree that defers, which
// must be on the disk before its own rename.
int SuspendFileSyncs();
void ResumeFileSyncs(int depth);
// While it lives, every replaced file is synced before its rename.
class CSyncEachFile {
 public:
  CSyncEachFile() : depth_(SuspendFileSyncs()) {}
  CSyncEachFile(const CSyncEachFile&) = delete;
  CSyncEachFile& operator=(const CSyncEachFile&) = delete;
  ~CSyncEachFile() { ResumeFileSyncs(depth_); }

 private:
  int depth_;
};
// The trips to the disk so far (each fsync and syncfs): what a benchmark
// counts for a piece of work.
uint64_t DiskSyncCount();
// Everything written to the file system that holds path put on the disk. 1 / 0.
int SyncFileSystemOf(const char* path);

// While it lives, files written are synced together by Finish(path), the
// top of what was written: one trip to the disk for a whole tree instead of
// one per file and directory.
class CSyncBatch {
 public:
  CSyncBatch() { DeferFileSyncs(1); }
  CSyncBatch(const CSyncBatch&) = delete;
  CSyncBatch& operator=(const CSyncBatch&) = delete;
  ~CSyncBatch() { End(); }
  // Nothing written (path not made) is nothing to sync.
  int Finish(const char* path) {
    End();
    return !FileExists(path) || SyncFileSystemOf(path);
  }

 private:
  void End() {
    if (open_) DeferFileSyncs(0);
    open_ = 0;
  }
  int open_ = 1;
};
// A second name for an existing regular file (a hard link); a symbolic link
// is made again with the same target. 1 / 0.
int LinkFile(const NativePath& from, const NativePath& to);
// Every rename of the program passes here first. For crash tests only: with
// TARQUELL_KILL_AT_RENAME=<k> in the environment the process is killed
// (SIGKILL) just before its k-th rename.
void BeforeRename();

}  // namespace plat
