// Files replaced whole or not at all.
#include "framework/files/atomic_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Each test works on save/pc.dat in its own temporary directory. The writer gets the engine's path
// with backslashes, while the checks read through the native path, so they see what is really on
// disk.
class AtomicFileTest : public ::testing::Test {
 protected:
  AtomicFileTest() : path_(dir_.Engine("save\\pc.dat")) { fs::create_directories(dir_.Native("save")); }
  std::string Read() const { return ReadBytes(dir_.Native("save/pc.dat"), "<missing>"); }
  // Nothing but the file itself in its directory: no temporary left over.
  bool OnlyTheFile() const {
    for (const auto& entry : fs::directory_iterator(dir_.Native("save")))
      if (entry.path().filename() != "pc.dat") return false;
    return true;
  }
  void Old() const { WriteBytes(dir_.Native("save/pc.dat"), "old content\n"); }

  // Declared before path_, because members are built in this order and path_ is made from dir_.
  TempDir dir_{TempDir::kStay};
  std::string path_;
};

TEST_F(AtomicFileTest, TheOldFileStaysUntilTheCommit) {
  Old();
  CAtomicFile file;
  ASSERT_EQ(file.Open(path_.c_str()), 1);
  fputs("new content\n", file.Get());
  // Pushes the text out of the stdio buffer, so the old content read next shows that the writing
  // goes to another file, not merely that it has not happened yet.
  fflush(file.Get());
  EXPECT_EQ(Read(), "old content\n");
  EXPECT_EQ(file.Commit(), 1);
  EXPECT_EQ(Read(), "new content\n");
  EXPECT_TRUE(OnlyTheFile());
  EXPECT_EQ(file.Commit(), 0);  // once only
}

TEST_F(AtomicFileTest, AFileNotCommittedIsThrownAway) {
  Old();
  {
    // The inner scope ends without a commit, so the destructor has to remove the temporary file.
    CAtomicFile file;
    ASSERT_EQ(file.Open(path_.c_str()), 1);
    fputs("half", file.Get());
  }
  EXPECT_EQ(Read(), "old content\n");
  EXPECT_TRUE(OnlyTheFile());
  CAtomicFile file;
  ASSERT_EQ(file.Open(path_.c_str()), 1);
  file.Discard();
  EXPECT_EQ(file.Commit(), 0);
  EXPECT_EQ(Read(), "old content\n");
  EXPECT_TRUE(OnlyTheFile());
}

TEST_F(AtomicFileTest, AppendingStartsFromTheCurrentFile) {
  Old();
  CAtomicFile file;
  ASSERT_EQ(file.OpenAppend(path_.c_str()), 1);
  fputs("more\n", file.Get());
  ASSERT_EQ(file.Commit(), 1);
  EXPECT_EQ(Read(), "old content\nmore\n");
  fs::remove(dir_.Native("save/pc.dat"));
  // The same object can be opened again after a commit; with no current file, appending starts
  // from nothing.
  ASSERT_EQ(file.OpenAppend(path_.c_str()), 1);
  fputs("first\n", file.Get());
  ASSERT_EQ(file.Commit(), 1);
  EXPECT_EQ(Read(), "first\n");
}

// Whatever stands at the temporary name (a stale file, a link to a file
// outside, a dangling link) is never written through; a link standing as the
// file itself is replaced, and its target is left as it was.
TEST_F(AtomicFileTest, NothingAtTheTemporaryNameOrTheTargetIsWrittenThrough) {
  WriteBytes(dir_.Native("outside.txt"), "outside\n");
  // Built from the real suffix, so the obstacles stand exactly where the writer wants its
  // temporary file.
  const std::string temporary = dir_.Native("save/pc.dat") + GetAtomicFileSuffix();
  const std::string outside = dir_.Native("outside.txt");
  const std::string dangling = dir_.Native("created_outside.txt");
  // Round 0 puts a stale file in the way, round 1 a link to an existing file and round 2 a link to
  // a name that does not exist. Old() restores the target each time.
  for (int stale = 0; stale < 3; ++stale) {
    Old();
    if (stale == 0) {
      ASSERT_NO_FATAL_FAILURE(WriteBytes(temporary, "left by a writer cut off\n"));
    }
    const std::string* linkTarget = stale == 1 ? &outside : stale == 2 ? &dangling : nullptr;
    if (linkTarget) {
      ASSERT_EQ(symlink(linkTarget->c_str(), temporary.c_str()), 0) << stale;
    }
    ASSERT_EQ(WriteFileAtomically(path_.c_str(), "saved\n"), 1) << stale;
    EXPECT_EQ(Read(), "saved\n") << stale;
    EXPECT_TRUE(OnlyTheFile()) << stale;
    EXPECT_EQ(ReadBytes(outside, "<missing>"), "outside\n") << stale;
    // Opening the dangling link for writing would have created its target; symlink_status would
    // notice even a link there.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dangling))) << stale;
  }
  fs::remove(dir_.Native("save/pc.dat"));
  ASSERT_EQ(symlink(outside.c_str(), dir_.Native("save/pc.dat").c_str()), 0);
  ASSERT_EQ(WriteFileAtomically(path_.c_str(), "saved\n"), 1);
  // The rename has to replace the link itself; following it would have changed outside.txt.
  EXPECT_FALSE(fs::is_symlink(dir_.Native("save/pc.dat")));
  EXPECT_EQ(Read(), "saved\n");
  EXPECT_EQ(ReadBytes(outside, "<missing>"), "outside\n");
}

TEST_F(AtomicFileTest, AShortWriteIsAFailureThatKeepsTheOldFile) {
  Old();
  // 65536 bytes go far past the limit of 1000, while the 5 bytes of the second write stay below
  // it.
  std::string big(64 * 1024, 'x');
  // The disk fills up after 1000 bytes.
  EXPECT_EQ(RunWithFileSizeLimit(1000, [&] { return WriteFileAtomically(path_.c_str(), big); }), 0);
  EXPECT_EQ(Read(), "old content\n");
  EXPECT_TRUE(OnlyTheFile());
  EXPECT_EQ(RunWithFileSizeLimit(1000, [&] { return WriteFileAtomically(path_.c_str(), "fits\n"); }), 1);
  EXPECT_EQ(Read(), "fits\n");
}

TEST_F(AtomicFileTest, NoDirectoryNoFile) {
  CAtomicFile file;
  EXPECT_EQ(file.Open(dir_.Engine("nowhere\\pc.dat").c_str()), 0);
  EXPECT_EQ(file.Open(""), 0);
  EXPECT_EQ(file.Open(nullptr), 0);
  // After failed opens there is nothing to commit, so this must report failure too.
  EXPECT_EQ(file.Commit(), 0);
  EXPECT_EQ(WriteFileAtomically(dir_.Engine("nowhere\\pc.dat").c_str(), "x"), 0);
}

}  // namespace
