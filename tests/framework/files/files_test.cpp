/*
 * Exercises the file helpers on real directories: the tests build small trees, call a helper, then
 * check its result and what is left on disk. Trees are built and read back through native paths,
 * while the helpers get the same places as engine paths, so their calls pass through the path
 * mapping too. Operations answer 1 for success and 0 for failure; comparisons answer with a
 * FileComparison. Many trees hold symbolic links, because a tree operation must neither follow a
 * link out of its tree nor write through one in its target.
 */
#include "framework/files/files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
 protected:
  // Paths as the engine writes them: backslashes below the root.
  std::string P(const std::string& relative) const { return dir_.Engine(relative); }
  std::string Native(const std::string& relative) const { return dir_.Native(relative); }
  // Tests pass nested names such as d/mid/inner without making the parents first, so they rely on
  // WriteBytes to create them.
  void Write(const std::string& relative, const std::string& bytes) const { WriteBytes(Native(relative), bytes); }
  std::string Read(const std::string& relative) const { return ReadBytes(Native(relative), "<missing>"); }
  // symlink_status looks at the entry itself, so a link counts as existing even when its target is
  // gone. Following the link would report a dangling one as absent and hide a link that a delete
  // left behind.
  bool Exists(const std::string& relative) const {
    return fs::exists(fs::symlink_status(Native(relative)));
  }

  TempDir dir_{TempDir::kStay};
};

TEST_F(FilesTest, TheIteratorGivesFilesAndDirectoriesInNameOrder) {
  Write("d/zeta", "z");
  Write("d/Alpha", "a");
  Write("d/mid/inner", "i");
  fs::create_directories(Native("d/empty"));
  // The two links are treated differently below: the one to a file is listed as a file, the one to
  // a directory appears in neither list.
  fs::create_symlink(Native("d/mid"), Native("d/linkdir"));
  fs::create_symlink(Native("d/zeta"), Native("d/linkfile"));

  CDirIterator entries;
  ASSERT_EQ(entries.Open(P("d").c_str()), 1);
  // Each name is copied into a string at once, so the list does not depend on how long the
  // returned pointer stays valid.
  std::vector<std::string> files;
  while (const char* name = entries.NextFile()) files.push_back(name);
  EXPECT_EQ(files, (std::vector<std::string>{"Alpha", "linkfile", "zeta"}));

  // The loop above ran to the end of the listing, so the directory must be opened again to start
  // from its first entry.
  ASSERT_EQ(entries.Open(P("d").c_str()), 1);
  std::vector<std::string> dirs;
  while (const char* name = entries.NextDir()) dirs.push_back(name);
  EXPECT_EQ(dirs, (std::vector<std::string>{"empty", "mid"}));  // the link is not followed
  EXPECT_EQ(entries.Next(), 0);

  EXPECT_EQ(entries.Open(P("nothing").c_str()), 0);
  // After a failed Open the iterator must be empty, not go on with the directory it had open
  // before.
  EXPECT_EQ(entries.Next(), 0);
  // An empty directory still opens with 1; that it holds nothing shows only when the first
  // NextFile gives null.
  ASSERT_EQ(entries.Open(P("d/empty").c_str()), 1);
  EXPECT_EQ(entries.NextFile(), nullptr);
}

TEST_F(FilesTest, IntegersAreFourLittleEndianBytes) {
  FILE* file = fopen(Native("int").c_str(), "wb+");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(WriteInt32(file, 0x01020304), 1);
  EXPECT_EQ(WriteInt32(file, -2), 1);
  // C requires a repositioning call between writing and reading on one stream, so this rewind is
  // needed for more than going back to the start.
  rewind(file);
  unsigned char bytes[8];
  ASSERT_EQ(fread(bytes, 1, 8, file), 8u);
  // The low byte comes first: 0x01020304 is stored as 4, 3, 2, 1, and -2, which is 0xFFFFFFFE in
  // two's complement, as FE FF FF FF.
  const unsigned char expected[8] = {4, 3, 2, 1, 0xFE, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(memcmp(bytes, expected, 8), 0);
  rewind(file);
  int32_t a = 0, b = 0, c = 0;
  EXPECT_EQ(ReadInt32(file, &a), 1);
  EXPECT_EQ(ReadInt32(file, &b), 1);
  EXPECT_EQ(ReadInt32(file, &c), 0);  // the end
  EXPECT_EQ(a, 0x01020304);
  EXPECT_EQ(b, -2);
  fclose(file);
  // A null stream is answered with 0 by both functions, so callers may pass on the result of a
  // failed fopen.
  EXPECT_EQ(WriteInt32(nullptr, 1), 0);
  EXPECT_EQ(ReadInt32(nullptr, &a), 0);
}

TEST_F(FilesTest, CompareFilesTellsEqualDifferentAndErrors) {
  Write("empty1", "");
  Write("empty2", "");
  // Both big files are 5000 bytes long and differ only at index 4500, so neither their size nor
  // their first bytes can tell them apart.
  std::string big(5000, 'x');
  Write("big1", big);
  big[4500] = 'y';  // past the first block
  Write("big2", big);
  Write("short", "xx");
  EXPECT_EQ(CompareFiles(P("empty1").c_str(), P("empty2").c_str()), FileComparison::kSame);
  // One file given twice is the same as itself, unlike CompareDirs, which refuses one directory
  // given under two names.
  EXPECT_EQ(CompareFiles(P("big1").c_str(), P("big1").c_str()), FileComparison::kSame);
  EXPECT_EQ(CompareFiles(P("big1").c_str(), P("big2").c_str()), FileComparison::kDifferent);
  EXPECT_EQ(CompareFiles(P("big1").c_str(), P("short").c_str()), FileComparison::kDifferent);
  EXPECT_EQ(CompareFiles(P("big1").c_str(), P("missing").c_str()), FileComparison::kError);
}

TEST_F(FilesTest, CompareDirsLooksBothWaysButNotIntoSubdirectories) {
  Write("a/one", "1");
  Write("a/two", "2");
  // b has no sub at all, yet the first comparison gives kSame: only the files directly inside the
  // two directories count.
  Write("a/sub/x", "only in a");
  Write("b/one", "1");
  Write("b/two", "2");
  EXPECT_EQ(CompareDirs(P("a").c_str(), P("b").c_str()), FileComparison::kSame);
  Write("b/three", "3");
  EXPECT_EQ(CompareDirs(P("a").c_str(), P("b").c_str()), FileComparison::kDifferent);
  // The extra file is in the first directory here and in the second one above. Finding it in both
  // cases takes a look at the names of both sides, not just a walk over the first.
  EXPECT_EQ(CompareDirs(P("b").c_str(), P("a").c_str()), FileComparison::kDifferent);
  // With three gone the names match again, so the next difference can come only from the content
  // of two, "2" against "X", which have equal length.
  fs::remove(Native("b/three"));
  Write("b/two", "X");
  EXPECT_EQ(CompareDirs(P("a").c_str(), P("b").c_str()), FileComparison::kDifferent);
  EXPECT_EQ(CompareDirs(P("missing").c_str(), P("b").c_str()), FileComparison::kError);
  EXPECT_EQ(CompareDirs(P("a").c_str(), P("missing").c_str()), FileComparison::kDifferent);  // a's files are not in it
  // An empty first directory has no file that the second could lack, so the result is the error of
  // the missing directory and not kDifferent as above.
  fs::create_directories(Native("none1"));
  EXPECT_EQ(CompareDirs(P("none1").c_str(), P("missing").c_str()), FileComparison::kError);
}

// One tree named two ways is refused, not reported the same as itself.
TEST_F(FilesTest, CompareDirsRefusesOneTreeNamedTwoWays) {
  Write("a/one", "1");
  fs::create_directory_symlink(Native("a"), Native("alias"));
  // Other letter case, a trailing backslash, a dot component and a link: in each case the two
  // strings differ though the directory is one, so comparing the names as text would not detect
  // it.
  for (const char* other : {"A", "a\\", "a\\.", "alias"}) {
    SCOPED_TRACE(other);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(CompareDirs(P("a").c_str(), P(other).c_str()), FileComparison::kError);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "ERROR (CompareDirs): Both names are the same directory: " + P("a") + "\n");
  }
  EXPECT_EQ(Read("a/one"), "1");
}

TEST_F(FilesTest, TreeCopyCompareAndDeleteNeverFollowALink) {
  Write("outside/keep", "precious");
  Write("tree/file", "top");
  Write("tree/sub/deep/leaf", "leaf");
  // The trap: a copy that followed this link would bring keep into the new tree, and a delete that
  // followed it would destroy outside/keep.
  fs::create_symlink(Native("outside"), Native("tree/sub/escape"));

  ASSERT_EQ(ACopyDir(P("tree").c_str(), P("copy").c_str()), 1);
  EXPECT_EQ(Read("copy/file"), "top");
  EXPECT_EQ(Read("copy/sub/deep/leaf"), "leaf");
  EXPECT_FALSE(Exists("copy/sub/escape"));  // the link's directory was not copied
  EXPECT_EQ(CompareDirs(P("tree/sub/deep").c_str(), P("copy/sub/deep").c_str()), FileComparison::kSame);
  // tree/sub holds only a directory and a link to one, so there are no files to compare. The
  // result is kSame although the copy lacks the link.
  EXPECT_EQ(CompareDirs(P("tree/sub").c_str(), P("copy/sub").c_str()), FileComparison::kSame);

  ASSERT_EQ(ADeleteDir(P("tree").c_str()), 1);
  EXPECT_FALSE(Exists("tree"));
  EXPECT_EQ(Read("outside/keep"), "precious");

  // A link given as the tree itself goes; what it points at stays.
  fs::create_symlink(Native("outside"), Native("alias"));
  ASSERT_EQ(ADeleteDir(P("alias").c_str()), 1);
  EXPECT_FALSE(Exists("alias"));
  EXPECT_EQ(Read("outside/keep"), "precious");
}

TEST_F(FilesTest, TreeCopyOverwritesAndToleratesAMissingSource) {
  Write("from/a", "new");
  Write("to/a", "old");
  Write("to/b", "stays");
  // The copy merges into an existing target: files with the same name are overwritten, others
  // stay.
  ASSERT_EQ(ACopyDir(P("from").c_str(), P("to").c_str()), 1);
  EXPECT_EQ(Read("to/a"), "new");
  EXPECT_EQ(Read("to/b"), "stays");
  // A missing source counts as an empty one, so the target directory is still made and the result
  // is 1. Deleting a missing tree, in contrast, gives 0.
  EXPECT_EQ(ACopyDir(P("nothing").c_str(), P("made").c_str()), 1);
  EXPECT_TRUE(fs::is_directory(Native("made")));
  EXPECT_EQ(ADeleteDir(P("nothing").c_str()), 0);
}

TEST_F(FilesTest, CopyMissingFilesAddsOnlyWhatTheTargetLacks) {
  Write("from/a", "from a");
  Write("from/b", "from b");
  Write("to/a", "to a");
  ASSERT_EQ(CopyMissingFiles(P("from").c_str(), P("to").c_str()), 1);
  EXPECT_EQ(Read("to/a"), "to a");
  EXPECT_EQ(Read("to/b"), "from b");
  // Unlike ACopyDir, this neither makes a missing target nor accepts a missing source.
  EXPECT_EQ(CopyMissingFiles(P("from").c_str(), P("missing").c_str()), 0);
  EXPECT_EQ(CopyMissingFiles(P("missing").c_str(), P("to").c_str()), 0);
}

// The repro: a link "zlink" out of the tree and a file whose own name is
// "Zlink\victim". Read as a path, that name leads through the link.
TEST_F(FilesTest, ListedNamesAreNeverReadAsPaths) {
  Write("outside/victim", "precious");
  Write("tree/keep", "k");
  fs::create_symlink(Native("outside"), Native("tree/zlink"));
  // On the native side a backslash is an ordinary character, so this is one file directly in tree.
  // Taken as an engine path it would mean victim inside Zlink, which matches zlink when case is
  // ignored and so ends at outside/victim.
  Write("tree/Zlink\\victim", "decoy");

  // Copying into a target that holds the same link writes nothing outside.
  fs::create_directories(Native("copy"));
  fs::create_symlink(Native("outside"), Native("copy/zlink"));
  // One name that cannot be copied makes the result 0 but does not stop the rest: keep is still
  // copied, as checked below.
  EXPECT_EQ(ACopyDir(P("tree").c_str(), P("copy").c_str()), 0);  // the odd name fails the copy
  EXPECT_EQ(Read("outside/victim"), "precious");
  EXPECT_EQ(Read("copy/keep"), "k");
  EXPECT_FALSE(Exists("copy/Zlink\\victim"));  // a name no game path can reach is passed over

  // Comparing does not open the file behind the link in place of the listed one.
  Write("same/keep", "k");
  // A real directory at the place where the odd name would lead if it were read as a path, with
  // the listed file's content in it.
  fs::create_directories(Native("same/Zlink"));
  Write("same/Zlink/victim", "decoy");
  // The odd name cannot be compared, so the trees are not the same.
  EXPECT_EQ(CompareDirs(P("tree").c_str(), P("same").c_str()), FileComparison::kDifferent);

  // Deleting removes the link, not what it points at; the odd name stays, so the tree does.
  EXPECT_EQ(ADeleteDir(P("tree").c_str()), 0);
  EXPECT_EQ(Read("outside/victim"), "precious");
  EXPECT_FALSE(Exists("tree/zlink"));
  EXPECT_FALSE(Exists("tree/keep"));
  EXPECT_TRUE(Exists("tree/Zlink\\victim"));
}

// Links in the target, to a directory outside, to a file outside and to
// nothing: each is replaced by what the copy writes, never written through.
TEST_F(FilesTest, CopiesReplaceLinksInTheTargetInsteadOfWritingThroughThem) {
  Write("outside/victim", "untouched");
  fs::create_directories(Native("outside/dir"));
  Write("from/file", "new file");
  Write("from/dangling", "new dangling");
  Write("from/sub/inner", "inner");
  fs::create_directories(Native("to"));
  fs::create_symlink(Native("outside/victim"), Native("to/file"));
  // The link's target does not exist. Opening the link for writing would create outside/gone,
  // which is why its absence is checked below.
  fs::create_symlink(Native("outside/gone"), Native("to/dangling"));
  fs::create_symlink(Native("outside/dir"), Native("to/sub"));
  fs::create_symlink(Native("outside/dir"), Native("alias"));

  ASSERT_EQ(ACopyDir(P("from").c_str(), P("to").c_str()), 1);
  ASSERT_EQ(ACopyDir(P("from").c_str(), P("alias").c_str()), 1);  // the target itself a link
  EXPECT_EQ(Read("outside/victim"), "untouched");
  EXPECT_FALSE(Exists("outside/gone"));
  // Both to/sub and alias pointed here, so anything written through either link would show up as
  // an entry.
  EXPECT_TRUE(fs::is_empty(Native("outside/dir")));
  for (const char* root : {"to", "alias"}) {
    SCOPED_TRACE(root);
    std::string base = std::string(root) + "/";
    for (const char* name : {"", "file", "dangling", "sub", "sub/inner"})
      EXPECT_FALSE(fs::is_symlink(Native(base + name))) << name;
    EXPECT_EQ(Read(base + "file"), "new file");
    EXPECT_EQ(Read(base + "dangling"), "new dangling");
    EXPECT_EQ(Read(base + "sub/inner"), "inner");
  }

  Write("more/file", "more file");
  Write("more/dangling", "more dangling");
  Write("more/kept", "more kept");
  fs::create_directories(Native("lacking"));
  Write("lacking/kept", "kept");
  // A link in the target counts as lacking, even when it leads to an existing file, so
  // CopyMissingFiles replaces it. Only the real file kept is left alone.
  fs::create_symlink(Native("outside/victim"), Native("lacking/file"));
  fs::create_symlink(Native("outside/gone"), Native("lacking/dangling"));
  ASSERT_EQ(CopyMissingFiles(P("more").c_str(), P("lacking").c_str()), 1);
  EXPECT_EQ(Read("outside/victim"), "untouched");
  EXPECT_FALSE(Exists("outside/gone"));
  EXPECT_FALSE(fs::is_symlink(Native("lacking/file")));
  EXPECT_EQ(Read("lacking/file"), "more file");
  EXPECT_EQ(Read("lacking/dangling"), "more dangling");
  EXPECT_EQ(Read("lacking/kept"), "kept");
}

TEST_F(FilesTest, CopyingAPlainFileAsATreeFails) {
  Write("plain", "not a directory");
  EXPECT_EQ(ACopyDir(P("plain").c_str(), P("target").c_str()), 0);
  // A plain file is not treated like a missing source: the copy fails before the target directory
  // is made.
  EXPECT_FALSE(Exists("target"));
}

TEST_F(FilesTest, ThinOperationsGoThroughThePathMapping) {
  Write("Dir/File.txt", "x");
  // The names differ in case from those on disk, so dir/file.TXT must find Dir/File.txt, and the
  // copy must land in the existing Dir instead of a new DIR.
  EXPECT_EQ(CopyOneFile(P("dir/file.TXT").c_str(), P("DIR/copy").c_str()), 1);
  EXPECT_EQ(Read("Dir/copy"), "x");
  EXPECT_EQ(RenameFile(P("dir/copy").c_str(), P("dir/moved").c_str()), 1);
  EXPECT_EQ(Read("Dir/moved"), "x");
  EXPECT_EQ(DeleteOneFile(P("dir/moved").c_str()), 1);
  EXPECT_FALSE(Exists("Dir/moved"));
  EXPECT_EQ(MakeDir(P("dir/new").c_str()), 1);
  EXPECT_TRUE(fs::is_directory(Native("Dir/new")));
  // Only the last component is created; a missing parent makes the call fail.
  EXPECT_EQ(MakeDir(P("no/parent").c_str()), 0);
}

}  // namespace
