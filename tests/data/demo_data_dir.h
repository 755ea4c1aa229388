// The demo data set as the game sees it: a game directory under the system's
// temporary directory whose DATA1 points at the repository's data/DATA1 (as
// scripts/play.sh sets it up), made the working directory while a test runs.
// Nothing is written into the source tree or where the test was started.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "support/source_root.h"
#include "support/temp_dir.h"

namespace demo_test {

namespace fs = std::filesystem;

using ::SourceRoot;
inline fs::path DataSetDir() { return SourceRoot() / "data" / "DATA1"; }
inline fs::path SourcesDir() { return SourceRoot() / "data" / "source"; }

// Fails the test unless the repository is named by an absolute path: a link
// to a relative one would dangle once the test has left the directory it was
// started in. Call through ASSERT_NO_FATAL_FAILURE.
inline void RequireSourceRoot() {
  ASSERT_TRUE(SourceRoot().is_absolute())
      << kSourceRootVariable << " must give the repository's absolute path, not \"" << SourceRoot().string()
      << "\" (unset, the repository the tests were built from is used)";
  ASSERT_TRUE(fs::is_directory(DataSetDir()))
      << DataSetDir() << " is not a directory: " << kSourceRootVariable << " must name the repository";
}

// Where the pictures for people to look at go: the tests' folder in the build
// tree, whatever the working directory; kept after the run.
inline fs::path PictureDir() {
  fs::path dir = fs::path(TARQUELL_TEST_BINARY_DIR) / "demo_pictures";
  fs::create_directories(dir);
  return dir;
}

// A fresh temporary directory, the working directory while it lives. Open()
// links its DATA1 to the repository's data set.
class GameDir {
 public:
  GameDir() = default;
  GameDir(const GameDir&) = delete;
  GameDir& operator=(const GameDir&) = delete;

  // Call through ASSERT_NO_FATAL_FAILURE: without the repository nothing is linked.
  void Open() {
    ASSERT_NO_FATAL_FAILURE(RequireSourceRoot());
    ASSERT_FALSE(root_.Root().empty());
    std::error_code error;
    fs::create_directory_symlink(DataSetDir(), Path() / "DATA1", error);
    ASSERT_FALSE(error) << "cannot link " << (Path() / "DATA1") << ": " << error.message();
  }
  fs::path Path() const { return root_.Root(); }

 private:
  TempDir root_;
};

// DATA1 in the working directory as a copy of the demo's data set, so that a
// test may put a file of its own in a file's place, and no link in it leads
// out of it (the data set reads none that does). Call through
// ASSERT_NO_FATAL_FAILURE.
inline void CopyDataSetFiles() {
  ASSERT_NO_FATAL_FAILURE(RequireSourceRoot());
  std::error_code error;
  fs::copy(DataSetDir(), "DATA1", fs::copy_options::recursive, error);
  ASSERT_FALSE(error) << "cannot copy " << DataSetDir() << ": " << error.message();
}

using ::ReadBytes;  // paths convert to their strings

// The lines of printed text that report a fault.
inline std::vector<std::string> FaultLines(const std::string& printed) {
  std::vector<std::string> faults;
  size_t start = 0;
  while (start < printed.size()) {
    size_t end = printed.find('\n', start);
    if (end == std::string::npos) end = printed.size();
    std::string line = printed.substr(start, end - start);
    if (line.find("ERROR") != std::string::npos || line.find("WARNING") != std::string::npos)
      faults.push_back(line);
    start = end + 1;
  }
  return faults;
}

}  // namespace demo_test
