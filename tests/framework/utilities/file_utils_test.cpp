// The one safe-name rule, for names with subfolders and for one entry.
#include <gtest/gtest.h>

#include <string>

#include "framework/utilities/utilities.h"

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

}  // namespace
