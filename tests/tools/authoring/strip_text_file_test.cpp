// Stripping data files: the lines that go and stay, line ends, comment
// blocks, and a directory of which only the .dat files are stripped.
#include "tools/authoring/strip_tool.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "gamedata/records_support.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

struct StripCase {
  const char* name;
  std::string in, out;
};

TEST(StripTextFileTest, KeepsOnlyTheLinesThatCount) {
  const StripCase cases[] = {
      {"windows line ends become line feeds", "A: 1\r\nB: 2\r\n", "A: 1\nB: 2\n"},
      {"a run of empty lines disappears", "A: 1\n\n\n\r\n\r\nB: 2\n", "A: 1\nB: 2\n"},
      {"empty lines before the first line go too", "\n\r\nA: 1\n", "A: 1\n"},
      {"the last line keeps having no line end", "A: 1\nB: 2", "A: 1\nB: 2"},
      {"a line beginning with # goes", "# note\nA: 1\n#\n", "A: 1\n"},
      {"blanks before # keep the line", "  # kept\n", "  # kept\n"},
      {"a block runs to a line beginning with */", "/* open text\nA: 1\n  */ inside\n*/ closed\nB: 2\n", "B: 2\n"},
      {"a closing line outside a block goes", "*/\nA: 1\n", "A: 1\n"},
      {"a block never closed takes the rest", "A: 1\n/*\nB: 2\n", "A: 1\n"},
      {"an empty file gives an empty file", "", ""},
      {"a lone carriage return is an empty last line", "A: 1\n\r", "A: 1\n"},
  };
  TempDir dir;
  for (const StripCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(WriteBytes("in.dat", c.in));
    ASSERT_EQ(StripTextFile("in.dat", "out.dat"), 1);
    EXPECT_EQ(ReadBytes("out.dat"), c.out);
  }
}

TEST(StripTextFileTest, MissingSourceFails) {
  TempDir dir;
  const std::string printed = CaptureOutput([] { EXPECT_EQ(StripTextFile("none.dat", "out.dat"), 0); });
  EXPECT_EQ(printed, "ERROR (StripTextFile): Could not open file: none.dat\n");
  EXPECT_FALSE(std::filesystem::exists("out.dat"));
}

TEST(StripTextFileTest, DirectoryStripsDatFilesOnly) {
  TempDir dir;
  std::filesystem::create_directories("src");
  std::filesystem::create_directories("out");
  ASSERT_NO_FATAL_FAILURE(WriteBytes("src/readme.txt", "# text\n"));
  ASSERT_NO_FATAL_FAILURE(WriteBytes("src/map1.dat", "# map\r\nMAP: 1\r\n"));
  ASSERT_NO_FATAL_FAILURE(WriteBytes("src/notes", "# none\n"));
  ASSERT_NO_FATAL_FAILURE(WriteBytes("src/old.DAT", "# upper case\n"));
  int count = -1;
  const std::string printed = CaptureOutput([&] { EXPECT_EQ(StripTextFileDir("src", "out", &count), 1); });
  EXPECT_EQ(count, 1);
  EXPECT_EQ(printed, "map1.dat\nnotes\nold.DAT\nreadme.txt\n");
  EXPECT_EQ(ReadBytes("out/map1.dat"), "MAP: 1\n");
  EXPECT_FALSE(std::filesystem::exists("out/readme.txt"));
  EXPECT_FALSE(std::filesystem::exists("out/old.DAT"));

  const std::string missing = CaptureOutput([&] { EXPECT_EQ(StripTextFileDir("gone", "out", &count), 0); });
  EXPECT_EQ(missing, "ERROR (StripTextFileDir): Directory does not exist: gone\n");
}

// A name holding a backslash cannot be named to the strip: the directory's
// strip fails before it writes anything, instead of leaving the file out.
TEST(StripTextFileTest, ANameThatCannotBeStrippedFailsTheDirectory) {
  TempDir dir;
  ASSERT_NO_FATAL_FAILURE(WriteBytes("src/map1.dat", "# map\nMAP: 1\n"));
  ASSERT_NO_FATAL_FAILURE(WriteBytes("src/odd\\name.dat", "# odd\nODD: 1\n"));
  std::filesystem::create_directories("out");
  int count = -1;
  const std::string printed = CaptureOutput([&] { EXPECT_EQ(StripTextFileDir("src", "out", &count), 0); });
  EXPECT_EQ(printed, "ERROR (StripTextFileDir): A name that cannot be stripped is in src\n");
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(std::filesystem::is_empty("out"));
}

// A file or a directory named two ways is one place: stripping it onto itself
// would empty it, so the strip is refused and the source stays whole.
TEST(StripTextFileTest, OneFileNamedTwoWaysIsRefusedAndKept) {
  TempDir dir;
  const std::string text = "# map\nMAP: 1\n";
  ASSERT_NO_FATAL_FAILURE(WriteBytes("src/map1.dat", text));
  std::filesystem::create_symlink("map1.dat", "src/alias.dat");
  struct TwoNames {
    const char* source;
    const char* destination;
  } const files[] = {{"src/map1.dat", "SRC/MAP1.DAT"}, {"src/map1.dat", "src/./map1.dat"}, {"src/map1.dat", "src/alias.dat"}};
  for (const TwoNames& names : files) {
    SCOPED_TRACE(names.destination);
    const std::string printed =
        CaptureOutput([&] { EXPECT_EQ(StripTextFile(names.source, names.destination), 0); });
    EXPECT_EQ(printed, "ERROR (StripTextFile): Source and destination are the same file: src/map1.dat\n");
    EXPECT_EQ(ReadBytes("src/map1.dat"), text);
    EXPECT_TRUE(std::filesystem::is_symlink("src/alias.dat"));
  }
  std::filesystem::remove("src/alias.dat");
  for (const char* destination : {"src/", "SRC", "src/."}) {
    SCOPED_TRACE(destination);
    int count = -1;
    const std::string printed = CaptureOutput([&] { EXPECT_EQ(StripTextFileDir("src", destination, &count), 0); });
    EXPECT_EQ(count, 0);
    EXPECT_EQ(printed, "map1.dat\nERROR (StripTextFile): Source and destination are the same file: src/map1.dat\n");
    EXPECT_EQ(ReadBytes("src/map1.dat"), text);
  }
}

// A FIFO or a device as the source is refused before a byte is read: the
// strip neither waits for a writer nor reads without end, and writes nothing.
TEST(StripTextFileTest, ASourceThatIsNoFileIsRefused) {
  TempDir dir;
  ASSERT_EQ(mkfifo("fifo.dat", 0600), 0);
  std::filesystem::create_symlink("/dev/zero", "zero.dat");
  for (const char* source : {"fifo.dat", "zero.dat"}) {
    SCOPED_TRACE(source);
    const std::string expected = std::string("ERROR (StripTextFile): Not a regular file: ") + source + "\n";
    // In a child, so that an open or a read that waits ends there.
    const int outcome = RunInChildWithin(5, [&] {
      const std::string printed = CaptureOutput([&] { return StripTextFile(source, "out.dat"); });
      return printed == expected ? 2 : 0;
    });
    EXPECT_EQ(outcome, 2);
    EXPECT_FALSE(std::filesystem::exists("out.dat"));
    EXPECT_FALSE(std::filesystem::exists("out.dat.tmp"));
  }
  EXPECT_TRUE(std::filesystem::is_fifo("fifo.dat"));
}

}  // namespace
