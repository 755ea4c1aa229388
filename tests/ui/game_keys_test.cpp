// The game modes' keys, driven through the real application on the demo
// scenario: a game is started, the mode is set, and the key script is
// played; the transcript after the game's first prompt shows what each key
// did. Every command ends with exactly one "CMD: ".
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "data/demo_data_dir.h"
#include "framework/app_shell.h"
#include "platform/launch_options.h"
#include "platform/window_events.h"
#include "support/temp_dir.h"
#include "ui/game_ui.h"
#include "world/game/game.h"
#include "world/game/view/view_map.h"

namespace {

namespace fs = std::filesystem;

// What the start hook is to set up before the key script plays.
struct GameSetup {
  uint8_t mode = kUIModeOverhead;
  uint8_t partySize = 0;
  unsigned sleepMs = 0;  // a timed pause once the game runs
};
GameSetup g_setup;
CGameUI* g_ui = nullptr;
int g_started = 0;

int StartGameHook(const char*) {
  g_ui = new CGameUI();
  if (!g_ui->Init()) return 0;
  int64_t result = 0;
  g_ui->HandleMessage(GetMainWindow(), WM_KEYDOWN, '1', 0, &result);
  if (!g_ui->Game()) return 1;
  g_started = 1;
  g_ui->Game()->partySize = g_setup.partySize;
  if (g_setup.mode == kUIModeViewMap) {
    if (!ShowViewMap(g_ui->Game())) return 0;  // sets the mode itself
  } else {
    g_ui->Control()->uiMode = g_setup.mode;
  }
  if (g_setup.sleepMs) ASleep(g_setup.sleepMs);
  return 1;
}

int g_displayActiveAtEnd = -1;

void EndHook() {
  if (g_ui && g_ui->Game()) g_displayActiveAtEnd = g_ui->Game()->displayActive;
  delete g_ui;
  g_ui = nullptr;
}

// The demo's data set in a game directory of its own; its key map replaced
// when one is given.
class GameKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(demo_test::RequireSourceRoot());
    ASSERT_FALSE(dir_.Root().empty());
    // Called again for each row of a table: the data set is made anew.
    fs::remove_all("DATA1");
    fs::remove_all("save");
    ASSERT_NO_FATAL_FAILURE(demo_test::CopyDataSetFiles());
    // Without a party title key 1 starts at once, with no question to answer.
    const std::string scenario = ReadBytes("DATA1/scenario.dat");
    fs::remove("DATA1/scenario.dat");
    WriteBytes("DATA1/scenario.dat", scenario + "\nPARTY: 0\n");
    g_setup = GameSetup{};
    g_started = 0;
  }

  void UseKeymap(const std::string& text) {
    fs::remove("DATA1/keymap.dat");
    WriteBytes("DATA1/keymap.dat", text);
  }

  // The transcript after the game's first prompt.
  std::string Play(const std::string& keys) {
    std::string transcript = (fs::current_path() / "transcript.txt").string();
    LaunchOptions options;
    options.headless = 1;
    options.keyScript = keys.c_str();
    options.transcriptPath = transcript.c_str();
    RunExeMain(StartGameHook, EndHook, &options, "");
    EXPECT_EQ(g_started, 1);
    std::string all = ReadBytes(transcript);
    // The transcript ends the open prompt line when the window closes.
    if (all.size() >= 6 && all.compare(all.size() - 6, 6, "CMD: \n") == 0) all.pop_back();
    size_t first = all.find("CMD: ");
    return WithoutStatusLines(first == std::string::npos ? all : all.substr(first + 5));
  }

  // The status panel is redrawn after every world turn ("H.P.=     0030");
  // what a key did is the rest. The panel's lines are dropped, with the line
  // end the transcript gave an open prompt when the panel printed.
  static std::string WithoutStatusLines(const std::string& played) {
    static const std::regex kStatusLine("[A-Z.]{1,6}= +-?[0-9]+\n");
    std::string kept;
    size_t start = 0;
    while (start < played.size()) {
      size_t end = played.find('\n', start);
      end = end == std::string::npos ? played.size() : end + 1;
      const std::string line = played.substr(start, end - start);
      if (!std::regex_match(line, kStatusLine)) {
        kept += line;
      } else if (kept == "\n" || kept.ends_with("CMD: \n")) {
        kept.pop_back();  // the transcript ended the open prompt line for the panel
      }
      start = end;
    }
    return kept;
  }

  // One piece per command: each ends with its own prompt.
  static std::vector<std::string> Commands(const std::string& played) {
    std::vector<std::string> pieces;
    size_t start = 0, at = 0;
    while ((at = played.find("CMD: ", start)) != std::string::npos) {
      pieces.push_back(played.substr(start, at - start));
      start = at + 5;
    }
    if (start < played.size()) pieces.push_back(played.substr(start));
    return pieces;
  }

  TempDir dir_;
};

struct KeyCase {
  uint8_t mode;
  const char* key;       // as the key script writes it
  const char* expected;  // what the command prints before its prompt
};

constexpr const char* kIllegal = "-ILLEGAL COMMAND!\n";

TEST_F(GameKeysTest, EachKeyReachesItsCommandWithOnePrompt) {
  const KeyCase cases[] = {
      {kUIModeOverhead, "SPACE", "PASS\n"},
      {kUIModeOverhead, "P", "PASS\n"},               // no party: P passes
      // West of the start lies the ring of mushrooms, which sends the party
      // to the dock; north, the gate's message.
      {kUIModeOverhead, "LEFT",
       "WEST\nYou step into a ring of mushrooms. The world spins around you!\n"
       "The planks of the dock are wet. A boat is tied up beside it.\n"},
      {kUIModeOverhead, "UP",
       "NORTH\nThe gate of Brookholm stands open before you. Walk north to \nenter the town.\n"},
      {kUIModeOverhead, "A", "ATTACK--NOTHING!\n"},   // the attack asks a direction; none comes
      {kUIModeOverhead, "6", kIllegal},                // unbound digit
      {kUIModeOverhead, "COMMA", "PASS\n"},            // the demo's key map: , PASS (unused-key list)
      {kUIModeOverhead, "H", "LOOK -- NOTHING!\n"},    // the demo's key map: H LOOK, which asks a direction
      {kUIModeFirstPerson, "F", kIllegal},
      {kUIModeFirstPerson, "O", kIllegal},
      {kUIModeFirstPerson, "S", kIllegal},
      {kUIModeFirstPerson, "T", kIllegal},             // the key map's T TALK is illegal here
      {kUIModeFirstPerson, "P", "PASS\n"},
      {kUIModeFirstPerson, "SPACE", "PASS\n"},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " in mode " + std::to_string(c.mode));
    SetUp();
    g_setup.mode = c.mode;
    std::vector<std::string> commands = Commands(Play(std::string("key ") + c.key + "\n"));
    ASSERT_EQ(commands.size(), 1u) << ::testing::PrintToString(commands);
    EXPECT_EQ(commands[0], c.expected);
  }
}

TEST_F(GameKeysTest, KeysOutsideTheTableAndTheLettersDoNothing) {
  // Return and F8 are not first-person keys; Escape is no one's.
  for (uint8_t mode : {kUIModeFirstPerson}) {
    g_setup.mode = mode;
    EXPECT_EQ(Play("key RETURN\nkey F8\nkey ESCAPE\nkey SPACE\n"), "PASS\nCMD: ");
  }
  SetUp();
  EXPECT_EQ(Play("key ESCAPE\nkey SPACE\n"), "PASS\nCMD: ");
}

TEST_F(GameKeysTest, ModifierRowsComeBeforeThePlainKey) {
  // Ctrl+Q quits without saving, Q with saving: the quit's own echo shows
  // which row ran.
  g_setup.mode = kUIModeOverhead;
  std::string played = Play("key CTRL+Q\nkey N\nkey Q\nkey N\n");
  EXPECT_NE(played.find("QUIT\n"), std::string::npos) << played;
  EXPECT_NE(played.find("QUIT AND SAVE\n"), std::string::npos) << played;
  EXPECT_LT(played.find("QUIT\n"), played.find("QUIT AND SAVE\n"));
}

TEST_F(GameKeysTest, TheOverrideListComesFirstAndAnUnknownNameIsIllegal) {
  // The attack's direction question takes Space, which it refuses.
  UseKeymap("LIST: 3\nQ PASS\n5 ATTACK\n7 NOSUCHCOMMAND\n");
  std::vector<std::string> commands = Commands(Play("key Q\nkey 5\nkey SPACE\nkey 7\nkey 6\n"));
  EXPECT_EQ(commands, (std::vector<std::string>{"PASS\n", "ATTACK--NOT HERE!\n", kIllegal, kIllegal}));
}

TEST_F(GameKeysTest, PartyWithoutAPartyIsIllegalFromTheKeyMap) {
  UseKeymap("LIST: 1\n8 PARTY\n");
  EXPECT_EQ(Commands(Play("key 8\nkey P\n")), (std::vector<std::string>{kIllegal, "PASS\n"}));
}

TEST_F(GameKeysTest, AnyOtherKeyClosesTheViewMap) {
  for (const char* key : {"F12", "A", "RETURN", "6"}) {
    SCOPED_TRACE(key);
    SetUp();
    g_setup.mode = kUIModeViewMap;
    // The arrows and Space scroll and centre it; the other key closes it
    // and ends the turn, after which the overhead keys work again.
    std::string played = Play(std::string("key LEFT\nkey SPACE\nkey ") + key + "\nkey SPACE\n");
    EXPECT_EQ(played, "CMD: PASS\nCMD: ");
  }
}

TEST_F(GameKeysTest, KeyDuringATimedPauseIsDropped) {
  g_setup.sleepMs = 1000;
  // A arrives during the pause and is dropped; Space comes after it.
  EXPECT_EQ(Play("wait 200\nkey A\nwait 2000\nkey SPACE\n"), "PASS\nCMD: ");
}

TEST_F(GameKeysTest, F9SwitchesTheTextOnlyViewAtTheCommandPrompt) {
  // F9 is no command: no prompt follows it, and the map display rests
  // while the text has the whole window.
  EXPECT_EQ(Play("key F9\n"), "");
  EXPECT_EQ(g_displayActiveAtEnd, 0);
  SetUp();
  EXPECT_EQ(Play("key F9\nkey F9\nkey SPACE\n"), "PASS\nCMD: ");
  EXPECT_EQ(g_displayActiveAtEnd, 1);
  SetUp();
  // F9 while the help waits gives the map back; the help's end keeps it.
  const std::string played = Play("key F1\nkey F9\nkey X\nkey SPACE\n");
  ASSERT_FALSE(Commands(played).empty());
  EXPECT_EQ(Commands(played).back(), "PASS\n") << played;
  EXPECT_EQ(g_displayActiveAtEnd, 1);
}

// F2 F1 writes the help in the saves root, under the name without the blanks
// around it; a name refused (also one of a save there) is the player's
// choice, said why with no error, and the prompt comes back once.
TEST_F(GameKeysTest, TheHelpFileGivesThePromptOnce) {
  const struct {
    const char* name;
    const char* more;    // keys after the name
    const char* ending;  // what the command prints last
  } cases[] = {
      {"help.txt", "", "See the documentation for more information\n\nDone\n"},
      // A directory stands there: a named save, never replaced (no question asked).
      {"adir", "",
       "Will not write save\\adir: a save has that name\n"},
      {"../out.txt", "", "Invalid file name: it holds a path separator\n"},
      {" help.txt ", "", "See the documentation for more information\n\nDone\n"},  // the blanks go, unseen
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    fs::create_directories("save/adir");
    const std::string played =
        Play(std::string("key F2\nkey F1\ntext ") + c.name + "\nkey RETURN\n" + c.more);
    const std::vector<std::string> commands = Commands(played);
    ASSERT_EQ(commands.size(), 1u) << played;
    EXPECT_NE(commands[0].find("- File name only; it goes to the save directory\n"), std::string::npos) << played;
    EXPECT_TRUE(commands[0].ends_with(c.ending)) << played;
  }
  EXPECT_FALSE(fs::exists("out.txt"));
  EXPECT_TRUE(fs::exists("save/help.txt"));
  EXPECT_FALSE(fs::exists("save/ help.txt"));
  EXPECT_FALSE(fs::exists("save/ help.txt "));
}

TEST_F(GameKeysTest, HelpListsTheKeysAndGivesThePromptOnce) {
  std::string played = Play("key CTRL+F1\n");
  EXPECT_EQ(played.rfind("HELP\n\nTarquell Engine v2.0\n\n*** Quick Help ***\n", 0), 0u) << played;
  EXPECT_NE(played.find("Spacebar: Pass turn\nControl-D: Drop item\n"), std::string::npos);
  EXPECT_EQ(Commands(played).size(), 1u);
  SetUp();
  // F1: on the whole text screen until a key, then the prompt once.
  played = Play("key F1\nkey X\nkey SPACE\n");
  std::vector<std::string> commands = Commands(played);
  ASSERT_EQ(commands.size(), 2u) << played;
  EXPECT_NE(commands[0].find("See the documentation for more information\n"), std::string::npos);
  EXPECT_EQ(commands[1], "PASS\n");
}

}  // namespace
