// A file replaced whole or not at all. The new content is written under
// "<path>.tmp", checked, put on the disk and renamed over the old file, so a
// writer cut off at any moment leaves either the old file or the new one,
// never a part of either. Every file of a save is written this way.
#pragma once

#include <cstdio>
#include <string>

class CAtomicFile {
 public:
  CAtomicFile() = default;
  ~CAtomicFile();  // a file not committed is thrown away; the old one stays
  CAtomicFile(const CAtomicFile&) = delete;
  CAtomicFile& operator=(const CAtomicFile&) = delete;

  // Creates the temporary file, empty, for binary writing. 1 / 0.
  int Open(const char* path);
  // The same, starting from a copy of the current file when there is one,
  // for a writer that adds to it. 1 / 0.
  int OpenAppend(const char* path);
  // For a writer that opens the file itself: names the temporary file and
  // opens nothing; the writer writes TemporaryPath() before Commit. 1 / 0.
  int Begin(const char* path);

  FILE* Get() const { return file_; }
  const char* TemporaryPath() const { return temporary_.c_str(); }

  // 1 when the new file is whole on the disk and in place of the old one;
  // 0 after any failed write, flush or rename, with the old file unchanged.
  int Commit();
  void Discard();

 private:
  std::string path_;
  std::string temporary_;
  FILE* file_ = nullptr;
  bool active_ = false;
};

// The bytes as the whole new content of path, through a CAtomicFile. 1 / 0.
int WriteFileAtomically(const char* path, const std::string& bytes);

// The suffix of the temporary files; what a writer that was cut off left
// behind ends with it.
const char* GetAtomicFileSuffix();
