#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/system_errors.h"
#include "support/child_process.h"

namespace {

class FilesTest : public ::testing::Test {
 protected:
  // The tests work in a fresh temporary directory; the one they started in
  // is the working directory again before that is deleted.
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "tq_files_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    ASSERT_EQ(chdir(root_.c_str()), 0);
  }
  void TearDown() override {
    if (!previous_.empty()) std::filesystem::current_path(previous_);
    std::error_code error;
    if (!root_.empty()) std::filesystem::remove_all(root_, error);
    EXPECT_FALSE(error) << root_ << ": " << error.message();
  }
  static void Write(const char* path, const std::string& bytes) {
    FILE* file = fopen(path, "wb");
    ASSERT_NE(file, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
  }
  static std::string ReadAll(FILE* file) {
    std::string text;
    int ch;
    while ((ch = fgetc(file)) != EOF) text += static_cast<char>(ch);
    fclose(file);
    return text;
  }
  // Gives a directory the same old modification time each time, as a
  // directory left alone would have, or one changed again within its time's
  // resolution.
  static void MakeOld(const char* path) {
    const struct timespec old[2] = {{1577836800, 0}, {1577836800, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path, old, 0), 0) << path;
  }
  std::string root_;
  std::filesystem::path previous_;
};

// The fixture's own set-up and tear-down, run by hand.
class FilesTestLifecycle : public FilesTest {
 public:
  using FilesTest::SetUp;
  using FilesTest::TearDown;
  void TestBody() override {}
};

TEST(FilesTestFixture, TheWorkingDirectoryComesBackBeforeTheTemporaryOneIsDeleted) {
  const std::filesystem::path started = std::filesystem::current_path();
  std::string root;
  {
    FilesTestLifecycle fixture;
    ASSERT_NO_FATAL_FAILURE(fixture.SetUp());
    root = std::filesystem::current_path().string();
    EXPECT_NE(std::filesystem::current_path(), started);
    fixture.TearDown();
  }
  std::error_code error;
  EXPECT_EQ(std::filesystem::current_path(error), started) << error.message();
  EXPECT_FALSE(std::filesystem::exists(root));
}

TEST_F(FilesTest, BackslashesAndLetterCaseFindTheFile) {
  ASSERT_EQ(mkdir("DATA1", 0755), 0);
  ASSERT_EQ(mkdir("DATA1/Maps", 0755), 0);
  Write("DATA1/Maps/MapSet.dat", "x");
  struct Case {
    const char* asked;
    const char* mapped;
  } cases[] = {
      {"DATA1\\Maps\\MapSet.dat", "DATA1/Maps/MapSet.dat"},
      {"data1\\MAPS\\mapset.DAT", "DATA1/Maps/MapSet.dat"},
      {"Data1/maps/", "DATA1/Maps/"},
      {"DATA1\\missing\\file.dat", "DATA1/missing/file.dat"},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::MapPath(c.asked), c.mapped) << c.asked;
  EXPECT_EQ(plat::FileExists("data1\\maps\\MAPSET.dat"), 1);
  EXPECT_EQ(plat::FileExists("data1\\maps\\other.dat"), 0);
}

TEST_F(FilesTest, WritingReusesTheEntryThatDiffersInCase) {
  ASSERT_EQ(mkdir("save", 0755), 0);
  Write("save/PC.dat", "old");
  FILE* file = plat::OpenFile("SAVE\\pc.dat", "wb");
  ASSERT_NE(file, nullptr);
  fputs("new", file);
  fclose(file);
  std::vector<plat::DirEntry> entries;
  ASSERT_EQ(plat::ListDir("save", &entries), 1);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "PC.dat");
  EXPECT_EQ(ReadAll(fopen("save/PC.dat", "rb")), "new");
}

TEST_F(FilesTest, TextReadsSeeLineFeedsForCrLf) {
  Write("crlf.txt", "A: 1\r\nB: two\r\n\r\nC\r\r\nmid\rdle\nlast\r");
  FILE* text = plat::OpenFile("crlf.txt", "r");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(ReadAll(text), "A: 1\nB: two\n\nC\nmid\rdle\nlast");  // the last line's lone CR is its end
  // scanf-style reading and seeking work on the converted text.
  FILE* again = plat::OpenFile("CRLF.TXT", "rt");
  ASSERT_NE(again, nullptr);
  char key[8];
  int value = 0;
  ASSERT_EQ(fscanf(again, "%7s %d", key, &value), 2);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(ftell(again), 4);
  fseek(again, 0, SEEK_SET);
  EXPECT_EQ(fgetc(again), 'A');
  fclose(again);
  // Binary reads are untouched.
  EXPECT_EQ(ReadAll(plat::OpenFile("crlf.txt", "rb")).size(), 33u);
}

TEST_F(FilesTest, ListingIsSortedAndMarksDirectoriesAndLinks) {
  Write("b.txt", "");
  Write("a.txt", "");
  ASSERT_EQ(plat::MakeDir("c"), 1);
  ASSERT_EQ(symlink("c", "d"), 0);
  std::vector<plat::DirEntry> entries;
  ASSERT_EQ(plat::ListDir(".", &entries), 1);
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].name, "a.txt");
  EXPECT_EQ(entries[2].name, "c");
  EXPECT_EQ(entries[2].isDirectory, 1);
  EXPECT_EQ(entries[3].isLink, 1);
  EXPECT_EQ(entries[3].isDirectory, 0);
  EXPECT_EQ(plat::ListDir("nowhere", &entries), 0);
}

TEST_F(FilesTest, NativePathsTakeANameAsOneEntry) {
  ASSERT_EQ(mkdir("Dir", 0755), 0);
  Write("Dir/file", "mapped");
  Write("dir\\file", "native");  // one entry whose name holds a backslash
  plat::NativePath odd = plat::JoinNative(plat::NativePath{"."}, "dir\\file");
  EXPECT_EQ(odd.text, "./dir\\file");
  EXPECT_EQ(ReadAll(plat::OpenFile(odd, "rb")), "native");
  EXPECT_EQ(ReadAll(plat::OpenFile("dir\\file", "rb")), "mapped");  // the mapped form goes into Dir
  EXPECT_EQ(plat::JoinNative(plat::NativePath{"a/"}, "b").text, "a/b");
  EXPECT_EQ(plat::JoinNative(plat::NativePath{""}, "b").text, "b");

  ASSERT_EQ(symlink("Dir", "link"), 0);
  ASSERT_EQ(symlink("nowhere", "dangling"), 0);
  EXPECT_EQ(plat::GetEntryKind(plat::NativePath{"link"}), plat::EntryKind::kLink);
  EXPECT_EQ(plat::GetEntryKind(plat::NativePath{"dangling"}), plat::EntryKind::kLink);
  EXPECT_EQ(plat::GetEntryKind(plat::NativePath{"Dir"}), plat::EntryKind::kDirectory);
  EXPECT_EQ(plat::GetEntryKind(odd), plat::EntryKind::kFile);
  EXPECT_EQ(plat::GetEntryKind(plat::NativePath{"missing"}), plat::EntryKind::kMissing);
}

// A copy or a new file never writes through a link at the target: not to a
// file, not to a directory's entry, not to a name that does not exist yet.
TEST_F(FilesTest, WritingRefusesALinkAtTheTarget) {
  Write("victim", "untouched");
  Write("source", "new");
  ASSERT_EQ(symlink("victim", "to_file"), 0);
  ASSERT_EQ(symlink("created", "to_nothing"), 0);
  EXPECT_EQ(plat::CopyFile("source", "to_file", 0), 0);
  EXPECT_EQ(plat::CopyFile("source", "to_nothing", 0), 0);
  EXPECT_EQ(plat::CopyFile("source", "to_nothing", 1), 0);
  EXPECT_EQ(ReadAll(fopen("victim", "rb")), "untouched");
  EXPECT_EQ(access("created", F_OK), -1);

  // A replacement replaces the link itself; its target stays as it was.
  ASSERT_EQ(plat::ReplaceFileWith(plat::NativePath{"to_file"}, "made"), 1);
  EXPECT_EQ(plat::GetEntryKind(plat::NativePath{"to_file"}), plat::EntryKind::kFile);
  EXPECT_EQ(ReadAll(fopen("victim", "rb")), "untouched");
  ASSERT_EQ(plat::ReplaceFileWith(plat::NativePath{"fresh"}, "made"), 1);
  EXPECT_EQ(ReadAll(fopen("fresh", "rb")), "made");
  EXPECT_EQ(plat::CopyFile("source", "fresh", 0), 1);  // a real file is overwritten
  EXPECT_EQ(ReadAll(fopen("fresh", "rb")), "new");
}

// Whole-file reads and copies, around the sizes they read in: every byte
// comes through, however the file's recorded size compares with its bytes.
TEST_F(FilesTest, WholeFileReadsAndCopiesKeepEveryByte) {
  for (size_t size : {size_t{0}, size_t{1}, size_t{65535}, size_t{65536}, size_t{65537}, size_t{200003}}) {
    std::string bytes;
    for (size_t i = 0; i < size; ++i) bytes.push_back(static_cast<char>(i % 7 == 0 ? '\r' : 'a' + i % 23));
    Write("whole", bytes);
    std::string read = "stale";
    ASSERT_EQ(plat::ReadFileBytes(plat::NativePath{"whole"}, &read, size), 1) << size;
    EXPECT_EQ(read, bytes) << size;
    if (bytes.empty() || bytes.back() != '\r') {  // no CR LF and no CR at the end: text is the same
      EXPECT_EQ(ReadAll(plat::OpenFile("whole", "r")), bytes) << size;
    }
    ASSERT_EQ(plat::CopyFile("whole", "copy", 0), 1) << size;
    EXPECT_EQ(ReadAll(fopen("copy", "rb")), bytes) << size;
    FILE* open = fopen("whole", "rb");
    EXPECT_EQ(plat::OpenFileLength(open), static_cast<long>(size));
    fclose(open);
  }
  // A file whose recorded size is 0 though it has bytes, as the system's own
  // files are, is read to its end all the same.
  std::string expected = ReadAll(fopen("/proc/self/cmdline", "rb"));
  ASSERT_FALSE(expected.empty());
  std::string read;
  ASSERT_EQ(plat::ReadFileBytes(plat::NativePath{"/proc/self/cmdline"}, &read, 1 << 20), 1);
  EXPECT_EQ(read, expected);
  // A directory is no file to read; a missing file does not open.
  ASSERT_EQ(plat::MakeDir("dir"), 1);
  EXPECT_EQ(plat::ReadFileBytes(plat::NativePath{"dir"}, &read, 1 << 20), 0);
  EXPECT_EQ(plat::LastError(), plat::kErrorNotRegularFile);
  EXPECT_EQ(plat::OpenFile("dir", "r"), nullptr);
  EXPECT_EQ(plat::OpenFile("dir", "rb"), nullptr);
  EXPECT_EQ(read, "");
  read = "stale";
  EXPECT_EQ(plat::ReadFileBytes(plat::NativePath{"missing"}, &read, 1 << 20), 0);
  EXPECT_EQ(read, "");
  EXPECT_EQ(plat::OpenFileLength(nullptr), -1);
}

// Only a regular file is read or copied: a FIFO would wait for a writer for
// ever and a device never end. Each try runs in a child that a call waiting
// on the FIFO cannot outlive; the copy's target keeps its bytes.
TEST_F(FilesTest, OnlyARegularFileIsReadOrCopied) {
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  ASSERT_EQ(symlink("/dev/zero", "zero_link"), 0);
  Write("copy", "kept");
  struct Reader {
    const char* name;
    int (*read)(const char* source);
  };
  const Reader readers[] = {
      {"whole-file read",
       [](const char* source) {
         std::string bytes;
         return plat::ReadFileBytes(plat::NativePath{source}, &bytes, 1 << 20);
       }},
      {"text open",
       [](const char* source) {
         FILE* file = plat::OpenFile(source, "r");
         if (file) fclose(file);
         return file ? 1 : 0;
       }},
      {"binary open",
       [](const char* source) {
         FILE* file = plat::OpenFile(source, "rb");
         if (file) fclose(file);
         return file ? 1 : 0;
       }},
      {"copy", [](const char* source) { return plat::CopyFile(source, "copy", 0); }},
  };
  for (const char* source : {"fifo", "/dev/zero", "zero_link"}) {
    for (const Reader& reader : readers) {
      SCOPED_TRACE(std::string(reader.name) + " of " + source);
      // 2: refused for its kind; 1: read; 0: refused for another reason.
      const int outcome = RunInChildWithin(5, [&] {
        return reader.read(source) ? 1 : plat::LastError() == plat::kErrorNotRegularFile ? 2 : 0;
      });
      EXPECT_EQ(outcome, 2);
      EXPECT_EQ(ReadAll(fopen("copy", "rb")), "kept");
      EXPECT_EQ(access("copy.tmp", F_OK), -1);
      struct stat info;
      ASSERT_EQ(lstat("fifo", &info), 0);
      EXPECT_TRUE(S_ISFIFO(info.st_mode));
    }
  }
  EXPECT_EQ(plat::ErrorText(plat::kErrorNotRegularFile), "Not a regular file");
}

// A whole-file read stops at the limit its caller gives: past it the read
// fails as too large, and nothing of the file is kept.
TEST_F(FilesTest, AWholeFileReadPastItsLimitFails) {
  Write("big", std::string(4097, 'x'));
  std::string read = "stale";
  EXPECT_EQ(plat::ReadFileBytes(plat::NativePath{"big"}, &read, 4096), 0);
  EXPECT_EQ(plat::LastError(), EFBIG);
  EXPECT_EQ(read, "");
  EXPECT_EQ(plat::ReadFileBytes(plat::NativePath{"big"}, &read, 4097), 1);
  EXPECT_EQ(read.size(), 4097u);
}

TEST_F(FilesTest, CopyRenameRemove) {
  Write("one", "12345");
  EXPECT_EQ(plat::CopyFile("ONE", "two", 1), 1);
  EXPECT_EQ(plat::CopyFile("one", "two", 1), 0);
  EXPECT_EQ(plat::FileSize("two"), 5);
  EXPECT_EQ(plat::RenameFile("two", "three"), 1);
  EXPECT_EQ(plat::FileExists("two"), 0);
  EXPECT_EQ(plat::RemoveFile("THREE"), 1);
  EXPECT_EQ(plat::RemoveFile("three"), 0);
  EXPECT_NE(plat::LastError(), 0);
  EXPECT_FALSE(plat::ErrorText(plat::LastError()).empty());
}

// A letter-case match is looked up in a listing kept for the directory; what
// the program changes in the directory is seen at once, even when the
// directory's time does not show the change.
TEST_F(FilesTest, CaseMatchesFollowTheDirectorysChanges) {
  ASSERT_EQ(mkdir("Save", 0755), 0);
  ASSERT_EQ(mkdir("Save/Maps", 0755), 0);
  Write("Save/Maps/Map1.dat", "1");
  ASSERT_NO_FATAL_FAILURE(MakeOld("Save"));
  ASSERT_NO_FATAL_FAILURE(MakeOld("Save/Maps"));
  ASSERT_NO_FATAL_FAILURE(MakeOld("."));
  EXPECT_EQ(plat::MapPath("save\\PC.dat"), "Save/PC.dat");  // a miss: PC.dat is not there yet

  // A file made after the miss is found in any case.
  FILE* made = plat::OpenFile("SAVE\\pc.DAT", "wb");
  ASSERT_NE(made, nullptr);
  fclose(made);
  ASSERT_NO_FATAL_FAILURE(MakeOld("Save"));
  EXPECT_EQ(plat::MapPath("save\\PC.dat"), "Save/pc.DAT");
  EXPECT_EQ(plat::FileExists("SAVE/Pc.Dat"), 1);

  // A removed file is not found; one made by the safe writer is.
  EXPECT_EQ(plat::RemoveFile("save/pc.dat"), 1);
  ASSERT_NO_FATAL_FAILURE(MakeOld("Save"));
  EXPECT_EQ(plat::FileExists("save/PC.DAT"), 0);
  ASSERT_EQ(plat::ReplaceFileWith(plat::NativePath{"Save/Party.dat"}, "p"), 1);
  ASSERT_NO_FATAL_FAILURE(MakeOld("Save"));
  EXPECT_EQ(plat::MapPath("save/PARTY.DAT"), "Save/Party.dat");

  // A renamed directory is found at its new name only, its files with it.
  EXPECT_EQ(plat::MapPath("save/maps/MAP1.DAT"), "Save/Maps/Map1.dat");
  EXPECT_EQ(plat::RenameFile("save/maps", "Save/Old"), 1);
  ASSERT_NO_FATAL_FAILURE(MakeOld("Save"));
  EXPECT_EQ(plat::MapPath("save/maps/MAP1.DAT"), "Save/maps/MAP1.DAT");
  EXPECT_EQ(plat::FileExists("save/maps/MAP1.DAT"), 0);
  EXPECT_EQ(plat::MapPath("save/OLD/map1.dat"), "Save/Old/Map1.dat");

  // A directory made in place of a removed one is listed afresh.
  EXPECT_EQ(plat::RemoveFile("Save/Old/Map1.dat"), 1);
  EXPECT_EQ(plat::RemoveDir("save/old"), 1);
  EXPECT_EQ(plat::MakeDir("Save/Old"), 1);
  Write("Save/Old/Map2.dat", "2");
  ASSERT_NO_FATAL_FAILURE(MakeOld("Save"));
  ASSERT_NO_FATAL_FAILURE(MakeOld("Save/Old"));
  EXPECT_EQ(plat::MapPath("SAVE/OLD/MAP1.DAT"), "Save/Old/MAP1.DAT");
  EXPECT_EQ(plat::MapPath("SAVE/OLD/MAP2.DAT"), "Save/Old/Map2.dat");
}

// Another program's change shows in the directory's time.
TEST_F(FilesTest, CaseMatchesSeeAnotherProgramsNewFile) {
  ASSERT_EQ(mkdir("Data", 0755), 0);
  ASSERT_NO_FATAL_FAILURE(MakeOld("Data"));
  EXPECT_EQ(plat::MapPath("data/TILES.TIL"), "Data/TILES.TIL");
  Write("Data/Tiles.til", "t");  // not through the platform
  EXPECT_EQ(plat::MapPath("data/TILES.TIL"), "Data/Tiles.til");
}

}  // namespace
