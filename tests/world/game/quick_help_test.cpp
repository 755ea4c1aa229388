// The quick help on the console and in a file the player names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gamedata/records_support.h"
#include "support/temp_dir.h"
#include "world/game/game.h"
#include "world/party/stats_page_fixture.h"

namespace {

TEST(QuickHelp, TheFileHasEmptyLinesBetweenTheKeyGroups) {
  TempDir dir;
  CGame game;
  const std::string path = (std::filesystem::path(dir.Root()) / "help.txt").string();
  const std::string printed = CaptureOutput([&] { EXPECT_EQ(game.Help(path.c_str()), 1); });
  EXPECT_EQ(printed, "");  // no display: the file only
  const std::string text = ReadBytes(path);
  EXPECT_EQ(text.rfind("Tarquell Engine v2.0\n\n*** Quick Help ***\n\n", 0), 0u);
  for (const char* seam : {"(first person)\n\nA: Attack", "Z: Display PC stats\n\nSpacebar: Pass turn\n\nControl-D",
                           "detailed PC stats list\n\nEnter:", "(select)\n\nF1:", "F9: Toggle full text screen\n\n"
                           "Control-F1:", "Screen locking options\nControl-Up/Down"})
    EXPECT_NE(text.find(seam), std::string::npos) << seam;
  EXPECT_EQ(text.substr(text.size() - 53), "Page Up/Down: Move text display up or down by 1 page\n");
  EXPECT_EQ(text.find("documentation"), std::string::npos);
}

TEST(QuickHelp, NoDisplayNoFile) {
  CGame game;
  const std::string printed = CaptureOutput([&] {
    EXPECT_EQ(game.Help(nullptr), 0);
    EXPECT_EQ(game.Help("no-such-dir/help.txt"), 0);
  });
  EXPECT_EQ(printed,
            "ERROR (Help): Could not get text display object\nERROR (Help): Could not open no-such-dir/help.txt\n");
}

class SaveHelpTest : public StatsPageTest {
 protected:
  SaveHelpTest() {
    keys = "key RETURN\ntext help.txt\nkey RETURN\ntext help.txt\nkey RETURN\nkey N\nwait 3600000\n";
  }
};

TEST_F(SaveHelpTest, AskedForAFileAndNeverOverwritingUnasked) {
  EXPECT_EQ(game->SaveHelpToFile(), 1);  // an empty name cancels
  EXPECT_FALSE(std::filesystem::exists("save/help.txt"));
  EXPECT_EQ(game->SaveHelpToFile(), 1);
  ASSERT_TRUE(std::filesystem::exists("save/help.txt"));  // in the saves root, as character files are
  const auto size = std::filesystem::file_size("save/help.txt");
  EXPECT_EQ(game->SaveHelpToFile(), 1);  // exists: N keeps it
  EXPECT_EQ(std::filesystem::file_size("save/help.txt"), size);
  const std::string text = Text(console);
  EXPECT_NE(text.find("Please enter the filename:\n?\nCanceled\nCMD: - Empty"), std::string::npos) << text;
  EXPECT_NE(text.find("See the documentation for more information\n\nDone\nCMD: - Empty"), std::string::npos) << text;
  EXPECT_NE(text.find("? help.txt\nFile exists, overwrite? NO\nCMD:"), std::string::npos) << text;
}

// A typed name is a name in the saves root, checked as a character file's
// is: one that climbs out of it or names a path is refused, and nothing is
// written there.
class SaveHelpOutsideTest : public StatsPageTest {
 protected:
  SaveHelpOutsideTest() {
    outside = "../" + std::filesystem::path(gameDir.Root()).filename().string() + "-outside.txt";
    absolute = gameDir.Root() + "/help.txt";
    keys = "text " + outside + "\nkey RETURN\ntext " + absolute + "\nkey RETURN\nwait 3600000\n";
  }
  ~SaveHelpOutsideTest() override { std::filesystem::remove(gameDir.Native(outside)); }
  std::string outside, absolute;
};

TEST_F(SaveHelpOutsideTest, ANameLeavingTheSavesRootIsRefused) {
  EXPECT_EQ(game->SaveHelpToFile(), 1);
  EXPECT_EQ(game->SaveHelpToFile(), 1);
  EXPECT_FALSE(std::filesystem::exists(gameDir.Native(outside)));
  EXPECT_FALSE(std::filesystem::exists(absolute));
  EXPECT_FALSE(std::filesystem::exists("save/help.txt"));
  const std::string text = Text(console);
  // A refusal: said why, and the prompt again, with no error.
  EXPECT_NE(text.find("? " + outside + "\nInvalid file name: it holds a path separator\nCMD: - Empty to exit"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("ERROR"), std::string::npos) << text;
}

}  // namespace
