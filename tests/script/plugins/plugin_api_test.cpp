// The functions the engine exports for plug-ins, called by a loaded plug-in
// and directly, in a game of the demo whose configuration loads the echo
// plug-in.
#include "script/plugins/plugin_api.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/byte_lists.h"
#include "gamedata/objects/objects.h"
#include "framework/containers/vp_list.h"
#include "script/engine/script_engine.h"
#include "script/plugins/plugin_context.h"
#include "script/plugins/plugin_game_fixture.h"
#include "script/plugins/plugin_manager.h"
#include "script/script_game_fixture.h"
#include "world/game/game.h"

namespace {

using Lines = std::vector<std::string>;

// Starts a demo game with the echo plug-in loaded and offers three ways in: Ask goes through the
// plug-in manager, Query and Statement call the exports directly. All three append what was
// printed to the same string, so a test that compares output exactly has to clear it between
// calls.
class PlugInAPITest : public PlugInGameTest {
 protected:
  void SetUp() override {
    PlugInGameTest::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so without this check a
    // game would be started on a broken fixture.
    if (HasFatalFailure()) return;
    // The configuration has to be written before the game starts, because that is when the
    // plug-ins are loaded.
    WritePlugIns("PLUGIN: DATA1\\plugins\\echo.so\n");
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    ASSERT_NE(game->plugIns, nullptr);
    // Drops what the start of the game printed, so each test sees only its own output.
    printed.clear();
  }
  // The plug-in's reply to the command; what was printed goes to `printed`.
  std::string Ask(const char* command) {
    std::string reply;
    printed += CaptureOutput([&] { EXPECT_EQ(game->plugIns->Command(command, &reply), 1) << command; });
    return reply;
  }
  // APICommand called as a plug-in calls it: the reply, or "(none)".
  std::string Query(const char* command, std::vector<const char*> args) {
    const char* reply = nullptr;
    printed += CaptureOutput([&] { reply = APICommand(command, static_cast<int>(args.size()), args.data()); });
    // Copies the reply at once, since the next query overwrites the buffer behind it, and turns
    // null into a text that can be compared.
    return reply ? reply : "(none)";
  }
  int Statement(const char* keyword, std::vector<const char*> args) {
    // Starts at a value that is neither success (1) nor refusal (0).
    int result = -1;
    printed += CaptureOutput([&] { result = APIScriptCommand(keyword, static_cast<int>(args.size()), args.data()); });
    return result;
  }
};

// The reply holds two results: 1 for the GOTO that was accepted, then the 12 that GetScriptTag
// read back from the pending tag.
TEST_F(PlugInAPITest, APlugInsGotoWhileNoScriptRunsIsReportedByGetScriptTag) {
  EXPECT_EQ(Ask("goto"), "1 12");
  EXPECT_EQ(printed, "");
  // The next statement clears the pending tag before it runs.
  EXPECT_EQ(Statement("NOOP", {}), 1);
  EXPECT_EQ(Query("GetScriptTag", {}), "0");
}

// PICMD asks the plug-in, which sends PICMD again, and so on until the depth limit. Only the
// innermost call is refused and reports it, so the message appears once, while the outermost
// statement still returns 1.
TEST_F(PlugInAPITest, APlugInThatComesBackInThroughPICMDIsStoppedAtTheCalledDepth) {
  EXPECT_EQ(Statement("PICMD", {"again"}), 1);
  const Lines lines = script_test::Lines(printed);
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "SCRIPT ERROR (APIScriptCommand): Commands call each other more than 32 deep"),
            1)
      << printed;
  EXPECT_EQ(game->scriptEngine->GetCalledDepth(), 0);  // every level left again
  EXPECT_EQ(game->playing, 1);
}

// The second argument of APIMessage decides whether the line ends: "half %s " is sent with 0 and
// so shares a line with the text after it.
TEST_F(PlugInAPITest, EveryExportPrintsTextsAsTheyStand) {
  EXPECT_EQ(Ask("exports"), "1 DATA1 save\\Default1");
  EXPECT_EQ(script_test::Lines(printed), (Lines{"APIAppTest", "half %s a line %d%n", "from the plug-in %s"}));
}

// The plug-in makes three calls with null pointers, and only the RandomInt query prints an error;
// the two statements are refused silently. A null entry inside a valid list is different: it
// counts as an empty argument and the statement runs.
TEST_F(PlugInAPITest, NullListsAndKeywordsAreRefused) {
  EXPECT_EQ(Ask("null lists"), "0 (none) 0");
  EXPECT_EQ(script_test::Lines(printed), Lines{"ERROR (APICommand): Argument underrun"});
  printed.clear();
  EXPECT_EQ(APIMessage(nullptr, 1), 0);
  EXPECT_EQ(APICommand(nullptr, 0, nullptr), nullptr);
  EXPECT_EQ(APIScriptCommand("Message", -1, nullptr), 0);
  const char* args[] = {nullptr};  // an empty argument is an empty slot
  EXPECT_EQ(Statement("Message", {args[0]}), 1);
}

TEST_F(PlugInAPITest, Queries) {
  CGInventory* inventory = game->activeChar->inventory;
  ASSERT_NE(inventory, nullptr);
  int held = 0, quantity = 0;
  // Positions start at 1. The search stops at the first stack with a positive quantity, so the
  // item count query has a known answer whatever the demo's character carries.
  for (int position = 1; position <= inventory->items->GetSize() && !held; ++position) {
    const CGItem* item = inventory->GetChecked(position, 1);
    if (item && item->quantity > 0) held = position, quantity = item->quantity;
  }
  ASSERT_NE(held, 0) << "the demo's character carries something";
  uint8_t flag1 = 0;
  ASSERT_EQ(game->activeChar->flags->Get(1, &flag1), 1);
  // Must outlive the table, whose rows keep a pointer to its characters.
  const std::string heldText = std::to_string(held);
  const std::string underrun = "ERROR (APICommand): Argument underrun";
  struct Case {
    const char* command;
    std::vector<const char*> args;
    std::string reply;
    Lines printed;
  };
  // A missing argument prints an underrun, but a flag or item position that does not exist just
  // gives no reply. Command names are matched by case, so "getdatadir" is invalid.
  const std::vector<Case> cases = {
      {"GetDataDir", {}, "DATA1", {}},
      {"GetWorkDir", {}, "save\\Default1", {}},
      {"GetDarkness", {}, std::to_string(game->mapGameData->dark), {}},
      {"GetFlag", {"1"}, std::to_string(flag1), {}},
      {"GetFlag", {"0"}, "(none)", {}},
      {"GetFlag", {}, "(none)", {underrun}},
      {"GetItemCount", {heldText.c_str()}, std::to_string(quantity), {}},
      {"GetItemCount", {"9999"}, "(none)", {}},
      {"GetItemCount", {}, "(none)", {underrun}},
      {"RandomInt", {"7", "7"}, "7", {}},
      {"RandomInt", {"7"}, "(none)", {underrun}},
      {"Message", {"50% %s%n"}, "(none)", {"50% %s%n"}},
      {"Message", {}, "(none)", {underrun}},
      {"getdatadir", {}, "(none)", {"ERROR (APICommand): Invalid command (getdatadir)"}},
      {"No%sSuch", {}, "(none)", {"ERROR (APICommand): Invalid command (No%sSuch)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Cleared for each row, because Query appends and the comparison is with this row's lines
    // alone.
    printed.clear();
    EXPECT_EQ(Query(c.command, c.args), c.reply);
    EXPECT_EQ(script_test::Lines(printed), c.printed);
  }
  // A query never makes the stack it asks about.
  EXPECT_EQ(inventory->GetChecked(9999, 1), nullptr);
}

// A failed statement leaves ERROR, while BREAK succeeds and leaves the state it was given. The
// names reported are not always those accepted: INC comes back as "ENC", and TRM and END give no
// reply at all.
TEST_F(PlugInAPITest, GetScriptStateNamesTheStateTheLastStatementLeft) {
  struct Case {
    const char* keyword;
    std::vector<const char*> args;
    int result;
    std::string state;
  };
  const std::vector<Case> cases = {
      {"NOOP", {}, 1, "NORM"},
      {"Test", {}, 0, "ERROR"},  // no command has that keyword's ID
      {"NoSuchKeyword", {}, 0, "ERROR"},
      {"BREAK", {"ABORT"}, 1, "ABORT"},
      {"BREAK", {"INC"}, 1, "ENC"},
      {"BREAK", {"TRM"}, 1, "(none)"},
      {"BREAK", {"END"}, 1, "(none)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyword);
    EXPECT_EQ(Statement(c.keyword, c.args), c.result);
    EXPECT_EQ(Query("GetScriptState", {}), c.state);
  }
}

// Once the game is freed there is no context, and each export has to notice that before it does
// anything: it returns 0 or null and prints nothing, not even an error.
TEST_F(PlugInAPITest, WithoutAGameEveryExportFails) {
  FreeGame();
  ASSERT_EQ(GetAPIContext(), nullptr);
  const char* args[] = {"x"};
  std::string out = CaptureOutput([&] {
    EXPECT_EQ(APIAppTest(), 0);
    EXPECT_EQ(APIMessage("x", 1), 0);
    EXPECT_EQ(APICommand("GetDataDir", 0, nullptr), nullptr);
    EXPECT_EQ(APIScriptCommand("Message", 1, args), 0);
  });
  EXPECT_EQ(out, "");
}

}  // namespace
