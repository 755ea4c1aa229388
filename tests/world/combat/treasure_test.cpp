// Treasure on the demo game: the kill's short line, the long forms, empty
// containers, a table naming itself, SELECT tables, the order of the draws,
// overflow onto the ground and the simple tables; and a kill whose result
// script takes the creature away before it is removed.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "framework/containers/vp_list.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/container.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/rules/dice.h"
#include "gamedata/tables/treasure.h"
#include "gamedata/tables/treasure_ex.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_dispatch.h"
#include "gamedata/scripts/script_keywords.h"
#include "world/combat/attack.h"
#include "world/combat/combat_fixture.h"
#include "world/combat/treasure.h"
#include "world/objects/creature_list.h"
#include "world/objects/item_list.h"

namespace {

// The dice default to 0, so an entry with a fixed amount lists four values, as in
// {kTreasureEntryAmount, 0, kDemoGold, 40}: kind, chance, ID, amount. A table entry uses the same
// fields, with the ID of another table and its repeat count as the amount.
struct Entry {
  uint8_t kind;
  int16_t chance;
  uint16_t id;
  int32_t amount;
  uint8_t diceCount = 0;
  uint8_t diceSides = 0;
};

// Size 0 means as many slots as there are entries. A table without entries has to pass a size of
// its own, which leaves its slots unfilled.
CGTreasureExTable* MakeTable(uint8_t type, std::initializer_list<Entry> entries, int size = 0) {
  auto* table = new CGTreasureExTable;
  table->type = type;
  table->Init(size ? size : static_cast<int>(entries.size()));
  int slot = 0;
  for (const Entry& e : entries) {
    auto* entry = new CGTreasureExEntry;
    entry->kind = e.kind, entry->chance = e.chance, entry->id = e.id, entry->amount = e.amount;
    entry->diceCount = e.diceCount, entry->diceSides = e.diceSides;
    table->Add(slot++, entry);
  }
  return table;
}

class TreasureTest : public CombatTest {
 protected:
  // The extended tables become these, by ID from 1.
  void UseTables(std::initializer_list<CGTreasureExTable*> tables) {
    // The game's own list is freed before the pointer is overwritten. From here on the new tables
    // belong to the game.
    FreeTreasureExList(game->treasureEx);
    game->treasureEx = new CVPList;
    game->treasureEx->Init(static_cast<int>(tables.size()));
    // IDs follow the order of the arguments: the first table is ID 1, the number the tests hand to
    // GiveTreasure, and nested entries name the second and third as 2 and 3.
    int id = 1;
    for (CGTreasureExTable* table : tables) game->treasureEx->Set(id++, table);
  }
  // A sword and 40 gold pieces.
  void UseSwordAndGold() {
    UseTables({MakeTable(kTreasureTableInd, {{kTreasureEntryAmount, 0, kDemoSword, 1},
                                             {kTreasureEntryAmount, 0, kDemoGold, 40}})});
  }
  // Puts a goblin with 0 HP on the cell east of the party, ready for CheckCreatureKilled. The
  // treasure number is written to the goblin's definition, not to this one creature. The result is
  // null if Spawn fails, so callers assert on it.
  CGCreature* DeadGoblin(uint16_t treasure) {
    CGCreature* goblin = Spawn(kDemoGoblin, 1, 0, 0);
    if (goblin) goblin->def->killTreasure = treasure;
    return goblin;
  }
};

TEST_F(TreasureTest, AKillTellsItsLootAndGoldOnOneShortLine) {
  UseSwordAndGold();
  CGCreature* goblin = DeadGoblin(1);
  ASSERT_NE(goblin, nullptr);
  // The character may already carry gold, so the gain is measured against this count; of swords
  // there are none at the start.
  const int gold = Quantity(kDemoGold);
  game->verbosity = 1;
  const std::string printed = CaptureOutput([&] { EXPECT_EQ(CheckCreatureKilled(game, goblin, nullptr), EncounterResult::kGoOn); });
  EXPECT_EQ(printed, "KILLED--Sword+01--GOLD+40--EXP.+15");
  EXPECT_EQ(Quantity(kDemoSword), 1);
  EXPECT_EQ(Quantity(kDemoGold), gold + 40);
  EXPECT_EQ(pc->experience, 15);
  // The offset (1, 0) is where DeadGoblin put it: the kill must also clear the cell.
  EXPECT_EQ(GetCreatureAt(game, game->partyColumn + 1, game->partyRow, 0), nullptr);
  EXPECT_EQ(game->hostileKills, 1);
}

TEST_F(TreasureTest, TheLongFormsNameEachItem) {
  UseSwordAndGold();
  CGCreature* goblin = DeadGoblin(1);
  ASSERT_NE(goblin, nullptr);
  EXPECT_EQ(CaptureOutput([&] { EXPECT_EQ(CheckCreatureKilled(game, goblin, nullptr), EncounterResult::kGoOn); }),
            "Goblin KILLED!\nYou gain: Sword\nYou gain: Gold: 40\n");
}

TEST_F(TreasureTest, TheSimpleTablesGiveTheSameShortLine) {
  // With the extended list gone and its pointer null, the kill's treasure number 1 is looked up in
  // the simple tables loaded below.
  FreeTreasureExList(game->treasureEx);
  game->treasureEx = nullptr;
  FreeTreasureList(game->treasure);
  game->treasure = nullptr;
  // E: chance, a number not used, item, dice, sides, amount
  ASSERT_NO_FATAL_FAILURE(PutDataFile("table.dat", "LIST: 1\nTABLE: 1 2\nE: 100 0 6 0 0 1\nE: 100 0 1 0 0 40\n"));
  // The two E lines give item 6 once and item 1 forty times at chance 100, the same sword and 40
  // gold as UseSwordAndGold, so the printed line must match the extended tables' exactly.
  ASSERT_EQ(LoadTreasureDefs(&game->treasure, "DATA1/table.dat"), 1);
  CGCreature* goblin = DeadGoblin(1);
  ASSERT_NE(goblin, nullptr);
  game->verbosity = 1;
  EXPECT_EQ(CaptureOutput([&] { EXPECT_EQ(CheckCreatureKilled(game, goblin, nullptr), EncounterResult::kGoOn); }), "KILLED--Sword+01--GOLD+40--EXP.+15");
}

TEST_F(TreasureTest, AKillNotByThePartyOrAnAllyGivesNothing) {
  UseSwordAndGold();
  CGCreature* goblin = DeadGoblin(1);
  CGCreature* wolf = Spawn(1, 0, 1, 8);
  ASSERT_NE(goblin, nullptr);
  ASSERT_NE(wolf, nullptr);
  wolf->attackTargets = 2;  // the party's enemy
  // The killer is the third argument; null in the other tests stands for no creature as killer.
  // With the hostile wolf there, the death is still told, but no "You gain" line follows and no
  // experience is given.
  EXPECT_EQ(CaptureOutput([&] { EXPECT_EQ(CheckCreatureKilled(game, goblin, wolf), EncounterResult::kGoOn); }), "Goblin KILLED!\n");
  EXPECT_EQ(Quantity(kDemoSword), 0);
  EXPECT_EQ(pc->experience, 0);
}

TEST_F(TreasureTest, AnEmptyContainerSaysSoAtEachLevel) {
  // One slot that no entry fills: the table exists and can be applied, yet yields nothing.
  UseTables({MakeTable(kTreasureTableInd, {}, 1)});
  game->verbosity = 1;
  EXPECT_EQ(CaptureOutput([&] { EXPECT_EQ(GiveTreasure(game, 1, nullptr, kTreasureContainer, nullptr, 0), 1); }),
            "It is empty! ");
  game->verbosity = 2;
  EXPECT_EQ(CaptureOutput([&] { GiveTreasure(game, 1, nullptr, kTreasureContainer, nullptr, 0); }),
            "You gain: Nothing!\n");
  // Still at verbosity 2: an empty kill treasure stays silent where an empty container reports
  // "Nothing!".
  EXPECT_EQ(CaptureOutput([&] { GiveTreasure(game, 1, nullptr, kTreasureKill, nullptr, 0); }), "");
}

TEST_F(TreasureTest, ATableThatNamesItselfStopsAfterSixtyFourLevels) {
  // Table 1 holds one entry that applies table 1 once more, so the recursion has no end of its
  // own.
  UseTables({MakeTable(kTreasureTableInd, {{kTreasureEntryTable, 0, 1, 1}})});
  const std::string printed =
      CaptureOutput([&] { EXPECT_EQ(GiveTreasure(game, 1, nullptr, kTreasureFound, nullptr, 0), 0); });
  // The whole output is compared, so the error must be printed once, not again at each level on
  // the way back out.
  EXPECT_EQ(printed, "ERROR (ApplyTreasureTableEx): Too many recursive calls\n");
}

// Repeats within the limit, nested, multiply: the whole treasure stops at
// its count of table applications instead of writing for hours.
TEST_F(TreasureTest, NestedRepeatsStopAtTheTreasuresCountOfApplications) {
  // Table 1 repeats table 2, which repeats table 3, which gives one gold piece. Each repeat count
  // is allowed by itself; their product is what passes the limit.
  UseTables({MakeTable(kTreasureTableInd, {{kTreasureEntryTable, 0, 2, kMaxTreasureRepeat}}),
             MakeTable(kTreasureTableInd, {{kTreasureEntryTable, 0, 3, kMaxTreasureRepeat}}),
             MakeTable(kTreasureTableInd, {{kTreasureEntryAmount, 0, kDemoGold, 1}})});
  const std::string printed =
      CaptureOutput([&] { EXPECT_EQ(GiveTreasure(game, 1, nullptr, kTreasureFound, nullptr, 0), 0); });
  const std::string stop =
      "ERROR (ApplyTreasureTableEx): The tables of DATA1\\treasureex.dat ask for more than one treasure's work "
      "(limit 10000 applications)\n";
  // Gains are printed before the stop, so just the end of the output is compared. The size is
  // asserted first because the unsigned subtraction below would wrap on a shorter text.
  ASSERT_GE(printed.size(), stop.size());
  EXPECT_EQ(printed.substr(printed.size() - stop.size()), stop);
  // Within the count the whole treasure is given.
  UseTables({MakeTable(kTreasureTableInd, {{kTreasureEntryTable, 0, 2, 99}}),
             MakeTable(kTreasureTableInd, {{kTreasureEntryTable, 0, 3, 100}}),
             MakeTable(kTreasureTableInd, {{kTreasureEntryAmount, 0, kDemoGold, 1}})});
  const int before = game->GetInvItemObj(kDemoGold)->quantity;
  CaptureOutput([&] { EXPECT_EQ(GiveTreasure(game, 1, nullptr, kTreasureFound, nullptr, 0), 1); });
  // This treasure lands exactly on the limit: table 1 once, table 2 99 times and table 3 99 * 100
  // = 9900 times make 10000 applications. Each run of table 3 gives one gold piece, hence 9900.
  EXPECT_EQ(game->GetInvItemObj(kDemoGold)->quantity, before + 9900);
}

TEST_F(TreasureTest, ASelectTableGivesOneEntryEachTime) {
  UseTables({MakeTable(kTreasureTableSelect, {{kTreasureEntryAmount, 1, kDemoSword, 1},
                                              {kTreasureEntryAmount, 1, kDemoGold, 1},
                                              {kTreasureEntryAmount, 2, 3, 1}})});
  // The entries give one piece each, so whichever is drawn, the sum of the three counts grows by 1
  // per treasure. The test does not look at how often each one comes up.
  const int before = Quantity(kDemoSword) + Quantity(kDemoGold) + Quantity(3);
  SeedRandomWith(99);
  CaptureOutput([&] {
    for (int i = 0; i < 20; ++i) ASSERT_EQ(GiveTreasure(game, 1, nullptr, kTreasureFound, nullptr, 0), 1);
  });
  EXPECT_EQ(Quantity(kDemoSword) + Quantity(kDemoGold) + Quantity(3), before + 20);
}

TEST_F(TreasureTest, EachEntryRollsItsChanceThenItsAmountInOrder) {
  // Three entries with a chance of 50 and 1d6 pieces, so a treasure takes between three and six
  // draws.
  UseTables({MakeTable(kTreasureTableInd, {{kTreasureEntryItem, 50, kDemoSword, 0, 1, 6},
                                           {kTreasureEntryItem, 50, kDemoGold, 0, 1, 6},
                                           {kTreasureEntryItem, 50, 3, 0, 1, 6}})});
  const int gold = Quantity(kDemoGold), torches = Quantity(3);
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE(seed);
    int expected[3] = {};
    SeedRandomWith(seed);
    // Repeats the draws the table should make. The dice are rolled only after a chance that
    // succeeds: a first draw of 73 gives no sword and uses no die, and the next draw is already
    // the gold's chance. Rolling dice on a miss, or all chances first, would shift the later
    // counts.
    for (int& n : expected) n = RandomInt(1, 100) <= 50 ? DiceRoll(1, 6, 0) : 0;
    const int before[3] = {Quantity(kDemoSword), Quantity(kDemoGold), Quantity(3)};
    // The same seed again, so that GiveTreasure starts from the same point in the random sequence
    // as the expectation above.
    SeedRandomWith(seed);
    CaptureOutput([&] { GiveTreasure(game, 1, nullptr, kTreasureFound, nullptr, 0); });
    EXPECT_EQ(Quantity(kDemoSword) - before[0], expected[0]);
    EXPECT_EQ(Quantity(kDemoGold) - before[1], expected[1]);
    EXPECT_EQ(Quantity(3) - before[2], expected[2]);
  }
  EXPECT_GE(Quantity(kDemoGold), gold);
  EXPECT_GE(Quantity(3), torches);
}

TEST_F(TreasureTest, WhatPassesTheStackMaximumGoesOnTheGround) {
  UseTables({MakeTable(kTreasureTableInd, {{kTreasureEntryAmount, 0, kDemoSword, 3}})});
  CGItem* sword = game->GetInvItemObj(kDemoSword);
  ASSERT_NE(sword, nullptr);
  // Room for one sword and none held: of the 3 given, 1 goes to the inventory and 3 - 1 = 2 to the
  // ground.
  sword->def->max = 1;
  const std::string printed =
      CaptureOutput([&] { EXPECT_EQ(GiveTreasure(game, 1, nullptr, kTreasureFound, nullptr, 0), 1); });
  // The overflow is told before the gain, and "already have 0" is the count before the sword is
  // added.
  EXPECT_EQ(printed, "Could not get 2 Sword (already have 0 of 1)\n2 Sword placed on the ground\nYou gain: Sword\n");
  EXPECT_EQ(Quantity(kDemoSword), 1);
  const CGItem* ground = GetItemAt(game, game->partyColumn, game->partyRow, 0);
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->defID, kDemoSword);
  EXPECT_EQ(ground->quantity, 2);
}

TEST_F(TreasureTest, AContainerIsFilledInsteadOfTheInventory) {
  UseSwordAndGold();
  // The chest belongs to the test, not to the map; GiveTreasure gets its address and fills it.
  CIContainer chest;
  ASSERT_EQ(chest.Init(), 1);
  game->verbosity = 1;
  EXPECT_EQ(CaptureOutput([&] { EXPECT_EQ(GiveTreasure(game, 1, nullptr, kTreasureContainer, &chest, 0), 1); }),
            "It contains a weapon (Sword)\nIt contains gold! (40)\n");
  int position = 0;
  ASSERT_NE(chest.FindID(&position, kDemoGold), nullptr);
  EXPECT_EQ(chest.FindID(&position, kDemoGold)->quantity, 40);
  // The sword went into the chest, so the inventory must not have received a second one.
  EXPECT_EQ(Quantity(kDemoSword), 0);
}

// The kill-result script's one statement takes the creature it was run for off the map.
int RemoveKilledCreature(CScriptCall& call) {
  // The game holds the creature the script runs for in scriptCreature. Without one the statement
  // returns 0 instead of removing anything.
  return call.game->scriptCreature.Get() ? RemoveCreature(call.game, call.game->scriptCreature.Get()) : 0;
}

TEST_F(TreasureTest, AKillResultScriptMayRemoveTheCreatureFirst) {
  UseSwordAndGold();
  // The script needs a command word the parser knows, so Treasure is borrowed and its handler
  // swapped for RemoveKilledCreature.
  const uint16_t command = GetScriptCommandID("Treasure");
  ASSERT_NE(command, 0);
  const ScriptCommandHandler old = ReplaceScriptCommandHandler(command, RemoveKilledCreature);
  ASSERT_NO_FATAL_FAILURE(PutDataFile("script90.dat", "SCRIPT: 1\n10 Treasure 0\nEND\n"));
  CGCreature* goblin = DeadGoblin(1);
  ASSERT_NE(goblin, nullptr);
  // Script number 90 is the script90.dat written above.
  goblin->def->killScript = 90;
  EncounterResult result = EncounterResult::kFailed;
  CaptureOutput([&] { result = CheckCreatureKilled(game, goblin, nullptr); });
  // The handler table is not part of the game object, so the old handler is put back before the
  // results are checked.
  ReplaceScriptCommandHandler(command, old);
  EXPECT_EQ(result, EncounterResult::kGoOn);
  // The loot is still given although the creature has gone: what the kill needs after the script
  // must not be read through the removed creature.
  EXPECT_EQ(Quantity(kDemoSword), 1);
  EXPECT_EQ(GetCreatureAt(game, game->partyColumn + 1, game->partyRow, 0), nullptr);
}

}  // namespace
