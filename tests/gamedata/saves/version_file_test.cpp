// version.dat of a save directory.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "gamedata/saves/save_area.h"
#include "gamedata/save_files_support.h"
#include "support/child_process.h"

namespace {

// Checks version.dat in both directions: exact bytes from the writers, and from LoadVersionFile
// the text it stores through its pointer. That text is a malloc'ed string which the caller frees.
class VersionFileTest : public SaveFilesTest {
 protected:
  // The version LoadVersionFile reads from the given bytes ("<unset>" when none).
  std::string VersionFrom(const std::string& bytes, const char* before = nullptr) {
    Write("dir/version.dat", bytes);
    // A preset value must come from strdup, because the loader may replace it and the result is
    // released with free.
    char* version = before ? strdup(before) : nullptr;
    EXPECT_EQ(LoadVersionFile("dir", &version), 1);
    // Turns a null pointer into a visible marker, so that a file without a version differs from
    // one holding a word.
    std::string read = version ? version : "<unset>";
    free(version);
    return read;
  }
};

// A null version writes the header alone, and reading that back gives no version, not an empty
// string.
TEST_F(VersionFileTest, WrittenExactlyAndReadBack) {
  MakeDir("save/Default2");
  ASSERT_EQ(SaveDefaultVersionFile(2, "1.4b"), 1);
  EXPECT_EQ(ReadBytes("save/Default2/version.dat"), "KESTRELVAN1987 DATA V1\n\nMAIN: 1.4b\n");
  char* version = nullptr;
  EXPECT_EQ(LoadVersionFile("save\\Default2", &version), 1);
  ASSERT_NE(version, nullptr);
  EXPECT_STREQ(version, "1.4b");
  free(version);

  ASSERT_EQ(SaveDirVersionFile("save\\Default2", nullptr), 1);
  EXPECT_EQ(ReadBytes("save/Default2/version.dat"), "KESTRELVAN1987 DATA V1\n\n");
  EXPECT_EQ(VersionFrom(ReadBytes("save/Default2/version.dat")), "<unset>");
}

TEST_F(VersionFileTest, ReadingRules) {
  const std::string header = "KESTRELVAN1987 DATA V1\n\n";
  // Carriage returns, comment lines and unknown keys are skipped, and of the text after MAIN: just
  // the first word counts.
  EXPECT_EQ(VersionFrom("KESTRELVAN1987 DATA V1\r\n# comment\r\nOTHER: 9\r\nMAIN: 2.0 extra words\r\n"), "2.0");
  // With several MAIN: lines, the last one wins.
  EXPECT_EQ(VersionFrom(header + "MAIN: 1\nMAIN: 3\n"), "3");
  // MAIN: without a word stores no text; a missing file leaves what was there.
  EXPECT_EQ(VersionFrom(header + "MAIN:\n", "old"), "<unset>");
  EXPECT_EQ(VersionFrom(header + "MAIN: \n", "old"), "<unset>");
  char* version = strdup("kept");
  EXPECT_EQ(LoadVersionFile("nowhere", &version), 1);
  EXPECT_STREQ(version, "kept");
  free(version);
  // A null target is accepted when the file is absent.
  EXPECT_EQ(LoadVersionFile("nowhere", nullptr), 1);
}

// A version file that is there and cannot be read fails its reader with
// the load's error line naming it; *version is left alone. Only an absent
// file reads as no version.
TEST_F(VersionFileTest, AFileThatIsThereAndCannotBeReadIsReportedByName) {
  struct Case {
    const char* what;
    std::function<void()> make;
    // Text the error line must contain, or null where the common start of the line is enough.
    const char* reason;
  };
  // Opening a FIFO for reading waits for a writer, so the reader has to recognise it beforehand or
  // the test would hang. The zero-byte row passes its length, 9, because a plain string literal
  // would end at the zero.
  const Case cases[] = {
      {"a directory", [] { MakeDir("dir/version.dat"); }, nullptr},
      {"a FIFO", [] { ASSERT_EQ(mkfifo("dir/version.dat", 0600), 0); }, nullptr},
      {"past 64 KiB", [] { Write("dir/version.dat", "MAIN: 1\n" + std::string(70000, '#')); }, nullptr},
      {"a zero byte", [] { Write("dir/version.dat", std::string("MAIN: 1\0\n", 9)); }, "not a version file"},
      {"binary bytes", [] { Write("dir/version.dat", "\x01\x02MAIN: 3\n"); }, "not a version file"},
      // What the writer never leaves: no file without its header line, none
      // whose last line has no end (the version may have lost characters).
      {"empty", [] { Write("dir/version.dat", ""); }, "empty"},
      {"cut inside its header", [] { Write("dir/version.dat", "KESTRELVAN19"); }, "not a version file"},
      {"without its header", [] { Write("dir/version.dat", "MAIN: 1.0\n"); }, "not a version file"},
      {"cut inside its last line", [] { Write("dir/version.dat", "KESTRELVAN1987 DATA V1\n\nMAIN: 1.0"); },
       "cut short inside its last line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case may have left a directory or a FIFO under the name version.dat, which the
    // next one could not simply write over.
    std::filesystem::remove_all("dir");
    MakeDir("dir");
    // An ASSERT inside make leaves only that lambda; this wrapper stops the test as well.
    ASSERT_NO_FATAL_FAILURE(c.make());
    char* version = strdup("kept");
    testing::internal::CaptureStdout();
    EXPECT_EQ(LoadVersionFile("dir", &version), 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    // Searching backwards from position 0 can match at the very start alone, so the printed text
    // must begin with this line.
    EXPECT_EQ(printed.rfind("ERROR: Could not load the saved game: dir\\version.dat: ", 0), 0u) << printed;
    if (c.reason) {
      EXPECT_NE(printed.find(c.reason), std::string::npos) << printed;
    }
    EXPECT_STREQ(version, "kept");
    free(version);
  }
  std::filesystem::remove_all("dir");
  MakeDir("dir");
  char* version = strdup("kept");
  EXPECT_EQ(LoadVersionFile("dir", &version), 1);
  EXPECT_STREQ(version, "kept");
  free(version);
}

// A 200-character directory and a 3000-character version must come through uncut in both writing
// and reading. A failed open has to name the path and the system's reason.
TEST_F(VersionFileTest, LongPathsAndWordsAreWholeAndFailuresReported) {
  std::string directory(200, 'd');
  MakeDir(directory);
  std::string longVersion(3000, 'v');
  ASSERT_EQ(SaveDirVersionFile(directory.c_str(), longVersion.c_str()), 1);
  char* version = nullptr;
  LoadVersionFile(directory.c_str(), &version);
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(std::string(version), longVersion);
  free(version);

  testing::internal::CaptureStdout();
  EXPECT_EQ(SaveVersionFile("no/such/dir/version.dat", "1"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "ERROR (SaveVersionFile): Could not open no/such/dir/version.dat: No such file or directory\n");
}

// The new file would take 5031 bytes: 24 of header, 6 for "MAIN: ", 5000 of version and a newline.
// The limit stops it at 100, so the writer must return 0, keep the 34-byte old file and remove its
// temporary one.
TEST_F(VersionFileTest, AShortWriteFailsAndKeepsTheOldFile) {
  MakeDir("save/Default1");
  ASSERT_EQ(SaveDefaultVersionFile(1, "1.0"), 1);
  std::string longVersion(5000, 'v');
  // The disk fills up after 100 bytes.
  EXPECT_EQ(RunWithFileSizeLimit(100, [&] { return SaveDefaultVersionFile(1, longVersion.c_str()); }), 0);
  EXPECT_EQ(ReadBytes("save/Default1/version.dat"), "KESTRELVAN1987 DATA V1\n\nMAIN: 1.0\n");
  EXPECT_FALSE(Exists("save/Default1/version.dat.tmp"));
}

}  // namespace
