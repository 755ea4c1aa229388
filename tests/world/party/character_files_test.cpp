// The title menu's character files: a typed name is a plain file in the
// saves root, a name with a path or one the save area keeps is refused, and
// a saved character loads back only for its own scenario.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "stats_page_fixture.h"
#include "world/game/game.h"
#include "world/party/character_files.h"

namespace {

TEST(MakeCharacterFilePath, PlainNamesInTheSavesRoot) {
  struct Case {
    const char* typed;
    const char* path;  // null: refused
  };
  const Case cases[] = {
      {"hero", "save\\hero.dat"},    {"hero.chr", "save\\hero.chr"}, {"..\\hero", nullptr},
      {"/tmp/hero", nullptr},        {"C:hero", nullptr},            {"game", nullptr},
      {"Default1.dat", "save\\Default1.dat"}, {"..", nullptr},
      // The blanks around a name go: none of them shows on screen.
      {" hero", "save\\hero.dat"},  {"hero \t", "save\\hero.dat"}, {" Default1.dat ", "save\\Default1.dat"},
      {" game", nullptr},            {"   ", nullptr},              {" ..\\hero", nullptr},
  };
  for (const Case& c : cases) {
    std::string path;
    testing::internal::CaptureStdout();
    const int made = MakeCharacterFilePath(c.typed, &path);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(made, c.path ? 1 : 0) << c.typed;
    if (c.path) {
      EXPECT_EQ(path, c.path) << c.typed;
    }
  }
}

class CharacterFilesTest : public StatsPageTest {
 protected:
  CharacterFilesTest() {
    keys =
        "text ..\\\\hero\nkey RETURN\n"  // refused: asked again
        "text game\nkey RETURN\n"      // save\\game.dat is the save area's
        "text hero\nkey RETURN\n"
        "text nobody\nkey RETURN\nkey SPACE\n"  // loading: no such file
        "text hero\nkey RETURN\n"
        "wait 3600000\n";
  }
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StatsPageTest::SetUp());
    std::filesystem::create_directory("save");
  }
};

TEST_F(CharacterFilesTest, SavedAndLoadedBack) {
  ASSERT_NE(game->scenarioID, nullptr);
  CGPC* pc = game->activeChar;
  pc->level = 4;
  ASSERT_EQ(UISaveChar(game, pc), 1);
  EXPECT_TRUE(std::filesystem::exists("save/hero.dat"));
  EXPECT_FALSE(std::filesystem::exists("save/game.dat"));
  EXPECT_FALSE(std::filesystem::exists("hero.dat"));

  CGPC* loaded = nullptr;
  ASSERT_EQ(UILoadChar(game, &loaded), 1);
  std::unique_ptr<CGPC> owner(loaded);
  ASSERT_NE(loaded, nullptr);
  EXPECT_NE(loaded, pc);
  EXPECT_EQ(game->activeChar, pc);  // the active character is put back
  EXPECT_EQ(loaded->level, 4);
  EXPECT_STREQ(loaded->body->def->head.name, "Aldric");

  const std::string text = Text(console);
  for (const char* line : {"Invalid file name: it holds a path separator",
                           "Invalid file name: the save area uses that name itself", "save\\hero.dat\nDone",
                           "File does not exist"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

class CharacterOfAnotherScenario : public StatsPageTest {
 protected:
  CharacterOfAnotherScenario() { keys = "text hero\nkey RETURN\ntext hero\nkey RETURN\nkey SPACE\nkey RETURN\nwait 3600000\n"; }
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StatsPageTest::SetUp());
    std::filesystem::create_directory("save");
  }
};

TEST_F(CharacterOfAnotherScenario, IsRefused) {
  ASSERT_EQ(UISaveChar(game, game->activeChar), 1);
  ASSERT_EQ(UpdateAllocString(&game->scenarioID, "OTHER"), 1);
  CGPC* loaded = nullptr;
  EXPECT_EQ(UILoadChar(game, &loaded), 1);  // given up after the refusal
  EXPECT_EQ(loaded, nullptr);
  EXPECT_NE(Text(console).find("ERROR: Scenario mismatch of character"), std::string::npos);
}

}  // namespace
