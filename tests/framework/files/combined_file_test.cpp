/*
 * Checks the packing of a directory's files into one archive and the unpacking of it, down to the
 * exact bytes. An archive is a zero-ended header followed, for each file, by a zero-ended name, a
 * 4-byte size and the content. The helpers build such archives by hand, so the reader can be given
 * input that the packer would not write. Refusal is all or nothing: many tests list the directory
 * before and after to show that no file appeared. The later tests cover links, paths that overlap
 * the archive, and the calls that handle all subdirectories at once.
 */
#include "framework/files/combined_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "framework/files/files.h"
#include "platform/files.h"
#include "platform/system_errors.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using namespace std::string_literals;

// The s suffix keeps the zero byte inside the string; built from a plain literal, the string would
// end before it.
const std::string kHeader = "KESTRELVAN1987 CF1\0"s;

// Writes the lowest byte first: 300 is 0x12C and becomes 2C 01 00 00.
std::string Size(uint32_t size) {
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(size >> (8 * i)));
  return bytes;
}

// Builds one file record. The size always agrees with the content, so the tests with a wrong size
// put their bytes together themselves.
std::string Entry(const std::string& name, const std::string& content) {
  return name + '\0' + Size(static_cast<uint32_t>(content.size())) + content;
}

class CombinedFileTest : public ::testing::Test {
 protected:
  // Paths as the engine writes them: backslashes below the root.
  std::string P(const std::string& relative) const { return dir_.Engine(relative); }
  std::string Native(const std::string& relative) const { return dir_.Native(relative); }
  void Write(const std::string& relative, const std::string& bytes) const { WriteBytes(Native(relative), bytes); }
  std::string Read(const std::string& relative) const { return ReadBytes(Native(relative), "<missing>"); }
  bool Exists(const std::string& relative) const { return fs::exists(Native(relative)); }
  // Every entry below the root, for checking that nothing else appeared.
  std::string Listing() const {
    // The result is compared only with another listing of the same tree. It holds names and no
    // contents, so a file that was merely overwritten does not show.
    std::string text;
    for (auto& entry : fs::recursive_directory_iterator(dir_.Root()))
      text += fs::relative(entry.path(), dir_.Root()).string() + "\n";
    return text;
  }

  TempDir dir_{TempDir::kStay};
};

TEST_F(CombinedFileTest, AnArchiveIsTheHeaderThenNameSizeAndBytesPerFile) {
  Write("save/a", "xyz");
  Write("save/b", "");
  // Only files directly in the directory are packed, so this one must be absent from the bytes
  // compared below.
  Write("save/sub/ignored", "not packed");
  ASSERT_EQ(CFCombineDirFiles(P("save").c_str(), P("named.cf").c_str()), 1);
  // The 3 bytes of a are headed by 03 00 00 00, and the empty file b still gets its name and a
  // size of zero.
  EXPECT_EQ(Read("named.cf"),
            kHeader + "a\0"s + "\x03\0\0\0"s + "xyz" + "b\0"s + "\0\0\0\0"s);
  EXPECT_FALSE(Exists("named.cf.tmp"));
}

TEST_F(CombinedFileTest, ADirectoryComesBackWhole) {
  std::string binary;
  // 31 is odd, so i * 31 runs through all 256 byte values, zero and line ends included; handling
  // the content as text would damage it.
  for (int i = 0; i < 10000; ++i) binary.push_back(static_cast<char>(i * 31));
  Write("save/map1.dat", binary);
  Write("save/pc.dat", "PC\r\nline\n");
  Write("save/empty", "");
  ASSERT_EQ(CFCombineDirFiles(P("save").c_str(), P("s.cf").c_str()), 1);
  ASSERT_EQ(CFUncombineDirFiles(P("s.cf").c_str(), P("back").c_str()), 1);
  EXPECT_EQ(CompareDirs(P("save").c_str(), P("back").c_str()), FileComparison::kSame);
  EXPECT_EQ(Read("back/map1.dat"), binary);

  // Unpacking over an existing directory replaces its files.
  Write("back/pc.dat", "changed");
  ASSERT_EQ(CFUncombineDirFiles(P("s.cf").c_str(), P("back").c_str()), 1);
  EXPECT_EQ(Read("back/pc.dat"), "PC\r\nline\n");
}

TEST_F(CombinedFileTest, EmptyDirectoriesAndHeaderOnlyArchivesMakeNothing) {
  fs::create_directories(Native("empty"));
  // Packing an empty directory succeeds without making an archive, whereas a directory that does
  // not exist is an error.
  EXPECT_EQ(CFCombineDirFiles(P("empty").c_str(), P("e.cf").c_str()), 1);
  EXPECT_FALSE(Exists("e.cf"));
  EXPECT_EQ(CFCombineDirFiles(P("missing").c_str(), P("m.cf").c_str()), 0);

  Write("only.cf", kHeader);
  EXPECT_EQ(CFUncombineDirFiles(P("only.cf").c_str(), P("target").c_str()), 1);
  // With no entry to write, the target directory is not created either.
  EXPECT_FALSE(Exists("target"));

  // The header's words are not compared.
  Write("other.cf", "SOMETHING ELSE\0"s + Entry("f", "1"));
  EXPECT_EQ(CFUncombineDirFiles(P("other.cf").c_str(), P("target").c_str()), 1);
  EXPECT_EQ(Read("target/f"), "1");
}

// The bounds of an unpack: each refuses the archive whole, and says which.
TEST_F(CombinedFileTest, AnArchiveBeyondTheBoundsIsRefusedWhole) {
  // Allows at most 3 files, 8 bytes in one file and 12 bytes in all, and only names that begin
  // with f or F.
  const CFUnpackBounds bounds{3, 8, 12, [](const char* name) { return name[0] == 'f' || name[0] == 'F' ? 1 : 0; }};
  struct Case {
    const char* what;
    std::string body;
    const char* message;
  } cases[] = {
      {"too many files", Entry("f1", "a") + Entry("f2", "b") + Entry("f3", "c") + Entry("f4", "d"), "More than 3 files in "},
      {"a name not wanted", Entry("f1", "a") + Entry("g", "b"), "A file that is no part of a save, \"g\", in "},
      {"a name twice", Entry("f1", "a") + Entry("F1", "b"), "The file \"F1\" is in "},
      {"a file too large", Entry("f1", "123456789"), "The file \"f1\" in "},
      {"too much in all", Entry("f1", "12345678") + Entry("f2", "12345"), "hold more than 12 bytes in all"},
      {"larger than any archive within the bounds", Entry("f1", std::string(5u << 20, 'x')), "Archive too large"},
  };
  // Each body breaks a bound: 9 bytes exceed 8 for one file, and 8 + 5 = 13 exceed 12 in all. F1
  // passes the name filter, so it is refused as a repeat of f1, which shows that names are
  // compared without regard to case. The 5 MiB entry must be reported as an archive too large, not
  // as a file too large.
  for (const Case& c : cases) {
    Write("bounded.cf", kHeader + c.body);
    // Taken after the archive is written, so that only what the unpack adds can make a difference.
    const std::string before = Listing();
    testing::internal::CaptureStdout();
    EXPECT_EQ(CFUncombineDirFiles(P("bounded.cf").c_str(), P("target").c_str(), nullptr, &bounds), 0) << c.what;
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find(c.message), std::string::npos) << c.what << ": " << printed;
    EXPECT_NE(printed.find("bounded.cf"), std::string::npos) << c.what << ": " << printed;
    EXPECT_EQ(Listing(), before) << c.what;
  }
  // Exactly at the bounds: f1 has the full 8 bytes, and 8 + 4 = 12 in all is still accepted.
  Write("bounded.cf", kHeader + Entry("f1", "12345678") + Entry("f2", "1234"));
  EXPECT_EQ(CFUncombineDirFiles(P("bounded.cf").c_str(), P("target").c_str(), nullptr, &bounds), 1);
  EXPECT_EQ(Read("target/f2"), "1234");
}

TEST_F(CombinedFileTest, CraftedArchivesAreRefusedWithNothingWritten) {
  struct Case {
    const char* what;
    std::string body;
  } cases[] = {
      {"parent path", Entry("../x", "evil")},
      {"sub path", Entry("a/b", "evil")},
      {"backslash path", Entry("a\\b", "evil")},
      {"absolute path", Entry("/abs", "evil")},
      {"parent itself", Entry("..", "evil")},
      {"dot", Entry(".", "evil")},
      {"empty name", Entry("", "evil")},
      {"negative size", "neg\0"s + "\xFF\xFF\xFF\xFF"s + "evil"},
      {"name without its end", "trunc"},
      {"size cut short", "short\0\x02\0"s},
      {"content cut short", "cut\0"s + Size(10) + "only5"},
      {"good entry before a bad one", Entry("good", "fine") + Entry("../x", "evil")},
      {"good entry before a cut one", Entry("good", "fine") + "cut\0"s + Size(10) + "abc"},
  };
  // Makes the parent of the target exist, so an entry "../x" that got through would really create
  // outside/x and show in the listing.
  Write("outside/keep", "k");
  // The size FF FF FF FF is -1 when read as signed, "size cut short" has two of its four bytes,
  // and "content cut short" promises 10 bytes and has 5. The last two bodies start with a good
  // entry, which must not be written either, so the whole archive has to be checked before the
  // first file is made.
  for (const Case& c : cases) {
    Write("crafted.cf", kHeader + c.body);
    std::string before = Listing();
    EXPECT_EQ(CFUncombineDirFiles(P("crafted.cf").c_str(), P("outside/target").c_str()), 0) << c.what;
    EXPECT_EQ(Listing(), before) << c.what;
  }
  // An empty file lacks even a header, unlike the archive with a header alone, which unpacks
  // successfully to nothing.
  Write("noheader.cf", "");
  EXPECT_EQ(CFUncombineDirFiles(P("noheader.cf").c_str(), P("t").c_str()), 0);
  Write("noheader.cf", "KESTRELVAN1987 CF1");  // its zero byte missing
  EXPECT_EQ(CFUncombineDirFiles(P("noheader.cf").c_str(), P("t").c_str()), 0);
  EXPECT_EQ(CFUncombineDirFiles(P("missing.cf").c_str(), P("t").c_str()), 0);
  EXPECT_FALSE(Exists("t"));
}

// An archive is read whole before it is checked; one too large to hold
// (here a sparse file of 8 TiB) is refused by its size before anything is
// read: an archive that cannot be opened, not an abort.
TEST_F(CombinedFileTest, AnArchiveTooLargeToHoldIsRefusedWithNothingWritten) {
  Write("huge.cf", kHeader);
  std::error_code error;
  // Extends the file without writing data. The form with an error code does not throw, so a file
  // system that refuses the size leads to a skipped test.
  fs::resize_file(Native("huge.cf"), uintmax_t{1} << 43, error);
  if (error) GTEST_SKIP() << "the file system holds no sparse file that large";
  EXPECT_EQ(CFUncombineDirFiles(P("huge.cf").c_str(), P("t").c_str()), 0);
  EXPECT_FALSE(Exists("t"));
}

TEST_F(CombinedFileTest, AFailedPackLeavesTheOldArchiveAndNoTemporaryFile) {
  Write("save/a", "new a");
  ASSERT_EQ(CFCombineDirFiles(P("save").c_str(), P("keep.cf").c_str()), 1);
  std::string old = Read("keep.cf");
  Write("save/a", "newer a");
  // The link has no target. Files are packed in name order, so a has been taken by the time b
  // fails, and the half-made archive must not replace the old one.
  fs::create_symlink(Native("nowhere"), Native("save/b"));  // a file that cannot be read
  EXPECT_EQ(CFCombineDirFiles(P("save").c_str(), P("keep.cf").c_str()), 0);
  EXPECT_EQ(Read("keep.cf"), old);
  EXPECT_FALSE(Exists("keep.cf.tmp"));
}

// A stage or an unpack directory standing in for the player's save: the
// messages name the save's files, with the system's reason, never the
// stand-in's path.
TEST_F(CombinedFileTest, MessagesNameThePlayersFilesWithTheSystemsReason) {
  Write("stage.tmp/a", "A");
  // An ordinary open of a FIFO without a writer waits for ever, so this also shows that the pack
  // refuses it by its type instead of hanging.
  ASSERT_EQ(mkfifo(Native("stage.tmp/b").c_str(), 0600), 0);
  ::testing::internal::CaptureStdout();
  // The last argument is the name shown in messages: b in stage.tmp is reported as
  // save\Default1\b.
  EXPECT_EQ(CFCombineDirFiles(P("stage.tmp").c_str(), P("x.cf").c_str(), "save\\Default1"), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "ERROR (CFCombineDirFiles): Not a regular file: save\\Default1\\b\n");
  EXPECT_FALSE(Exists("x.cf"));

  Write("a.cf", kHeader + Entry("a", "new"));
  // A directory already has the name of the entry's file, so the archive passes its checks and the
  // failure comes at the writing.
  fs::create_directories(Native("unpack.tmp/a"));  // where the entry's file must go
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(CFUncombineDirFiles(P("a.cf").c_str(), P("unpack.tmp").c_str(), "save\\Default1"), 0);
  const std::string printed = ::testing::internal::GetCapturedStdout();
  // A result of 0 from rfind with start 0 means that the text begins with this prefix. The verb
  // after it is left open, since the test does not fix which step fails.
  EXPECT_EQ(printed.rfind("ERROR (CFUncombineDirFiles): Could not ", 0), 0u) << printed;
  EXPECT_NE(printed.find(" file: save\\Default1\\a: " + plat::ErrorText(EISDIR) + "\n"), std::string::npos) << printed;
  EXPECT_EQ(printed.find(".tmp"), std::string::npos) << printed;
}

// An archive is never packed into the directory it packs (the next pack
// would hold the last one), nor unpacked beside itself over its own name.
TEST_F(CombinedFileTest, AnArchiveIsNeverPackedIntoItselfNorUnpackedOverItself) {
  Write("save/a", "A");
  fs::create_directories(Native("save/sub"));
  // The four paths lie directly in the directory, in it under another case, in a subdirectory of
  // it, and at the directory itself with no file name.
  for (const char* archive : {"save\\s.cf", "SAVE\\s.cf", "save\\sub\\s.cf", "save\\"}) {
    SCOPED_TRACE(archive);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(CFCombineDirFiles(P("save").c_str(), P(archive).c_str()), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "ERROR (CFCombineDirFiles): The archive may not lie in the directory it packs: " +
                  plat::ToNative(P(archive).c_str()).text + "\n");
  }
  EXPECT_FALSE(Exists("save/s.cf"));
  EXPECT_FALSE(Exists("save/s.cf.tmp"));
  EXPECT_FALSE(Exists("save/sub/s.cf"));
  EXPECT_EQ(Read("save/a"), "A");

  // The entry with the archive's own name stands between two harmless ones, so b would already be
  // written if the check came only when a.cf is reached.
  const std::string archive = kHeader + Entry("b", "B") + Entry("a.cf", "inner") + Entry("c", "C");
  Write("out/a.cf", archive);
  // The second spelling differs in case and ends in a backslash, yet means the same directory, so
  // comparing the path texts would not be enough.
  for (const char* directory : {"out", "OUT\\"}) {
    SCOPED_TRACE(directory);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(CFUncombineDirFiles(P("out\\a.cf").c_str(), P(directory).c_str()), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "ERROR (CFUncombineDirFiles): An entry would replace the archive itself: " +
                  plat::ToNative(P("out\\a.cf").c_str()).text + "\n");
    EXPECT_EQ(Read("out/a.cf"), archive);
    EXPECT_FALSE(Exists("out/b"));  // refused before anything is written
  }
}

TEST_F(CombinedFileTest, UnpackingReplacesALinkInsteadOfWritingThroughIt) {
  Write("outside/victim", "untouched");
  fs::create_directories(Native("target"));
  // A plain open for writing would follow this link and overwrite the victim; the link has to give
  // way to a new file.
  fs::create_symlink(Native("outside/victim"), Native("target/f"));
  Write("a.cf", kHeader + Entry("f", "new"));
  ASSERT_EQ(CFUncombineDirFiles(P("a.cf").c_str(), P("target").c_str()), 1);
  EXPECT_EQ(Read("outside/victim"), "untouched");
  EXPECT_FALSE(fs::is_symlink(Native("target/f")));
  EXPECT_EQ(Read("target/f"), "new");
}

// Files around the sizes the pack reads and writes in (one read, a larger
// archive buffer): each must come through whole, with the size that heads it.
TEST_F(CombinedFileTest, FilesOfEverySizeAreStoredWholeAndComeBackWhole) {
  // The values lie just below, at and just above 64 KiB, and just below and at 256 KiB; 300001 is
  // beyond both.
  const size_t sizes[] = {0, 1, 65535, 65536, 65537, 262143, 262144, 300001};
  std::string expected = kHeader;
  for (size_t size : sizes) {
    std::string bytes;
    // The pattern repeats every 251 bytes, which does not divide 65536, so a block that is
    // repeated, dropped or swapped changes the content. Adding the size also sets the files apart
    // from one another.
    for (size_t i = 0; i < size; ++i) bytes.push_back(static_cast<char>((i * 131 + size) % 251));
    // The large base gives the numbers equal length. Without it f65535 would sort after f262143,
    // and the expected archive would have another order.
    std::string name = "f" + std::to_string(100000000 + size);  // name order is size order
    Write("save/" + name, bytes);
    expected += Entry(name, bytes);
  }
  ASSERT_EQ(CFCombineDirFiles(P("save").c_str(), P("s.cf").c_str()), 1);
  // Compared before the unpacking, since a mistake that packing and unpacking share would cancel
  // out in the round trip.
  EXPECT_EQ(Read("s.cf"), expected);
  ASSERT_EQ(CFUncombineDirFiles(P("s.cf").c_str(), P("back").c_str()), 1);
  EXPECT_EQ(CompareDirs(P("save").c_str(), P("back").c_str()), FileComparison::kSame);
  for (size_t size : sizes) {
    std::string name = "f" + std::to_string(100000000 + size);
    EXPECT_EQ(Read("back/" + name), Read("save/" + name)) << size;
  }
}

// A header or name may be 4,095 bytes long before its zero byte, no longer.
TEST_F(CombinedFileTest, TheLongestHeaderIsReadAndOneByteMoreIsRefused) {
  // 4095 bytes and the zero make 4096. The header's words do not matter, so repeated letters will
  // do.
  Write("longest.cf", std::string(4095, 'H') + '\0' + Entry("f", "kept"));
  ASSERT_EQ(CFUncombineDirFiles(P("longest.cf").c_str(), P("ok").c_str()), 1);
  EXPECT_EQ(Read("ok/f"), "kept");
  Write("over.cf", std::string(4096, 'H') + '\0' + Entry("f", "lost"));
  EXPECT_EQ(CFUncombineDirFiles(P("over.cf").c_str(), P("refused").c_str()), 0);
  EXPECT_FALSE(Exists("refused"));
}

// A listed name must be used as a file name and not read again as an engine path.
TEST_F(CombinedFileTest, PackingTakesListedNamesAsTheyAre) {
  Write("outside/victim", "secret");
  Write("save/a", "1");
  fs::create_symlink(Native("outside"), Native("save/zlink"));
  // On a POSIX system the backslash is an ordinary character, so this is one file in save. Taken
  // as an engine path without regard to case, it would mean zlink/victim and so the content
  // "secret".
  Write("save/Zlink\\victim", "decoy");  // read as a path, it leads through the link
  // A name no archive entry can hold fails the pack: nothing is written.
  EXPECT_EQ(CFCombineDirFiles(P("save").c_str(), P("s.cf").c_str()), 0);
  EXPECT_FALSE(Exists("s.cf"));
  EXPECT_FALSE(Exists("s.cf.tmp"));
}

TEST_F(CombinedFileTest, UnpackingIntoALinkedDirectoryReplacesTheLink) {
  fs::create_directories(Native("outside"));
  Write("packed/one.cf", kHeader + Entry("f", "new"));
  fs::create_directories(Native("out"));
  // The archive one.cf unpacks to out/one, and that name is a link to a directory elsewhere.
  // Writing below it would put f in outside.
  fs::create_symlink(Native("outside"), Native("out/one"));
  ASSERT_EQ(CFUncombineAllSubDirs(P("packed").c_str(), P("out").c_str()), 1);
  EXPECT_TRUE(fs::is_empty(Native("outside")));
  EXPECT_FALSE(fs::is_symlink(Native("out/one")));
  EXPECT_EQ(Read("out/one/f"), "new");

  // The same for a link without a target: making the directory through it would create
  // outside/nowhere.
  fs::create_symlink(Native("outside/nowhere"), Native("dangling"));
  ASSERT_EQ(CFUncombineDirFiles(P("packed/one.cf").c_str(), P("dangling").c_str()), 1);
  EXPECT_FALSE(Exists("outside/nowhere"));
  EXPECT_EQ(Read("dangling/f"), "new");
}

// Goes through the whole cycle: each subdirectory becomes an archive of its name, verifying
// compares the archives with their sources, and unpacking turns each archive back into a
// directory.
TEST_F(CombinedFileTest, AllSubdirectoriesPackVerifyAndUnpack) {
  Write("root/one/a", "1a");
  Write("root/one/b", "1b");
  Write("root/two/c", "2c");
  fs::create_directories(Native("packed"));
  ASSERT_EQ(CFCombineAllSubDirs(P("root").c_str(), P("packed").c_str()), 1);
  EXPECT_TRUE(Exists("packed/one.cf"));
  EXPECT_TRUE(Exists("packed/two.cf"));

  EXPECT_EQ(CFVerifyAllSubDirs(P("root").c_str(), P("packed").c_str()), FileComparison::kSame);
  // Verifying unpacks each archive into a _TMP_ directory beside it, which is removed when the
  // comparison finds no difference.
  EXPECT_FALSE(Exists("packed/_TMP_one"));
  EXPECT_FALSE(Exists("packed/_TMP_two"));

  // The name does not end in .cf, so the unpacking must pass it by without failing and without
  // making a directory for it.
  Write("packed/readme.txt", "not an archive");
  fs::create_directories(Native("out"));
  ASSERT_EQ(CFUncombineAllSubDirs(P("packed").c_str(), P("out").c_str()), 1);
  EXPECT_EQ(CompareDirs(P("root/one").c_str(), P("out/one").c_str()), FileComparison::kSame);
  EXPECT_EQ(CompareDirs(P("root/two").c_str(), P("out/two").c_str()), FileComparison::kSame);
  EXPECT_FALSE(Exists("out/readme"));

  // The archive still holds "2c", so the source now differs from it, and verifying must report a
  // difference.
  Write("root/two/c", "changed");
  EXPECT_EQ(CFVerifyAllSubDirs(P("root").c_str(), P("packed").c_str()), FileComparison::kDifferent);
  EXPECT_TRUE(Exists("packed/_TMP_two"));  // kept for inspection
  EXPECT_EQ(CFCombineAllSubDirs(P("missing").c_str(), P("packed").c_str()), 0);
  EXPECT_EQ(CFUncombineAllSubDirs(P("missing").c_str(), P("out").c_str()), 0);
}

}  // namespace
