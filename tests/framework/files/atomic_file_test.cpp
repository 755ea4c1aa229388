// Files replaced whole or not at all.
#include "framework/files/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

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

  TempDir dir_{TempDir::kStay};
  std::string path_;
};

TEST_F(AtomicFileTest, TheOldFileStaysUntilTheCommit) {
  Old();
  CAtomicFile file;
  ASSERT_EQ(file.Open(path_.c_str()), 1);
  fputs("new content\n", file.Get());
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
  ASSERT_EQ(file.OpenAppend(path_.c_str()), 1);
  fputs("first\n", file.Get());
  ASSERT_EQ(file.Commit(), 1);
  EXPECT_EQ(Read(), "first\n");
}

TEST_F(AtomicFileTest, AWriterThatOpensTheTemporaryFileItself) {
  Old();
  CAtomicFile file;
  ASSERT_EQ(file.Begin(path_.c_str()), 1);
  EXPECT_EQ(file.Commit(), 0);  // nothing was written there
  EXPECT_EQ(Read(), "old content\n");
  ASSERT_EQ(file.Begin(path_.c_str()), 1);
  std::string temporary = file.TemporaryPath();
  EXPECT_EQ(temporary, path_ + GetAtomicFileSuffix());
  FILE* own = fopen(dir_.Native("save/pc.dat.tmp").c_str(), "wb");
  ASSERT_NE(own, nullptr);
  fputs("written by its own writer\n", own);
  fclose(own);
  EXPECT_EQ(file.Commit(), 1);
  EXPECT_EQ(Read(), "written by its own writer\n");
  EXPECT_TRUE(OnlyTheFile());
}

TEST_F(AtomicFileTest, AShortWriteIsAFailureThatKeepsTheOldFile) {
  Old();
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
  EXPECT_EQ(file.Commit(), 0);
  EXPECT_EQ(WriteFileAtomically(dir_.Engine("nowhere\\pc.dat").c_str(), "x"), 0);
}

}  // namespace
