// The commands that show rather than change: CMessage's parts and values,
// sounds by number and event name, effects at a cell or the party, tiles
// put into the view for the moment, pictures and their closing, and the
// projectile line; each with the refusals its options have.
#include "script/commands/message_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/overhead/map_display.h"
#include "gamedata/objects/objects.h"
#include "platform/audio.h"
#include "script/commands/demo_script_fixture.h"
#include "world/game/view/map_fx.h"
#include "world/stores/store_visit.h"

namespace {

using Lines = std::vector<std::string>;

class MessageCommandsTest : public DemoScriptTest {
 protected:
  void SetUp() override {
    DemoScriptTest::SetUp();
    SetFXListener([this](const std::string& note) { notes.push_back(note); });
  }
  void TearDown() override {
    SetFXListener(nullptr);
    DemoScriptTest::TearDown();
  }
  std::vector<std::string> notes;
};

struct MessageCase {
  const char* script;
  Lines printed;
};

TEST_F(MessageCommandsTest, CMessagePrintsItsPartsAsWritten) {
  // A new game: Aldric with 30 gold at (10, 16), facing north.
  const MessageCase cases[] = {
      {"10 CM \"You have \" -CURRENCY \" gold\" -NL\n", {"You have 30 gold"}},
      {"10 CM one\n20 CM two -NL\n", {"onetwo"}},
      {"10 CM -PCNAME \": \" -DIR -NL\n", {"Aldric: NORTH"}},
      // Texts are never formats.
      {"10 CM \"100%s %d %n\" -NL\n", {"100%s %d %n"}},
      {"5 Def \"%s%s%n\" two\n10 CM -DEF 5 / -DEFARGS 5 -NL\n", {"%s%s%n/%s%s%n two"}},
      {"10 CM -CREDIT [ -CREATURE ] -NL\n", {"0[]"}},
      {"10 CM -TARGETX , -TARGETY , -TARGETNUMBER , -SFLAG -NL\n", {"0,0,0,0"}},
      {"10 CM -SPELLNAME 3 = -SPCOST 3 / -SPCOST 3*4 / -SPCOST 3*60 / -SPCOST 9 -NL\n",
       {"Firebolt=5/20/255/0"}},
      // The ID held (65539 is no spell, not spell 3); the factor read whole, the product a cost held to
      // its byte.
      {"10 CM -SPCOST 65539 / -SPCOST 3*-1 / -SPCOST 3*4294967300 -NL\n", {"0/0/255"}},
      {"10 CM -ICOUNT 3 / -ICOUNT 99 -NL\n", {"2/0"}},
      {"10 CM -SHM NEUSE -NL\n", {"No effect"}},
      // -SHM with another word, and -PARTYONLY without a party, end quietly.
      {"10 CM before -SHM OTHER after -NL\n20 M next\n", {"beforenext"}},
      {"10 CM -UNKNOWN -NL\n", {"-UNKNOWN"}},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.script);
    const Lines lines = RunFresh(c.script);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(result, 1);
    EXPECT_EQ(lines, c.printed);
  }
}

TEST_F(MessageCommandsTest, CMessagePricesGoThroughThePriceFactor) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  const float factor = GetPriceFactor(game, 0);
  ASSERT_NO_FATAL_FAILURE(Run("10 CM -PRICE 100 / -SELLPRICE 100 -NL\n"));
  const std::string expected = std::to_string(static_cast<int>(100 * factor + 0.5)) + "/" +
                               std::to_string(static_cast<int>(100 / factor + 0.5));
  EXPECT_EQ(script_test::Lines(printed), Lines{expected});
}

TEST_F(MessageCommandsTest, RefusalsEndTheRun) {
  const ScriptRefusal cases[] = {
      {"10 CM\n", "SCRIPT ERROR (CMessage): Argument underrun"},
      {"10 CM -PRICE 0\n", "SCRIPT ERROR (CMessage -PRICE): Invalid cost 0"},
      {"10 CM -PRICE\n", "SCRIPT ERROR (CMessage -PRICE): Argument underrun"},
      {"10 CM -SELLPRICE -5\n", "SCRIPT ERROR (CMessage -SELLPRICE): Invalid cost -5"},
      {"10 CM -DEF\n", "SCRIPT ERROR (CMessage -DEF): Argument underrun"},
      {"10 CM -DEF 44\n", "SCRIPT ERROR (CMessage -DEF): Invalid DEF tag 44"},
      {"10 CM -DEFARGS 44\n", "SCRIPT ERROR (CMessage -DEF): Invalid DEF tag 44"},
      {"10 CM -SPELLNAME\n", "SCRIPT ERROR (CMessage -SPNAME): Argument underrun"},
      {"10 CM -SPCOST\n", "SCRIPT ERROR (CMessage -SPCOST): Argument underrun"},
      {"10 CM -ICOUNT\n", "SCRIPT ERROR (CMessage -ICOUNT): Argument underrun"},
      {"10 CM -SHM\n", "SCRIPT ERROR (CMessage -SHM): Argument underrun"},
      {"10 Sound\n", "SCRIPT ERROR (Sound): Argument underrun"},
      {"10 Sound 3 -LOOP\n", "SCRIPT ERROR (Sound): Invalid option: -LOOP"},
      {"10 FX\n", "SCRIPT ERROR (FX): Argument underrun"},
      {"10 TileFX 40\n", "SCRIPT ERROR (TileFX): Argument underrun"},
      {"10 TileFX 40 1 -SOUND\n", "SCRIPT ERROR (TileFX -SOUND): Argument underrun"},
      {"10 TileFX 40 1 -DELAY\n", "SCRIPT ERROR (TileFX -DELAY): Argument underrun"},
      {"10 TileFX 40 1 -COLOR 1 2\n", "SCRIPT ERROR (TileFX -COLOR): Argument underrun"},
      {"10 TileFX 40 1 -POS 3\n", "SCRIPT ERROR (TileFX -POS): Argument underrun"},
      {"10 TileFX 40 1 -BIG\n", "SCRIPT ERROR (TileFX): Invalid option: -BIG"},
      {"10 DrawTiles\n", "SCRIPT ERROR (DrawTiles): Argument underrun"},
      {"10 DrawTiles 5 -MPOS 3\n", "SCRIPT ERROR (DrawTiles -MPOS): Argument underrun"},
      {"10 DrawTiles 5 -SPOS\n", "SCRIPT ERROR (DrawTiles -SPOS): Argument underrun"},
      {"10 Image\n", "SCRIPT ERROR (Image): Argument underrun"},
      // Nothing is shown: there is nothing to close.
      {"10 Image DONE\n", "SCRIPT ERROR (Image/DONE): Set to normal display failed"},
      {"10 RangeFX\n", "SCRIPT ERROR (RangeFX): Argument underrun"},
  };
  ExpectRefusals(cases);
}

TEST_F(MessageCommandsTest, SoundsPlayByNumberOrEventName) {
  struct SoundCase {
    const char* script;
    size_t played;  // sounds written to the wave output
  };
  const SoundCase cases[] = {
      {"10 Sound PCHIT\n", 1},  {"10 Sound 12 -SYNC\n", 1}, {"10 Sound 12 -ASYNC\n", 1},
      {"10 Sound 0\n", 0},      {"10 Sound NOSUCH\n", 0},   {"10 Sound 99\n", 0},
  };
  for (const SoundCase& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_NO_FATAL_FAILURE(Restart());
    game->soundOn = 1;
    const size_t before = plat::PlayedSounds().size();
    ASSERT_NO_FATAL_FAILURE(Run(c.script));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(plat::PlayedSounds().size() - before, c.played);
    EXPECT_EQ(demo_test::FaultLines(printed), Lines{});
  }
}

TEST_F(MessageCommandsTest, EffectsPlayAtTheirCell) {
  struct FXCase {
    const char* script;
    Lines notes;  // the first notes of the effects asked for
  };
  const FXCase cases[] = {
      {"5 Util -SETAMOUNT 0\n10 FX 0 7\n", {"FX 0 7 at 10 16", "SOUND 7"}},
      {"10 FX 0 7 12 3\n", {"FX 0 7 at 12 3", "SOUND 7"}},
      // An x below 0 is the party's cell.
      {"10 FX 0 7 -1 5\n", {"FX 0 7 at 10 16", "SOUND 7"}},
      {"10 FX 0 PCHIT 3\n", {"FX 0 5 at 3 0", "SOUND 5"}},
  };
  for (const FXCase& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_NO_FATAL_FAILURE(Restart());
    notes.clear();
    ASSERT_NO_FATAL_FAILURE(Run(c.script));
    EXPECT_EQ(result, 1);
    notes.resize(std::min(notes.size(), c.notes.size()));
    EXPECT_EQ(notes, c.notes);
  }
}

TEST_F(MessageCommandsTest, DrawTilesPutsTilesIntoTheViewUntilTheNextRedraw) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  // The 19 x 13 view is centred on the party at (10, 16): screen cell (9, 6).
  ASSERT_NO_FATAL_FAILURE(Run("10 DrawTiles 12 -PC 13 -MPOS 11 17 -SPOS -1 -1 -MPOS 900 900 -NOREDRAW\n"));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(display.GetScreenTile(9, 6), 12);
  EXPECT_EQ(display.GetScreenTile(10, 7), 13);
  EXPECT_EQ(display.GetScreenTile(8, 5), 13);
  ASSERT_EQ(game->RedrawAll(), 1);
  EXPECT_NE(display.GetScreenTile(10, 7), 13);
}

TEST_F(MessageCommandsTest, ThePictureIsRefusedWithoutAPictureViewAndNothingIsLeftOpen) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  ASSERT_NO_FATAL_FAILURE(Run("10 Image title.img\n"));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(script_test::Lines(printed).at(0), "SCRIPT ERROR (Image): Could not display title.img");
  printed.clear();
  // The image made for it goes with the game; a later DONE still finds no picture on screen.
  ASSERT_NO_FATAL_FAILURE(Run("10 Image DONE\n"));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(game->pictureImage, nullptr);
}

TEST_F(MessageCommandsTest, RangeFXDrawsTheLineFromThePartyToTheTarget) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  game->scriptTargetX = 12;
  game->scriptTargetY = 16;
  notes.clear();
  ASSERT_NO_FATAL_FAILURE(Run("10 RangeFX LINERED\n"));
  EXPECT_EQ(result, 1);
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes.front().substr(0, 5), "SHOT ");
}

}  // namespace
