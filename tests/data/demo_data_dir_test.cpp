// The demo game directory lives under the system's temporary directory, links
// DATA1 by an absolute path, leaves the working directory as it found it,
// takes the repository from the environment or else the one the tests were
// built from, and refuses a relative one instead of making a dangling link.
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

#include "support/source_root.h"
#include "support/temp_dir.h"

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

// Sets the repository's variable (unset for none) for the scope.
class ScopedSourceDir {
 public:
  explicit ScopedSourceDir(const char* value) {
    if (const char* old = std::getenv(kSourceRootVariable)) old_ = old;
    if (value)
      setenv(kSourceRootVariable, value, 1);
    else
      unsetenv(kSourceRootVariable);
  }
  ~ScopedSourceDir() {
    if (old_)
      setenv(kSourceRootVariable, old_->c_str(), 1);
    else
      unsetenv(kSourceRootVariable);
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

// Where DATA1 links to: the variable's repository when it is set, else the
// one the tests were built from, whatever the working directory.
TEST(DemoGameDir, LinksTheNamedRepositoryElseTheBuiltOne) {
  TempDir other(TempDir::kStay);
  fs::create_directories(other.Native("data/DATA1"));
  struct Case {
    const char* value;  // null: unset
    fs::path linked;
  };
  const Case cases[] = {{nullptr, fs::path(TARQUELL_SOURCE_DIR_DEFAULT) / "data" / "DATA1"},
                        {other.Root().c_str(), fs::path(other.Native("data/DATA1"))}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "unset");
    ScopedSourceDir source(c.value);
    demo_test::GameDir game;
    ASSERT_NO_FATAL_FAILURE(game.Open());
    EXPECT_EQ(fs::read_symlink(game.Path() / "DATA1"), c.linked);
  }
}

// What the set-up reports when the repository is named by an empty or a
// relative path: a fatal failure that names the variable, and no link made.
struct MissingSource {
  const char* name;
  const char* value;
};

class DemoGameDirRefuses : public ::testing::TestWithParam<MissingSource> {};

TEST_P(DemoGameDirRefuses, ARepositoryNamedByARelativePath) {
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
  EXPECT_NE(std::string(results.GetTestPartResult(0).message()).find(kSourceRootVariable), std::string::npos)
      << results.GetTestPartResult(0).message();
  EXPECT_FALSE(fs::exists(fs::symlink_status(game.Path() / "DATA1")));
  EXPECT_EQ(Entries(started), before);
}

INSTANTIATE_TEST_SUITE_P(Sources, DemoGameDirRefuses,
                         ::testing::Values(MissingSource{"Empty", ""}, MissingSource{"Relative", "."}),
                         [](const ::testing::TestParamInfo<MissingSource>& info) { return info.param.name; });

}  // namespace
