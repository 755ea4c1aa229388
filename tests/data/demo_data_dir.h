// The demo data set as the game sees it: a game directory in the build tree
// whose DATA1 points at the repository's data/DATA1 (as scripts/play.sh sets
// it up), made the working directory while a test runs. Nothing is written
// into the source tree.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace demo_test {

namespace fs = std::filesystem;

// The repository root, from the environment ctest sets.
inline fs::path SourceRoot() {
  const char* root = std::getenv("TARQUELL_SOURCE_DIR");
  return root ? fs::path(root) : fs::path();
}
inline fs::path DataSetDir() { return SourceRoot() / "data" / "DATA1"; }
inline fs::path SourcesDir() { return SourceRoot() / "data" / "source"; }

// The tests' working directory in the build tree, as the program started in it.
inline const fs::path kTestsDir = fs::current_path();

// A folder of its own under the tests' working directory, removed at the
// end; tests may run side by side, so each gets a fresh name.
class ScopedBuildDir {
 public:
  explicit ScopedBuildDir(const std::string& name) {
    std::string pattern = (kTestsDir / (name + "_XXXXXX")).string();
    if (mkdtemp(pattern.data())) path_ = pattern;
    EXPECT_FALSE(path_.empty()) << "cannot make " << pattern;
  }
  ~ScopedBuildDir() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  ScopedBuildDir(const ScopedBuildDir&) = delete;
  ScopedBuildDir& operator=(const ScopedBuildDir&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// Where the pictures for people to look at go; kept after the run.
inline fs::path PictureDir() {
  fs::path dir = kTestsDir / "demo_pictures";
  fs::create_directories(dir);
  return dir;
}

class GameDir {
 public:
  GameDir() : previous_(fs::current_path()), root_("demo_game") {
    fs::create_directory_symlink(DataSetDir(), root_.Path() / "DATA1");
    fs::current_path(root_.Path());
  }
  ~GameDir() { fs::current_path(previous_); }
  GameDir(const GameDir&) = delete;
  GameDir& operator=(const GameDir&) = delete;

 private:
  fs::path previous_;
  ScopedBuildDir root_;
};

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
