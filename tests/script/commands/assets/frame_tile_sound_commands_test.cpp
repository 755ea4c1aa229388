// CreateFrame, DeleteFrame, CreateTile, DeleteTile, CreateSound and
// DeleteSound on the demo's sets, and how the next map set-up undoes what
// the Create commands made (Teleport 2 sets up Brookholm).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "display/maps/map.h"
#include "display/maps/tile.h"
#include "framework/containers/array_set.h"
#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "framework/sound/sound_set.h"
#include "gamedata/definitions/definitions.h"
#include "script/commands/demo_script_fixture.h"
#include "world/game/game.h"

namespace {

// A frame is 32 x 32 cells of 4 bytes, 4096 bytes in all. The fixture's helpers read exactly this
// many bytes from a frame without asking the set for its size, so the number has to follow the
// demo's frame set.
constexpr size_t kFrameBytes = 32 * 32 * 4;
// Run as a script of its own after the commands under test: setting up map 2 is what makes the
// revert entries take effect. The tests therefore look at the sets twice, before and after it.
constexpr const char* kNextMap = "90 Teleport 2 12 16\n";
// Brookholm's start script gives the item tiles the town's floor
// (script128.dat): after the move the revert list holds its seven entries
// and nothing of what came before.
constexpr int kTownItemEntries = 7;

// Adds lookups in the frame set to the demo script fixture. A test restarts the game, keeps what
// it will compare with, runs its commands, checks the sets, then runs kNextMap and checks them
// again. The restart comes first because the scripts change the sets that the snapshots are taken
// from.
class FrameTileSoundTest : public DemoScriptTest {
 protected:
  // Gives -1 for an ID that is not in the set. The result of FindId decides, not the slot
  // variable, so nothing depends on what a failed search leaves in it.
  int SlotOf(uint16_t frame) {
    int slot = -1;
    return frames->FindId(static_cast<int16_t>(frame), &slot) ? slot : -1;
  }
  // A missing frame compares as false, so a passing check also proves that the frame exists. The
  // vector must hold kFrameBytes bytes, since memcmp reads that many whatever its size.
  bool SameCells(uint16_t a, const std::vector<unsigned char>& cells) {
    const void* frame = frames->Get(static_cast<int16_t>(a));
    return frame && memcmp(frame, cells.data(), kFrameBytes) == 0;
  }
  // Returns a copy, not a pointer into the set, so a snapshot keeps the old cells when a script
  // later replaces or deletes the frame. A missing frame gives an empty vector.
  std::vector<unsigned char> Cells(uint16_t frame) {
    const auto* bytes = static_cast<const unsigned char*>(frames->Get(static_cast<int16_t>(frame)));
    return bytes ? std::vector<unsigned char>(bytes, bytes + kFrameBytes) : std::vector<unsigned char>{};
  }
};

TEST_F(FrameTileSoundTest, CreateFrameContentsAndTheirUndo) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  // These copies have to be taken before the script: frame 5 is replaced in it, and its original
  // cells could not be read from the set afterwards.
  const std::vector<unsigned char> five = Cells(5), seven = Cells(7), icon = Cells(game->partyIcon);
  const int fiveSlot = SlotOf(5);
  // Frame 5 is replaced twice, first with frame 1's cells and then with frame 2's. The undo must
  // get back past both: stopping one step short would leave frame 1's cells, which the comparison
  // with the snapshot would catch.
  Run("10 CreateFrame 900 -COPY PC\n"
      "20 CreateFrame 901 -LOAD 1.til -COPY 7\n"
      "30 CreateFrame 902 -LOAD 3.til\n"
      "40 CreateFrame 5 -REPLACE -COPY 1\n"
      "50 CreateFrame 5 -REPLACE -COPY 2\n"
      "60 CreateFrame 903 -NOREV\n");
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(printed.empty()) << printed;
  EXPECT_TRUE(SameCells(900, icon));
  EXPECT_TRUE(SameCells(901, seven));  // -COPY wins over -LOAD
  // The file 3.til is expected to hold the same cells as the demo's frame 3, so that frame serves
  // as the reference for a plain -LOAD.
  EXPECT_TRUE(SameCells(902, Cells(3)));
  EXPECT_TRUE(SameCells(5, Cells(2)));
  EXPECT_EQ(SlotOf(5), fiveSlot);
  EXPECT_TRUE(SameCells(903, std::vector<unsigned char>(kFrameBytes, 0)));  // a new frame is black

  Run(kNextMap);
  EXPECT_EQ(result, 1);
  // Shows that the move took place. Without it the checks below would say nothing about the undo.
  EXPECT_EQ(game->map->id, 2);
  EXPECT_EQ(SlotOf(900), -1);
  EXPECT_EQ(SlotOf(901), -1);
  EXPECT_EQ(SlotOf(902), -1);
  EXPECT_TRUE(SameCells(5, five));  // both replacements undone, in its own slot
  EXPECT_EQ(SlotOf(5), fiveSlot);
  EXPECT_NE(SlotOf(903), -1);  // -NOREV lasts
  // The entries for frames 900, 901, 902 and 5 must be used up, leaving just the town's own seven.
  // A null list counts as 0 and so fails the check instead of crashing it.
  EXPECT_EQ(game->tcRevList ? game->tcRevList->CountUsed() : 0, kTownItemEntries);
}

TEST_F(FrameTileSoundTest, AReplacedFrameDeletedBeforeTheUndoComesBack) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  const std::vector<unsigned char> five = Cells(5);
  // By the time of the undo neither ID is in the set any more. The entry for 5 must put a frame
  // back where none stands, and the entry for 900 must remove one that has already gone.
  Run("10 CreateFrame 5 -REPLACE -COPY 1\n20 DeleteFrame 5\n30 CreateFrame 900\n40 DeleteFrame 900\n");
  EXPECT_EQ(result, 1);
  printed.clear();
  Run(kNextMap);
  // The revert entry owns frame 5's place: the frame it kept is back.
  // Frame 900's delete finds nothing and counts as done.
  EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
  EXPECT_TRUE(SameCells(5, five));
  EXPECT_EQ(SlotOf(900), -1);
  EXPECT_EQ(game->tcRevList ? game->tcRevList->CountUsed() : 0, kTownItemEntries);
}

TEST_F(FrameTileSoundTest, ReplacedTileSoundAndDefinitionDeletedBeforeTheUndoComeBack) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  ASSERT_NE(tiles->Find(5), nullptr);
  // The name is copied into a string because the script replaces and deletes this tile, after
  // which a pointer to its name might not be valid. A tile without a name is treated as having an
  // empty one, here and in the later comparison.
  const std::string tileName = tiles->Find(5)->GetName() ? tiles->Find(5)->GetName() : "";
  CWaveSound* sound = GetSetSound(game->soundSet, 12);
  // The same replace-then-delete sequence as for frame 5, on three other sets in one script, so
  // the undo has to restore a tile, a sound and a creature definition in one map set-up.
  Run("10 CreateTile 5 -REPLACE -COPY 4 -NAME Crag\n20 DeleteTile 5\n"
      "30 CreateSound 12 -REPLACE -LOAD 2.wav\n40 DeleteSound 12\n"
      "50 CreateCreatureDef 1 -REPLACE -HP 50 -NAME Direwolf\n60 DeleteCreatureDef 1\n");
  EXPECT_EQ(result, 1) << printed;
  printed.clear();
  Run(kNextMap);
  EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
  EXPECT_EQ(game->tcRevList ? game->tcRevList->CountUsed() : 0, kTownItemEntries);
  // Asserted first because the next line calls GetName on the result of Find without a null check.
  ASSERT_GE(tiles->FindSlot(5), 0);
  EXPECT_EQ(tiles->Find(5)->GetName() ? tiles->Find(5)->GetName() : "", tileName);
  // Compares pointers: the original sound object must have been kept and put back, not an equal
  // one loaded again.
  EXPECT_EQ(GetSetSound(game->soundSet, 12), sound);
  const auto* wolf = static_cast<const CGCreatureDef*>(game->creatureDefs->Get(1));
  ASSERT_NE(wolf, nullptr);
  EXPECT_STREQ(wolf->head.name, "Wolf");
}

TEST_F(FrameTileSoundTest, CreateTileMakesAWholeTileOrNone) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  // With -FCOUNT 2 the frame positions are 0 and 1, and both are filled. Tile 5 takes its values
  // from tile 4, "mountains", but -NAME is applied over the copy: it ends up called Crag and still
  // has the blocked state checked below.
  Run("10 CreateTile 300 -FCOUNT 2 -FRAME 0 11 -FRAME 1 12 -TERRAIN WATER -VIEW BLOCKED -NAME Pool -GID 7\n"
      "30 CreateTile 5 -REPLACE -COPY 4 -NAME Crag\n");
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(printed.empty()) << printed;
  const int pool = tiles->FindSlot(300);
  ASSERT_GE(pool, 0);
  const CTile* tile = tiles->GetAt(pool);
  uint16_t frame = 0;
  ASSERT_EQ(tile->GetFrameCount(), 2);
  EXPECT_TRUE(tile->GetFrame(0, &frame) && frame == 11);
  EXPECT_TRUE(tile->GetFrame(1, &frame) && frame == 12);
  EXPECT_STREQ(tile->GetName(), "Pool");
  EXPECT_EQ(tile->terrain, 6);
  EXPECT_EQ(tile->blockState, kBlockBlocked);
  EXPECT_EQ(tile->value, 7);
  EXPECT_STREQ(tiles->Find(5)->GetName(), "Crag");
  EXPECT_EQ(tiles->Find(5)->blockState, kBlockBlocked);

  Run(kNextMap);
  EXPECT_LT(tiles->FindSlot(300), 0);
  EXPECT_STREQ(tiles->Find(5)->GetName(), "water");
}

// The values are set on the tile once it is in the set: a failing option
// leaves it there with what the options before it set, and its revert
// entry takes it away with the next map.
TEST_F(FrameTileSoundTest, ASecondPassFailureLeavesTheTileToItsRevertEntry) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  // Positions run from 0 to 1 here, so -FRAME 0 11 is stored and -FRAME 2 12 fails. The run stops
  // there and -NAME is not reached, which is why the tile has frame 11 but a null name.
  Run("10 CreateTile 300 -FCOUNT 2 -FRAME 0 11 -FRAME 2 12 -NAME Pool\n");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(script_test::Lines(printed)[0], "SCRIPT ERROR (CreateTile -FRAME): Could not add frame 12 to tile 300");
  const int made = tiles->FindSlot(300);
  ASSERT_GE(made, 0);
  uint16_t frame = 0;
  EXPECT_TRUE(tiles->GetAt(made)->GetFrame(0, &frame) && frame == 11);
  EXPECT_EQ(tiles->GetAt(made)->GetName(), nullptr);
  EXPECT_NE(game->tcRevList, nullptr);
  printed.clear();
  // Without -FCOUNT there is room for position 0 but not for position 1, so this fails as well.
  // The replacement has no -COPY, so it does not inherit the name "mountains" and its name is null
  // until the undo.
  Run("10 CreateTile 4 -REPLACE -FRAME 0 11 -FRAME 1 12\n");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(tiles->Find(4)->GetName(), nullptr);
  // A value missing is met on the second pass too, with the tile made.
  printed.clear();
  Run("10 CreateTile 301 -FRAME 0 13 -NAME\n");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(script_test::Lines(printed)[0], "SCRIPT ERROR (CreateTile -NAME): Argument underrun");
  ASSERT_GE(tiles->FindSlot(301), 0);
  EXPECT_TRUE(tiles->GetAt(tiles->FindSlot(301))->GetFrame(0, &frame) && frame == 13);
  // One move clears up after all three failed commands: tiles 300 and 301 go, and tile 4 gets its
  // old name back.
  Run(kNextMap);
  EXPECT_LT(tiles->FindSlot(300), 0);
  EXPECT_LT(tiles->FindSlot(301), 0);
  EXPECT_STREQ(tiles->Find(4)->GetName(), "mountains");
}

TEST_F(FrameTileSoundTest, SoundsMadeSilencedAndPutBack) {
  // The demo's set has one empty slot.
  ASSERT_NO_FATAL_FAILURE(Restart());
  CWaveSound* twelve = GetSetSound(game->soundSet, 12);
  ASSERT_NE(twelve, nullptr);
  // -REPLACE without -LOAD silences sound 12, while 40 is a new ID that takes up the set's empty
  // slot.
  Run("10 CreateSound 12 -REPLACE\n20 CreateSound 40 -LOAD 2.wav\n");
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(printed.empty()) << printed;
  int slot = 0;
  // FindPos tells whether the ID is entered, GetSetSound whether a sound stands under it. A
  // silenced sound needs both checks, because a null sound alone would look the same as a deleted
  // ID.
  EXPECT_EQ(game->soundSet->FindPos(12, &slot), 1);  // the ID stays, with no sound
  EXPECT_EQ(GetSetSound(game->soundSet, 12), nullptr);
  EXPECT_NE(GetSetSound(game->soundSet, 40), nullptr);
  Run(kNextMap);
  EXPECT_TRUE(printed.find("ERROR") == std::string::npos) << printed;
  EXPECT_EQ(GetSetSound(game->soundSet, 12), twelve);
  EXPECT_EQ(game->soundSet->FindPos(40, &slot), 0);

  Run("10 CreateSound 41 -LOAD 2.wav -NOREV\n");
  // The game is on map 2 at this point, so going to map 1 is a real change of map and gives an
  // undo the chance to remove sound 41.
  Run("10 Teleport 1 10 16\n");
  EXPECT_NE(GetSetSound(game->soundSet, 41), nullptr);  // -NOREV lasts
  // Sound 41 is permanent and holds the slot that was empty, so it is deleted first to make room
  // for 42.
  Run("10 DeleteSound 41\n20 CreateSound 42\n");
  Run(kNextMap);
  EXPECT_EQ(game->soundSet->FindPos(42, &slot), 0);  // an ID entered without a sound goes too
}

// Sound 9 also stands under the IDs 1 and 3: a permanent replacement frees
// the old sound and empties those slots, so none plays a freed sound.
TEST_F(FrameTileSoundTest, APermanentReplacementTakesTheOldSoundsAliasesWithIt) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  // Checks the premise of the test: the IDs 1 and 9 share one sound object. If the demo's set
  // changed, the null checks below would prove nothing.
  ASSERT_EQ(GetSetSound(game->soundSet, 1), GetSetSound(game->soundSet, 9));
  Run("10 CreateSound 9 -REPLACE -NOREV -LOAD 2.wav\n");
  EXPECT_EQ(result, 1);
  EXPECT_NE(GetSetSound(game->soundSet, 9), nullptr);
  EXPECT_EQ(GetSetSound(game->soundSet, 1), nullptr);
  EXPECT_EQ(GetSetSound(game->soundSet, 3), nullptr);
  EXPECT_EQ(PlaySetSound(game->soundSet, 1, 2), 0);
}

TEST_F(FrameTileSoundTest, DeletesOfWhatIsNotThere) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  Run("10 DeleteFrame 999\n20 DeleteTile 999\n30 DeleteFrame 1\n40 DeleteTile 1\n");
  EXPECT_EQ(result, 1);
  EXPECT_EQ(SlotOf(1), -1);
  EXPECT_LT(tiles->FindSlot(1), 0);
  // In the last case CreateSound 43 enters the ID without a sound, and DeleteSound then refuses it
  // with the same message as for an ID that was never entered.
  const ScriptRefusal cases[] = {
      {"10 DeleteSound 999\n", "SCRIPT ERROR (DeleteSound): Could not delete ID 999"},
      {"10 DeleteSound 0\n", "SCRIPT ERROR (DeleteSound): Could not delete ID 0"},
      {"10 CreateSound 43\n20 DeleteSound 43\n", "SCRIPT ERROR (DeleteSound): Could not delete ID 43"},
  };
  ExpectRefusals(cases);
}

TEST_F(FrameTileSoundTest, RefusedCreates) {
  // The text in brackets shows where a command gave up. A missing value names the option, as in
  // "CreateFrame -COPY", while a source that cannot be found or loaded is reported under the
  // command alone. -REPLACE needs an ID that is already in the set, and a loaded picture must
  // match the set's frame size, so the 6 x 6 VM1.til is refused.
  const ScriptRefusal cases[] = {
      {"10 CreateFrame\n", "SCRIPT ERROR (CreateFrame): Argument underrun"},
      {"10 CreateFrame 900 -COPY\n", "SCRIPT ERROR (CreateFrame -COPY): Argument underrun"},
      {"10 CreateFrame 900 -LOAD\n", "SCRIPT ERROR (CreateFrame -LOAD): Argument underrun"},
      {"10 CreateFrame 900 -BIG\n", "SCRIPT ERROR (CreateFrame): Invalid option: -BIG"},
      {"10 CreateFrame 900 -COPY 999\n", "SCRIPT ERROR (CreateFrame): Could not get copy frame 999"},
      {"10 CreateFrame 900 -LOAD none.til\n", "SCRIPT ERROR (CreateFrame): Could not load none.til"},
      {"10 CreateFrame 900 -LOAD VM1.til\n", "SCRIPT ERROR (CreateFrame): Load dims 6 6 4 do not match 32 32 4"},
      {"10 CreateFrame 900 -LOAD /etc/passwd\n", "SCRIPT ERROR (CreateFrame): Could not load /etc/passwd"},
      {"10 CreateFrame 900 -REPLACE\n", "SCRIPT ERROR (CreateFrame): Could not find replace frame 900"},
      {"10 CreateTile\n", "SCRIPT ERROR (CreateTile): Argument underrun"},
      {"10 CreateTile 300 -FRAME 0\n", "SCRIPT ERROR (CreateTile -FRAME): Argument underrun"},
      {"10 CreateTile 300 -NAME\n", "SCRIPT ERROR (CreateTile -NAME): Argument underrun"},
      {"10 CreateTile 300 -SIZE 3\n", "SCRIPT ERROR (CreateTile): Invalid option: -SIZE"},
      {"10 CreateTile 300 -FCOUNT 0\n", "SCRIPT ERROR (CreateTile): Could not init tile"},
      {"10 CreateTile 300 -REPLACE\n", "SCRIPT ERROR (CreateTile): Could not find replace tile 300"},
      // The demo's tile set has no default tile to stand in for a missing source.
      {"10 CreateTile 301 -COPY 999\n", "SCRIPT ERROR (CreateTile): Could not get copy tile 999"},
      {"10 CreateSound\n", "SCRIPT ERROR (CreateSound): Argument underrun"},
      {"10 CreateSound 40 -LOAD\n", "SCRIPT ERROR (CreateSound -LOAD): Argument underrun"},
      {"10 CreateSound 40 -LOAD none.wav\n", "SCRIPT ERROR (CreateSound): Could not load none.wav"},
      {"10 CreateSound 40 -LOAD ..\\DATA1\\2.wav\n", "SCRIPT ERROR (CreateSound): Could not load ..\\DATA1\\2.wav"},
      {"10 CreateSound 40 -QUIET\n", "SCRIPT ERROR (CreateSound): Invalid option: -QUIET"},
      {"10 CreateSound 999 -REPLACE\n", "SCRIPT ERROR (CreateSound): Could not find replace sound 999"},
      {"10 DeleteFrame\n", "SCRIPT ERROR (DeleteFrame): Argument underrun"},
      {"10 DeleteTile\n", "SCRIPT ERROR (DeleteTile): Argument underrun"},
      {"10 DeleteSound\n", "SCRIPT ERROR (DeleteSound): Argument underrun"},
  };
  ExpectRefusals(cases);
}

}  // namespace
