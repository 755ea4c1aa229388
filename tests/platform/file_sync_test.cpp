// The one writer: whatever stands at the target or at its temporary name is
// replaced or refused, never written through, and nothing outside the
// target's directory is touched.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/file_replace.h"
#include "platform/files.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct StandingCase {
  const char* name;
  void (*prepare)();  // puts something at game/file or game/file.tmp
  int replaced;       // 1: the new bytes are the file's; 0: refused
};

TEST(ReplaceFileWith, NothingStandingAtTheTargetIsWrittenThrough) {
  const StandingCase cases[] = {
      {"a link to a file outside", [] { fs::create_symlink("../outside/victim", "game/file"); }, 1},
      {"a link to a name outside that does not exist",
       [] { fs::create_symlink("../outside/created", "game/file"); }, 1},
      {"a link to a file outside at the temporary name",
       [] { fs::create_symlink("../outside/victim", "game/file.tmp"); }, 1},
      {"a link to a name outside at the temporary name",
       [] { fs::create_symlink("../outside/created", "game/file.tmp"); }, 1},
      {"a file a writer left at the temporary name",
       [] { ASSERT_NO_FATAL_FAILURE(WriteBytes("game/file.tmp", "cut off")); }, 1},
      {"a FIFO as the target", [] { ASSERT_EQ(mkfifo("game/file", 0600), 0); }, 0},
      {"a directory at the temporary name", [] { fs::create_directory("game/file.tmp"); }, 0},
      {"a directory as the target", [] { fs::create_directory("game/file"); }, 0},
  };
  for (const StandingCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(WriteBytes("outside/victim", "untouched"));
    fs::create_directory("game");
    ASSERT_NO_FATAL_FAILURE(c.prepare());
    const fs::file_type before = fs::symlink_status("game/file").type();
    // In a child: a writer that opened the FIFO would wait there for ever.
    const int written =
        RunInChildWithin(5, [] { return plat::ReplaceFileWith(plat::NativePath{"game/file"}, "new bytes"); });
    EXPECT_EQ(written, c.replaced);
    if (c.replaced) {
      EXPECT_EQ(fs::symlink_status("game/file").type(), fs::file_type::regular);
      EXPECT_EQ(ReadBytes("game/file"), "new bytes");
      EXPECT_FALSE(fs::exists(fs::symlink_status("game/file.tmp")));
    } else {
      EXPECT_EQ(fs::symlink_status("game/file").type(), before);
      EXPECT_NE(fs::symlink_status("game/file.tmp").type(), fs::file_type::regular);  // nothing half left
    }
    EXPECT_EQ(ReadBytes("outside/victim"), "untouched");
    EXPECT_FALSE(fs::exists(fs::symlink_status("outside/created")));
  }
}

}  // namespace
