// The one safe-name rule, for names with subfolders and for one entry, and
// the data set's names on real files: a link may not lead out of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/utilities/utilities.h"
#include "gamedata/records_support.h"
#include "support/temp_dir.h"

namespace {

TEST(SafeNameTest, ANameStaysInsideItsDirectory) {
  struct Case {
    const char* name;
    int withSubfolders;
    int asOneEntry;
  } cases[] = {
      {"extra.cfg", 1, 1},
      {"a..b", 1, 1},
      {"...", 1, 1},
      {".hidden", 1, 1},
      {"sub\\inner.dat", 1, 0},
      {"sub/inner.dat", 1, 0},
      {"Zlink\\victim", 1, 0},
      {"", 0, 0},
      {nullptr, 0, 0},
      {".", 0, 0},
      {"..", 0, 0},
      {"sub\\.", 0, 0},
      {"sub\\..", 0, 0},
      {"..\\outside", 0, 0},
      {"sub\\..\\..\\outside", 0, 0},
      {"sub/../../outside", 0, 0},
      {"\\etc\\passwd", 0, 0},
      {"/etc/passwd", 0, 0},
      {"C:\\x.cfg", 0, 0},
      {"C:x", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "<null>");
    EXPECT_EQ(IsNameInsideDirectory(c.name), c.withSubfolders);
    EXPECT_EQ(IsNameInsideDirectory(c.name, NameDepth::kSubfolders), c.withSubfolders);
    EXPECT_EQ(IsNameInsideDirectory(c.name, NameDepth::kOneEntry), c.asOneEntry);
  }
}

TEST(SafeNameTest, DataSetPathsAreMadeOnlyForNamesThatStayInside) {
  std::string path = "unchanged";
  EXPECT_EQ(DataSetFilePath(3, "sub\\a.dat", &path), 1);
  EXPECT_EQ(path, "DATA3\\sub\\a.dat");
  path = "unchanged";
  EXPECT_EQ(DataSetFilePath(3, "..\\a.dat", &path), 0);
  EXPECT_EQ(DataSetFilePath(3, nullptr, &path), 0);
  EXPECT_EQ(path, "unchanged");
  EXPECT_EQ(DataSetFilePath(3, "a.dat", nullptr), 0);
}

// A name the data gives is read from the data set only: a link inside it that
// leads out, to a file or through a directory, is refused with a message; a
// link between its own entries, and a data set that is itself a link, are not.
TEST(SafeNameTest, ALinkOutOfTheDataSetIsRefused) {
  namespace fs = std::filesystem;
  TempDir dir;
  ASSERT_NO_FATAL_FAILURE(WriteBytes("outside/secret.dat", "SECRET\n"));
  ASSERT_NO_FATAL_FAILURE(WriteBytes("real/own.dat", "OWN\n"));
  ASSERT_NO_FATAL_FAILURE(WriteBytes("real/sub/inner.dat", "INNER\n"));
  fs::create_directory_symlink(fs::absolute("real"), "DATA1");
  fs::create_symlink(fs::absolute("outside/secret.dat"), "real/file_out.dat");
  fs::create_symlink("../outside/secret.dat", "real/relative_out.dat");
  fs::create_directory_symlink(fs::absolute("outside"), "real/dir_out");
  fs::create_symlink("/dev/zero", "real/zero.dat");
  fs::create_symlink("own.dat", "real/file_in.dat");
  fs::create_directory_symlink("sub", "real/dir_in");
  fs::create_symlink("gone.dat", "real/dangling.dat");
  fs::create_symlink(fs::absolute("outside/secret.dat"), "real/sub/file_out.dat");
  const struct Case {
    const char* name;
    int accepted;
  } cases[] = {
      {"own.dat", 1},           {"OWN.DAT", 1},           {"sub\\inner.dat", 1}, {"file_in.dat", 1},
      {"dir_in\\inner.dat", 1}, {"missing.dat", 1},       {"file_out.dat", 0},   {"relative_out.dat", 0},
      {"dir_out\\secret.dat", 0}, {"zero.dat", 0},        {"dangling.dat", 0},   {"sub\\file_out.dat", 0},
      {"sub\\missing.dat", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = "unchanged";
    const std::string printed = CaptureOutput([&] { EXPECT_EQ(DataSetFilePath(1, c.name, &path), c.accepted); });
    if (c.accepted) {
      EXPECT_EQ(printed, "");
      EXPECT_EQ(path, std::string("DATA1\\") + c.name);
    } else {
      EXPECT_EQ(printed, std::string("ERROR (DataSetFilePath): DATA1\\") + c.name + " lies outside DATA1, not read\n");
      EXPECT_EQ(path, "unchanged");
    }
  }
  EXPECT_EQ(ReadBytes("outside/secret.dat"), "SECRET\n");
}

}  // namespace
