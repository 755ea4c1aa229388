// A file replaced whole or not at all: the one writer of every file the
// program makes. The new content is written under "<path>.tmp", created
// afresh so that nothing standing at that name is written through, checked,
// put on the disk and renamed over the old file, so a writer cut off at any
// moment leaves either the old file or the new one, never a part of either.
// A link standing as the file is replaced itself, never written through.
#pragma once

#include <cstdio>
#include <string>

#include "platform/files.h"

class CAtomicFile {
 public:
  CAtomicFile() = default;
  ~CAtomicFile();  // a file not committed is thrown away; the old one stays
  CAtomicFile(const CAtomicFile&) = delete;
  CAtomicFile& operator=(const CAtomicFile&) = delete;

  // Creates the temporary file, empty, for binary writing. 1 / 0.
  int Open(const char* path);
  int Open(const plat::NativePath& path);
  // The same, starting from a copy of the current file when a regular file
  // stands there, for a writer that adds to it. 1 / 0.
  int OpenAppend(const char* path);

  FILE* Get() const { return file_; }

  // 1 when the new file is whole on the disk and in place of the old one;
  // 0 after any failed write, flush or rename, with the old file unchanged.
  int Commit();
  void Discard();
  // Ends a writer's run: Commit when it wrote everything, else the failure
  // noted as the last error (errno of the failed write, EIO without one) and
  // the new file thrown away, so the caller's message names its own cause.
  // Clear errno before writing. 1 / 0.
  int Finish(int written);

 private:
  plat::NativePath path_;
  FILE* file_ = nullptr;
};

// The bytes as the whole new content of path, through a CAtomicFile. 1 / 0.
int WriteFileAtomically(const char* path, const std::string& bytes);
int WriteFileAtomically(const plat::NativePath& path, const std::string& bytes);

// The suffix of the temporary files; what a writer that was cut off left
// behind ends with it.
const char* GetAtomicFileSuffix();
