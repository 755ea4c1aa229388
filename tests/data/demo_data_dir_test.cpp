// The demo game directory lives under the system's temporary directory, links
// DATA1 by an absolute path, leaves the working directory as it found it, and
// refuses to start without the repository instead of making a dangling link.
#include "data/demo_data_dir.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

std::set<std::string> Entries(const fs::path& dir) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
  return names;
}

bool IsBelow(const fs::path& path, const fs::path& dir) {
  fs::path canonicalDir = fs::weakly_canonical(dir), canonicalPath = fs::weakly_canonical(path);
  auto mismatch = std::mismatch(canonicalDir.begin(), canonicalDir.end(), canonicalPath.begin(), canonicalPath.end());
  return mismatch.first == canonicalDir.end() && canonicalPath != canonicalDir;
}

// Sets TARQUELL_SOURCE_DIR (unset for none) for the scope.
class ScopedSourceDir {
 public:
  explicit ScopedSourceDir(const char* value) {
    if (const char* old = std::getenv("TARQUELL_SOURCE_DIR")) old_ = old;
    if (value)
      setenv("TARQUELL_SOURCE_DIR", value, 1);
    else
      unsetenv("TARQUELL_SOURCE_DIR");
  }
  ~ScopedSourceDir() {
    if (old_)
      setenv("TARQUELL_SOURCE_DIR", old_->c_str(), 1);
    else
      unsetenv("TARQUELL_SOURCE_DIR");
  }

 private:
  std::optional<std::string> old_;
};

TEST(DemoGameDir, LivesInTheTemporaryDirectoryAndLeavesNothingBehind) {
  const fs::path started = fs::current_path();
  const std::set<std::string> before = Entries(started);
  fs::path made;
  {
    demo_test::GameDir game;
    ASSERT_NO_FATAL_FAILURE(game.Open());
    made = game.Path();
    EXPECT_TRUE(IsBelow(made, fs::temp_directory_path())) << made;
    EXPECT_EQ(fs::current_path(), fs::weakly_canonical(made));
    fs::path link = made / "DATA1";
    ASSERT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::read_symlink(link).is_absolute()) << fs::read_symlink(link);
    EXPECT_TRUE(fs::exists(link / "objdefs.dat"));
  }
  EXPECT_EQ(fs::current_path(), started);
  EXPECT_FALSE(fs::exists(fs::symlink_status(made)));
  EXPECT_EQ(Entries(started), before);
}

// What the set-up reports when the repository is not named, or named by a
// relative path: a fatal failure that names the variable, and no link made.
struct MissingSource {
  const char* name;
  const char* value;  // null: unset
};

class DemoGameDirRefuses : public ::testing::TestWithParam<MissingSource> {};

TEST_P(DemoGameDirRefuses, WithoutTheRepository) {
  const fs::path started = fs::current_path();
  const std::set<std::string> before = Entries(started);
  ScopedSourceDir source(GetParam().value);
  demo_test::GameDir game;
  ::testing::TestPartResultArray results;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    game.Open();
  }
  ASSERT_GE(results.size(), 1);
  EXPECT_TRUE(results.GetTestPartResult(0).fatally_failed());
  EXPECT_NE(std::string(results.GetTestPartResult(0).message()).find("TARQUELL_SOURCE_DIR"), std::string::npos)
      << results.GetTestPartResult(0).message();
  EXPECT_FALSE(fs::exists(fs::symlink_status(game.Path() / "DATA1")));
  EXPECT_EQ(Entries(started), before);
}

INSTANTIATE_TEST_SUITE_P(Sources, DemoGameDirRefuses,
                         ::testing::Values(MissingSource{"Unset", nullptr}, MissingSource{"Empty", ""},
                                           MissingSource{"Relative", "."}),
                         [](const ::testing::TestParamInfo<MissingSource>& info) { return info.param.name; });

}  // namespace
