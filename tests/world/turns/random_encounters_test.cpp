// The current map's random encounters: the world turn's roll under a fixed
// seed, the kinds of encounter, FILL tables, free cells and the creature a
// table offers for a terrain.
#include "world/turns/random_encounters.h"

#include <gtest/gtest.h>

#include <fstream>

#include "framework/containers/vpi_list.h"
#include "framework/utilities/utilities.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/definitions/ai_modes.h"
#include "gamedata/maps/trigger_list.h"
#include "gamedata/tables/encounter_table.h"
#include "support/temp_dir.h"
#include "world/creatures/creature_world.h"
#include "world/maps/map_entry.h"

namespace {

// Drives the random encounter code through a small world whose map, party cell and creature
// definitions are known, so each outcome can be predicted. The first tests build an encounter
// table in memory, seed the generator, run one turn's check and then look at the creature slots,
// the object map, the triggers and the table's count of standing encounters. The later ones write
// a table file and have the map load it. The seed must be set just before the call under test,
// since any draw in between shifts every later roll.
constexpr uint16_t kCreatureKind = 1;

class RandomEncountersTest : public CreatureWorld {
 protected:
  // The 9 x 9 map makes 81 cells with the party in the middle at (4, 4), and later expectations
  // rest on these numbers.
  void SetUp() override {
    CreatureWorld::SetUp();
    ASSERT_NO_FATAL_FAILURE(MakeWorld(9, 9, {}, 4, 4));
    Def(1, "Wolf", ai_mode::kHostile);
    Def(2, "Bat", ai_mode::kHostile)->moveClass = 6;  // WATER only
  }
  // A table rolled every turn that always passes its chance test.
  CGEncTable* Table(int maxCount) {
    // The table is handed to the game as a raw pointer, so the one returned here dangles once
    // game->encounters is deleted.
    auto* table = new CGEncTable;
    EXPECT_EQ(table->Init(8), 1);
    table->frequency = 1;
    table->chance = 100;
    table->maxCount = maxCount;
    game->encounters = table;
    return table;
  }
  int Check() {
    // Starting at -1 keeps a check that never ran from passing as a 0 or 1 result.
    int result = -1;
    printed = CaptureOutput([&] { result = CheckRandomEnc(game); });
    return result;
  }
};

TEST_F(RandomEncountersTest, TheTurnsRollPlacesACreatureWhereTheGeneratorSays) {
  CGEncTable* table = Table(3);
  table->AddEntry(30, kCreatureKind, 2);
  table->AddEntry(70, kCreatureKind, 1);
  table->aggression = 8;
  // The draws in their order: the chance test, the entry, then the cell.
  const uint32_t seed = 12345;
  // Replays the draws the check will make, then reseeds so that it sees the same sequence. An
  // extra or reordered draw in the check breaks this prediction. Cells run from 0 to 8 on each
  // axis.
  SeedRandomWith(seed);
  RandomInt(1, 100);
  const int entryRoll = RandomInt(1, 100);
  const int x = RandomInt(0, 8), y = RandomInt(0, 8);
  // On the party's cell the check could not place the creature there, so the predicted x and y
  // would no longer hold.
  ASSERT_FALSE(x == 4 && y == 4) << "pick a seed whose first cell is not the party's";
  SeedRandomWith(seed);
  EXPECT_EQ(Check(), 1) << printed;
  CGCreature* placed = InSlot(1);
  ASSERT_NE(placed, nullptr);
  // The weights 30 and 70 split a roll of 1 to 100: 1 to 30 takes the first entry, definition 2,
  // and 31 to 100 the second, definition 1.
  EXPECT_EQ(placed->defID, entryRoll <= 30 ? 2 : 1);
  EXPECT_EQ(placed->head.x, x);
  EXPECT_EQ(placed->head.y, y);
  EXPECT_EQ(placed->anchorX, x);
  EXPECT_EQ(placed->head.id, 1);
  EXPECT_EQ(placed->aiDist, 8) << "the table's AGRO";
  const CGQMapEntry* top = game->objectMap->GetTop(x, y, kQMapCreature);
  ASSERT_NE(top, nullptr);
  // The map entry names the creature by its slot in the list, the same number as its id.
  EXPECT_EQ(top->index, 1);
  EXPECT_EQ(table->GetEncCount(), 1);
}

TEST_F(RandomEncountersTest, NoRollWhileTheMaximumStandsOrBetweenTheFrequencysTurns) {
  CGEncTable* table = Table(1);
  table->AddEntry(1, kCreatureKind, 1);
  table->frequency = 2;
  SeedRandomWith(1);
  EXPECT_EQ(Check(), 1);
  EXPECT_EQ(InSlot(1), nullptr) << "the first turn only counts";
  EXPECT_EQ(Check(), 1);
  EXPECT_NE(InSlot(1), nullptr);
  // Two more calls cover a full cycle of frequency 2, so an empty second slot is due to the
  // maximum and not to a turn that only counts.
  Check();
  Check();
  EXPECT_EQ(InSlot(2), nullptr) << "one standing, the most the table allows";
  delete game->encounters;
  // Deleting alone would leave the game with a dangling pointer; null is what the check takes as
  // having no table.
  game->encounters = nullptr;
  EXPECT_EQ(CheckRandomEnc(game), 1) << "no table";
}

TEST_F(RandomEncountersTest, ATempDefCreatureIsListedAndPositionedButStaysOffTheMap) {
  CGEncTable* table = Table(2);
  // The flag lets an entry through whose definition does not exist. Without it a missing
  // definition is an error, as with definition 12 in AFailedEncounterDoesNotStand.
  table->AddEntry(1, kCreatureKind, 9)->flags |= kEncEntryTempDef;  // no definition 9 yet
  SeedRandomWith(5);
  EXPECT_EQ(Check(), 1) << printed;
  CGCreature* held = InSlot(1);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->defID, 9);
  EXPECT_EQ(held->def, nullptr);
  EXPECT_EQ(held->head.state, 1);
  EXPECT_NE(held->flags2 & kCreatureTempDef, 0);
  EXPECT_GE(held->head.x, 0);
  // The creature has coordinates, yet its cell holds no entry for it.
  EXPECT_TRUE(game->objectMap->IsEmpty(held->head.x, held->head.y));
}

TEST_F(RandomEncountersTest, AScriptEncounterLeavesTheCountAsItWas) {
  CGEncTable* table = Table(2);
  table->AddEntry(1, 6, 77);  // no such script: the run fails
  SeedRandomWith(5);
  EXPECT_EQ(Check(), 0);
  EXPECT_EQ(table->GetEncCount(), 0);
}

TEST_F(RandomEncountersTest, AFailedEncounterDoesNotStand) {
  CGEncTable* table = Table(2);
  table->AddEntry(1, kCreatureKind, 12);  // no definition
  SeedRandomWith(5);
  EXPECT_EQ(Check(), 0);
  EXPECT_NE(printed.find("ERROR (GenerateRandomEnc): Could not generate creature 12"), std::string::npos) << printed;
  EXPECT_EQ(table->GetEncCount(), 0);
  EXPECT_EQ(InSlot(1), nullptr);
}

TEST_F(RandomEncountersTest, ATriggerEncounterMarksOneFreeCellAndLeavesOnceRun) {
  CGEncTable* table = Table(2);
  // The entry's 4 is the trigger's number in the list, and also the value the marked cell carries.
  table->AddEntry(1, 5, 4);
  SeedRandomWith(5);
  EXPECT_EQ(Check(), 0);
  EXPECT_NE(printed.find("ERROR (GenerateRandomEnc): Trigger list undefined"), std::string::npos) << printed;
  game->triggers = new CVPIList;
  ASSERT_EQ(game->triggers->Init(4, 0), 1);
  auto* trigger = new CGTrigger;
  ASSERT_EQ(game->triggers->AddNext(4, trigger), 1);
  SeedRandomWith(5);
  EXPECT_EQ(Check(), 1) << printed;
  EXPECT_NE(trigger->flags & kTriggerRemove, 0);
  int marked = 0;
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) marked += game->objectMap->GetTrigger(x, y) == 4;
  EXPECT_EQ(marked, 1);
  // The count is 1 after two checks, so the one that failed for want of a trigger list added
  // nothing.
  EXPECT_EQ(table->GetEncCount(), 1);
}

TEST_F(RandomEncountersTest, AFreeCellIsFoundByScanningWhenTheTriesMiss) {
  // Every cell but (7, 8) holds a creature or the party.
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x)
      if (!(x == 4 && y == 4) && !(x == 7 && y == 8)) game->objectMap->AddObject(x, y, kQMapCreature, 15);
  int column = -1, row = -1;
  SeedRandomWith(9);
  EXPECT_EQ(FindRandomEncLocation(game, &column, &row, kWalkerClass), 1);
  EXPECT_EQ(column, 7);
  EXPECT_EQ(row, 8);
  // Takes the last free cell, so the search must give up with 0.
  game->objectMap->AddObject(7, 8, kQMapCreature, 15);
  EXPECT_EQ(FindRandomEncLocation(game, &column, &row, 0), 0);
}

TEST_F(RandomEncountersTest, OnAOneCellMapNoCellIsEverFound) {
  // Replaces the 9 x 9 world of SetUp; the party stands on the only cell, and the search has to
  // end instead of trying again forever.
  ASSERT_NO_FATAL_FAILURE(MakeWorld(1, 1, {}, 0, 0));
  int column = -1, row = -1;
  EXPECT_EQ(FindRandomEncLocation(game, &column, &row, kWalkerClass), 0);
}

TEST_F(RandomEncountersTest, ATableOffersACreatureThatSuitsTheTerrain) {
  // This table stays on the stack and is passed in directly, never installed in the game.
  CGEncTable table;
  ASSERT_EQ(table.Init(4), 1);
  table.AddEntry(1, kCreatureKind, 2);  // the bat: water only
  table.AddEntry(1, 0, 1);              // kind 0 counts as a creature
  SeedRandomWith(2);
  // Both entries weigh 1, so a choice that ignored terrain would pick the bat about half the time;
  // ten rolls make it unlikely to slip by.
  for (int i = 0; i < 10; ++i) {
    // LAND (5) lets only the wolf pass, whatever the roll.
    EXPECT_EQ(GetRandomEncCreature(game, &table, 5), 1);
  }
  // With 0 as the fourth argument the first entry comes back, with 1 the second; no entry has kind
  // 5, which gives null.
  EXPECT_EQ(GetRandomEncMatch(game, &table, 1, 0, 0), table.GetEntry(0));
  EXPECT_EQ(GetRandomEncMatch(game, &table, 1, 1, 0), table.GetEntry(1)) << "kind 1 takes kind 0";
  EXPECT_EQ(GetRandomEncMatch(game, &table, 5, 0, 0), nullptr);
  printed = CaptureOutput([&] { EXPECT_EQ(GetRandomEncCreature(game, nullptr, 5), 0); });
  EXPECT_NE(printed.find("ERROR (GetRandomEncCreature): Missing param"), std::string::npos);
}

class RandomEncounterTableTest : public RandomEncountersTest {
 protected:
  void WriteTable(const char* text) {
    // The stream does not create missing directories, so this has to come first.
    std::filesystem::create_directories(dir.Native("DATA1"));
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // test loads it. The 5 in the name matches the encTable number the tests set.
    std::ofstream(dir.Native("DATA1/enctab5.dat")) << text;
  }
  TempDir dir;
};

// The map's second visit, from the save directory, is in the map switching tests.
TEST_F(RandomEncounterTableTest, AFillTablePlacesItsEncountersUntilTheMapIsSetUp) {
  WriteTable("KESTRELVAN1987 DATA V1\nENCTABLE: 4 8 30 3\nENC: 10 CREATURE 1\nFILL\n");
  game->mapGameData->encTable = 5;
  SeedRandomWith(4);
  printed = CaptureOutput([&] { EXPECT_EQ(CreateRandomEncTable(game), 1); });
  ASSERT_NE(game->encounters, nullptr) << printed;
  // The last ENCTABLE number, 3, is how many encounters FILL places at load.
  EXPECT_EQ(game->creatures->CountUsed(), 3);
  EXPECT_EQ(game->encounters->GetEncCount(), 3);
  // Entering a map ends by marking its game data set up; a table made for
  // it after that places nothing.
  ASSERT_EQ((game->mapGameData->flags & kMapFlagInitDone), 0);
  printed = CaptureOutput([&] { EXPECT_EQ(InitMapGameState(game), 1); });
  EXPECT_NE((game->mapGameData->flags & kMapFlagInitDone), 0);
  printed = CaptureOutput([&] { EXPECT_EQ(CreateRandomEncTable(game), 1); });
  ASSERT_NE(game->encounters, nullptr) << printed;
  // Still 3: the second table is created, but with the map marked set up its FILL is skipped;
  // otherwise there would be 6.
  EXPECT_EQ(game->creatures->CountUsed(), 3);
}

TEST_F(RandomEncounterTableTest, AHugeFillCountStopsAtTheMapsCells) {
  // The count is the largest 32-bit signed integer, so a fill loop bound by it alone would run for
  // billions of rolls.
  WriteTable("ENCTABLE: 2 1 100 2147483647\nENC: 1 TRIGGER 4\nFILL\n");
  game->triggers = new CVPIList;
  ASSERT_EQ(game->triggers->Init(4, 0), 1);
  ASSERT_EQ(game->triggers->AddNext(4, new CGTrigger), 1);
  game->mapGameData->encTable = 5;
  SeedRandomWith(4);
  printed = CaptureOutput([&] { EXPECT_EQ(CreateRandomEncTable(game), 1); });
  EXPECT_EQ(game->encounters->GetEncCount(), 81) << "one roll per cell of the 9 x 9 map";
}

TEST_F(RandomEncounterTableTest, AMissingTableLeavesTheMapWithoutOne) {
  // No file is written for table 6, so loading fails, whereas number 0 means the map has no table
  // and counts as success.
  game->mapGameData->encTable = 6;
  EXPECT_EQ(CreateRandomEncTable(game), 0);
  EXPECT_EQ(game->encounters, nullptr);
  game->mapGameData->encTable = 0;
  EXPECT_EQ(CreateRandomEncTable(game), 1);
}

}  // namespace
