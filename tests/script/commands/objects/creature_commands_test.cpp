// The creature and map-item commands on the demo's Vale: which way each
// test jumps, what the settings change, and the statements refused.
#include "script/commands/objects/creature_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/definitions/ai_modes.h"
#include "gamedata/objects/attack_targets.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "script/commands/demo_script_fixture.h"
#include "world/game/game.h"
#include "world/objects/object_list_support.h"

namespace {

// The Vale of a new game: hostile wolves 1-3 at (20, 7), (22, 23),
// (16, 25) and Jory (4, NPC 8, STATIC) at (15, 18); the creature list has
// 16 slots; the chest (item 1, definition 19) at (10, 17), the bag (2) at
// (11, 17); the party at (10, 16).
class CreatureCommandsTest : public DemoScriptTest {
 protected:
  CGCreature* Creature(int id) { return ObjectAt<CGCreature>(game->creatures, id); }
  // The test line, then "stay" when it goes on and "jump" when it jumps
  // to 20 (a tag text N20 searches forwards for the same line).
  std::vector<std::string> Jump(const std::string& test) {
    return RunFresh("10 " + test + "\n11 M stay\n12 BREAK\n20 M jump\n");
  }
};

using Lines = std::vector<std::string>;
const Lines kJump = {"jump"};
const Lines kStay = {"stay"};

struct JumpCase {
  const char* test;
  Lines printed;
};

TEST_F(CreatureCommandsTest, ChecksJumpWhenAConditionHolds) {
  const JumpCase cases[] = {
      {"CheckCreature PEACEFUL 4 20", kJump},
      {"CheckCreature PEACEFUL 1 20", kStay},
      {"CheckCreature !PEACEFUL 1 20", kJump},
      {"CheckCreature RETREAT 1 20", kStay},
      {"CheckCreature GONE 4 20", kStay},
      {"CheckCreature !GONE 4 20", kJump},
      {"CheckCreature GONE 9 20", kJump},
      {"CheckCreature GONE 17 20", {"ERROR (CVPList::Get): Position out of range: 16", "jump"}},
      // CheckCreatureEx: the first condition that holds jumps.
      {"CheckCreatureEx 4 ENEMY !MET N20", kJump},
      {"CheckCreatureEx 4 ENEMY MET N20", kStay},
      {"CheckCreatureEx 1 ENEMY N20", kJump},
      {"CheckCreatureEx 1 DEFID 5 NPCID 8 20", kStay},
      {"CheckCreatureEx 4 DEFID 9 20", kJump},  // Jory, of the Vale's townsfolk
      {"CheckCreatureEx 4 NPCID 8 20", kJump},
      {"CheckCreatureEx 1 !NPCID 8 20", kJump},
      // An ID is compared whole: past 16 bits it matches nothing, where
      // 65541 once was definition 5 and -65528 NPC 8.
      {"CheckCreatureEx 4 DEFID 65541 20", kStay},
      {"CheckCreatureEx 4 NPCID -65528 20", kStay},
      {"CheckCreatureEx 4 NPCID 65535 20", kStay},
      {"CheckCreatureEx 4 DEFID -2147483648 20", kStay},
      {"CheckCreatureEx 1 FEARLESS RETREAT PC 20", kStay},
      {"CheckCreatureEx 9 GONE N20", kJump},
      {"CheckCreatureEx 9 !GONE PEACEFUL 20", kStay},
      {"CheckCreatureEx 0 GONE 20", kJump},          // no script creature
      {"CheckCreatureEx TARGET GONE N20", kJump},    // the target (0, 0) holds none
      // CheckCreatures: any creature of the range, any condition.
      {"CheckCreatures 1-M SKIPGONE ENEMY 20", kJump},
      {"CheckCreatures 4-M SKIPGONE ENEMY 20", kStay},
      {"CheckCreatures 1-3 ATTACKINGPC 20", kJump},
      // Held at 65535, not creature 1.
      {"CheckCreatures 65537-3 ATTACKINGPC 20", {"ERROR (CVPList::Get): Position out of range: 65534", "stay"}},
      {"CheckCreatures 4 !SKIPGONE 20", kJump},
      {"CheckCreatures 5-13 !SKIPGONE 20", kStay},
      {"CheckCreatures 1-M SKIPGONE NPCID 8 20", kJump},
      {"CheckCreatures 1-3 GROUP 1 20", kStay},
      {"CheckCreatures 1-3 GROUP 0 20", kJump},
      {"CheckCreatures 1-3 GROUP 256 20", kStay},  // no group, where it once was group 0
      {"CheckCreatures 1-M SKIPGONE NPCID 65544 20", kStay},
      {"CheckCreatures 11-13 DEFID 0 20", kStay},  // an empty slot has no definition
      {"CheckCreatures 11-13 DEFID -1 20", kStay},
      // CheckMapItemEx on the chest and an empty slot.
      {"CheckMapItemEx 1 POS -1 17 20", kJump},
      {"CheckMapItemEx 1 POS 10 -1 20", kJump},
      {"CheckMapItemEx 1 POS 11 -1 20", kStay},
      {"CheckMapItemEx 1 !POS 11 17 20", kJump},
      {"CheckMapItemEx 1 DEFID 19 20", kJump},
      {"CheckMapItemEx 1 DEFID 65555 20", kStay},  // no item definition, where it once was 19
      {"CheckMapItemEx 1 DEFID -2147483648 20", kStay},
      {"CheckMapItemEx 1 GONE 20", kStay},
      {"CheckMapItemEx 9 GONE 20", kJump},
      {"CheckMapItemEx 9 !DEFID 19 20", kJump},
  };
  for (const JumpCase& c : cases) {
    SCOPED_TRACE(c.test);
    EXPECT_EQ(Jump(c.test), c.printed);
    EXPECT_EQ(result, 1);
  }
}

TEST_F(CreatureCommandsTest, ChecksSeeTheScriptCreatureAndHiddenItems) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  game->scriptCreature = Creature(4);
  ASSERT_NO_FATAL_FAILURE(Run("10 CheckCreatureEx 0 PEACEFUL 20\n11 M stay\n12 BREAK\n20 M jump\n"));
  EXPECT_EQ(script_test::Lines(printed), kJump);
  // A hidden item is gone, and a POS test on it goes on whatever its "!".
  ASSERT_NO_FATAL_FAILURE(Restart());
  ASSERT_NO_FATAL_FAILURE(Run(
      "10 RemoveMapObj I 1\n11 CheckMapItemEx 1 !POS 0 0 30\n12 CheckMapItemEx 1 DEFID 19 40\n"
      "13 M neither\n14 BREAK\n30 M pos\n31 BREAK\n40 M defid\n"));
  EXPECT_EQ(script_test::Lines(printed), Lines{"defid"});
  // The script target on Jory's cell.
  ASSERT_NO_FATAL_FAILURE(Restart());
  game->scriptTargetX = 15;
  game->scriptTargetY = 18;
  // P searches backwards from the test, for the line before it.
  ASSERT_NO_FATAL_FAILURE(Run("4 GOTO 10\n5 M jump\n6 BREAK\n10 CheckCreatureEx TARGET NPCID 8 P5\n11 M stay\n"));
  EXPECT_EQ(script_test::Lines(printed), kJump);
}

TEST_F(CreatureCommandsTest, RefusalsEndTheRunWithTheirMessage) {
  const ScriptRefusal cases[] = {
      {"10 CheckCreature GONE 1\n", "SCRIPT ERROR (CheckCreature): Argument underrun"},
      {"10 CheckCreature !ASLEEP 1 20\n", "SCRIPT ERROR (CheckCreature): Invalid type \"ASLEEP\""},
      {"10 CheckCreature !GONE 1 77\n", "SCRIPT ERROR (CheckCreature): Invalid tag 77"},
      {"10 CheckCreatureEx 1 GONE\n", "SCRIPT ERROR (CheckCreatureEx): Argument underrun"},
      {"10 CheckCreatureEx 1 ASLEEP 20\n", "SCRIPT ERROR (CheckCreatureEx): Invalid condition: ASLEEP"},
      {"10 CheckCreatureEx 1 TYPE 20\n", "SCRIPT ERROR (CheckCreatureEx TYPE): Argument underrun"},
      {"10 CheckCreatureEx 1 DEFID 20\n", "SCRIPT ERROR (CheckCreatureEx DEFID): Argument underrun"},
      {"10 CheckCreatureEx 1 ENEMY N77\n", "SCRIPT ERROR (CheckCreatureEx): Invalid tag N77"},
      {"10 CheckCreatures 1-3 ENEMY\n", "SCRIPT ERROR (CheckCreatures): Argument underrun"},
      {"10 CheckCreatures 1-3 SLEEPING 20\n", "SCRIPT ERROR (CheckCreatures): Invalid condition: SLEEPING"},
      {"10 CheckCreatures 1-3 GROUP 20\n", "SCRIPT ERROR (CheckCreatures GROUP): Argument underrun"},
      {"10 CheckCreatures 1-3 ENEMY 77\n", "SCRIPT ERROR (CheckCreatures): Invalid tag 77"},
      {"10 CheckMapItemEx 1 GONE\n", "SCRIPT ERROR (CheckMapItemEx): Argument underrun"},
      {"10 CheckMapItemEx 1 POS 3 20\n", "SCRIPT ERROR (CheckMapItemEx POS): Argument underrun"},
      {"10 CheckMapItemEx 1 HELD 20\n", "SCRIPT ERROR (CheckMapItemEx): Invalid condition \"HELD\""},
      {"10 CheckMapItemEx 1 !GONE 77\n", "SCRIPT ERROR (CheckMapItemEx): Invalid tag 77"},
      {"10 SetCreature 4\n", "SCRIPT ERROR (SetCreature): Argument underrun"},
      {"10 SetCreature 9 -MET\n", "SCRIPT ERROR (SetCreature): Could not get creature 9"},
      {"10 SetCreature 0 -MET\n", "SCRIPT ERROR (SetCreature): Could not get creature 0"},
      {"10 SetCreature 4 -BEHAVIOR FLY\n", "SCRIPT ERROR (SetCreature -BEHAVIOR): Invalid value: FLY"},
      // Modes the data files name but a script may not set.
      {"10 SetCreature 4 -BEHAVIOR ENRAGED\n", "SCRIPT ERROR (SetCreature -BEHAVIOR): Invalid value: ENRAGED"},
      {"10 SetCreature 4 -BEHAVIOR NONE\n", "SCRIPT ERROR (SetCreature -BEHAVIOR): Invalid value: NONE"},
      {"10 SetCreature 4 -TARGET ALL\n", "SCRIPT ERROR (SetCreature -TARGET): Invalid value: ALL"},
      {"10 SetCreature 4 -HP\n", "SCRIPT ERROR (SetCreature -HP): Argument underrun"},
      {"10 SetCreature 4 -TGROUP\n", "SCRIPT ERROR (SetCreature -TGROUP): Argument underrun"},
      {"10 SetCreature 4 -MET -SLEEP\n", "SCRIPT ERROR (SetCreature): Invalid option: -SLEEP"},
      {"10 SetMapCreatures\n", "SCRIPT ERROR (SetMapCreatures): Argument underrun"},
      {"10 SetMapCreatures SHIFTPOS 1\n", "SCRIPT ERROR (SetMapCreatures): Argument underrun"},
      {"10 SetMapCreatures SCATTER\n", "SCRIPT ERROR (SetMapCreatures): Invalid option: SCATTER"},
      {"10 SetMapCreatures RESETPOS 40\n", "SCRIPT ERROR (SetMapCreatures): Start X 40 out of range (width 40)"},
      {"10 SetMapCreatures RESETPOS 3 30\n", "SCRIPT ERROR (SetMapCreatures): Start Y 30 out of range (height 30)"},
      {"10 SetMapCreatures RESETPOS 3 3 -1\n", "SCRIPT ERROR (SetMapCreatures): End X -1 out of range (width 40)"},
      {"10 SetMapCreatures RESETPOS 3 3 5 31\n", "SCRIPT ERROR (SetMapCreatures): End Y 31 out of range (height 30)"},
      {"10 SetMapCreatures RESETPOS 3 3 2 5\n", "SCRIPT ERROR (SetMapCreatures): End X 2 less than start X 3"},
      {"10 SetMapCreatures BEHAVIOR-STATIC 3 3 5 2\n", "SCRIPT ERROR (SetMapCreatures): End Y 2 less than start Y 3"},
      {"10 SetItem\n", "SCRIPT ERROR (SetItem): Argument underrun"},
      {"10 SetItem TARGET -QUANTITY 1\n", "SCRIPT ERROR (SetItem TARGET): Could not get item from script target object"},
      {"10 SetItem INV\n", "SCRIPT ERROR (SetItem INV): Argument underrun"},
      {"10 SetItem HAND 3\n", "SCRIPT ERROR (SetItem): Invalid item option: HAND"},
      {"10 SetItem INV 3 -CHARGES\n", "SCRIPT ERROR (SetItem -CHARGES): Argument underrun"},
      {"10 SetItem INV 3 -WEIGHT 2\n", "SCRIPT ERROR (SetItem): Invalid option: -WEIGHT"},
      {"10 Anger\n", "SCRIPT ERROR (Anger): Current creature undefined"},
      {"10 Anger CURRENT\n", "SCRIPT ERROR (Anger): Current creature undefined"},
      {"10 Anger ID\n", "SCRIPT ERROR (Anger): Invalid ID"},
      {"10 Anger EVERYONE\n", "SCRIPT ERROR (Anger): Invalid type \"EVERYONE\""},
  };
  ExpectRefusals(cases);
}

TEST_F(CreatureCommandsTest, SetCreatureChangesTheCreatureOptionByOption) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  ASSERT_NO_FATAL_FAILURE(Run("10 SetCreature 4 -BEHAVIOR ATTACK -TARGET PC -GROUP 3 -TGROUP 260 -DELAY 5 -HP 7 -MET\n"));
  EXPECT_EQ(result, 1) << printed;
  CGCreature* jory = Creature(4);
  EXPECT_EQ(jory->aiMode, ai_mode::kAttack);
  EXPECT_TRUE(AttacksParty(jory));
  EXPECT_EQ(jory->groupID, 3);
  EXPECT_EQ(jory->targetGroup, 4);
  EXPECT_EQ(jory->delay, 5);
  EXPECT_EQ(jory->hp, 7);
  EXPECT_NE(jory->flags2 & kCreatureMet, 0);

  struct DelayCase {
    int before;
    const char* value;
    int after;
  };
  const DelayCase delays[] = {{5, "MIN3", 5}, {1, "MIN3", 3}, {1, "+2", 3}, {250, "+10", 255}, {3, "+-10", 0}, {1, "MIN300", 255}, {9, "2", 2}};
  for (const DelayCase& c : delays) {
    SCOPED_TRACE(c.value);
    jory->delay = static_cast<uint8_t>(c.before);
    game->scriptCreature = jory;
    ASSERT_NO_FATAL_FAILURE(Run(std::string("10 SetCreature 0 -DELAY ") + c.value + "\n"));
    EXPECT_EQ(jory->delay, c.after);
  }
  ASSERT_NO_FATAL_FAILURE(Run("10 SetCreature 4 -HP +-3\n"));
  EXPECT_EQ(jory->hp, 4);

  struct TargetCase {
    const char* value;
    bool party, allies;
  };
  const TargetCase targets[] = {{"SETALLY", false, true}, {"NOTPCENEMIES", false, false}, {"PCENEMIES", false, true},
                                {"SETENEMY", true, false}, {"NOTPC", false, false}};
  for (const TargetCase& c : targets) {
    SCOPED_TRACE(c.value);
    ASSERT_NO_FATAL_FAILURE(Run(std::string("10 SetCreature 4 -TARGET ") + c.value + "\n"));
    EXPECT_EQ(AttacksParty(jory), c.party);
    EXPECT_EQ(IsPartyAlly(jory), c.allies);
  }
  // SETENEMY in a running encounter needs one kill more to win it; outside
  // one there is nothing to raise.
  game->encounterKillsToWin = 3;
  ASSERT_NO_FATAL_FAILURE(Run("10 SetCreature 1 -TARGET SETENEMY\n"));
  EXPECT_EQ(game->encounterKillsToWin, 4);
  game->encounterKillsToWin = 0;
  ASSERT_NO_FATAL_FAILURE(Run("10 SetCreature 1 -TARGET SETENEMY\n"));
  EXPECT_EQ(game->encounterKillsToWin, 0);
  // Options before a failing one stay applied.
  ASSERT_NO_FATAL_FAILURE(Run("10 SetCreature 4 -GROUP 9 -BEHAVIOR FLY -GROUP 1\n"));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(jory->groupID, 9);
}

// Where each creature stands, as the cells of creatures 1 to 4.
struct Cells {
  int x[4], y[4];
};

TEST_F(CreatureCommandsTest, SetMapCreaturesMovesCreaturesOnTopOfTheRectangle) {
  struct Case {
    const char* script;
    Cells after;
  };
  const Case cases[] = {
      // Found again in each cell it moves into, the wolf runs to the row's end.
      {"10 SetMapCreatures SHIFTPOS 1 0 0 7 39 7\n", {{39, 22, 16, 15}, {7, 23, 25, 18}}},
      // Westwards each moves once; Jory steps onto the horse.
      {"10 SetMapCreatures SHIFTPOS -1 0\n", {{19, 21, 15, 14}, {7, 23, 25, 18}}},
      // Southwards over the whole map, until the mountains' row... (no terrain
      // is tested: only a creature on top blocks) to the last row.
      {"10 SetMapCreatures SHIFTPOS 0 1 20\n", {{20, 22, 16, 15}, {29, 23, 25, 18}}},
      // Back home: only the creatures of the rectangle.
      {"10 MoveMapObj C 1 5 5\n11 MoveMapObj C 2 6 6\n12 SetMapCreatures RESETPOS 5\n",
       {{20, 6, 16, 15}, {7, 6, 25, 18}}},
      {"10 MoveMapObj C 1 5 5\n11 MoveMapObj C 2 6 6\n12 SetMapCreatures RESETPOS 4\n",
       {{5, 6, 16, 15}, {5, 6, 25, 18}}},
      {"10 MoveMapObj C 1 5 5\n11 MoveMapObj C 2 6 6\n12 SetMapCreatures RESETPOS\n",
       {{20, 22, 16, 15}, {7, 23, 25, 18}}},
      // A creature on top of the home cell keeps the other where it is.
      {"10 MoveMapObj C 1 5 5\n11 MoveMapObj C 2 20 7\n12 SetMapCreatures RESETPOS 5 5\n",
       {{5, 20, 16, 15}, {5, 7, 25, 18}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(Run(c.script));
    EXPECT_EQ(result, 1) << printed;
    for (int i = 0; i < 4; ++i) {
      CGCreature* creature = Creature(i + 1);
      EXPECT_EQ(creature->head.x, c.after.x[i]) << i + 1;
      EXPECT_EQ(creature->head.y, c.after.y[i]) << i + 1;
      const CGQMapEntry* top = game->objectMap->GetTop(creature->head.x, creature->head.y, kQMapCreature);
      ASSERT_NE(top, nullptr) << i + 1;
      EXPECT_EQ(top->index, i + 1);
    }
  }
}

TEST_F(CreatureCommandsTest, SetMapCreaturesSetsBehaviourInTheRectangle) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  game->scriptTargetX = 15;
  game->scriptTargetY = 7;
  ASSERT_NO_FATAL_FAILURE(Run("10 SetMapCreatures BEHAVIOR-STATIC TARGET 22 23\n"));
  EXPECT_EQ(result, 1) << printed;
  EXPECT_EQ(Creature(1)->aiMode, ai_mode::kStatic);
  EXPECT_EQ(Creature(2)->aiMode, ai_mode::kStatic);
  EXPECT_EQ(Creature(3)->aiMode, ai_mode::kHostile);  // (16, 25) lies below the rectangle
  EXPECT_EQ(Creature(4)->aiMode, ai_mode::kStatic);
  ASSERT_NO_FATAL_FAILURE(Run("10 SetMapCreatures BEHAVIOR-WANDER 16 25\n"));
  EXPECT_EQ(Creature(3)->aiMode, ai_mode::kWander);
}

TEST_F(CreatureCommandsTest, SetItemChangesChargesAndQuantity) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  CGItem* torches = game->GetInvItemObj(3);
  ASSERT_NE(torches, nullptr);
  torches->charges = 1;
  ASSERT_NO_FATAL_FAILURE(Run("10 SetItem INV 3 -CHARGES MAX -QUANTITY 4\n"));
  EXPECT_EQ(result, 1) << printed;
  EXPECT_EQ(torches->charges, 6);
  EXPECT_EQ(torches->quantity, 4);
  CGItem* chest = ObjectAt<CGItem>(game->items, 1);
  game->scriptObject.Set(chest);
  ASSERT_NO_FATAL_FAILURE(Run("10 SetItem TARGET -CHARGES 3 -QUANTITY 2\n"));
  EXPECT_EQ(chest->charges, 3);
  EXPECT_EQ(chest->quantity, 2);
  // A definition the data set lacks has no stack in any inventory.
  const std::vector<std::string> lines = RunFresh("10 SetItem INV 999 -QUANTITY 1\n");
  EXPECT_EQ(result, 0);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 3], "SCRIPT ERROR (SetItem INV): Could not get item 999");
  // A key the character does not hold is not made by asking about it.
  const std::vector<std::string> keys = RunFresh("10 SetItem INV 8 -QUANTITY 3\n");
  EXPECT_EQ(result, 0);
  ASSERT_GE(keys.size(), 3u);
  EXPECT_EQ(keys[keys.size() - 3], "SCRIPT ERROR (SetItem INV): Could not get item 8");
  const CGItem* key = game->activeChar->inventory->GetChecked(8, 1);
  EXPECT_TRUE(!key || key->quantity == 0);
}

TEST_F(CreatureCommandsTest, AngerProvokesTheCreaturesNamed) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  game->scriptCreature = Creature(4);
  ASSERT_NO_FATAL_FAILURE(Run("10 Anger\n"));
  EXPECT_EQ(result, 1) << printed;
  EXPECT_TRUE(AttacksParty(Creature(4)));
  EXPECT_EQ(Creature(4)->aiMode, ai_mode::kAttack);

  ASSERT_NO_FATAL_FAILURE(Restart());
  ASSERT_NO_FATAL_FAILURE(Run("10 Anger ID 4\n11 Anger ID 9\n"));
  EXPECT_EQ(result, 1) << printed;
  EXPECT_EQ(Creature(4)->aiMode, ai_mode::kAttack);

  // DEFENDERS: the group's creatures and the defenders, no one else.
  ASSERT_NO_FATAL_FAILURE(Restart());
  Creature(4)->groupID = 5;
  ASSERT_NO_FATAL_FAILURE(Run("10 Anger DEFENDERS 6\n"));
  EXPECT_EQ(Creature(4)->aiMode, ai_mode::kStatic);
  ASSERT_NO_FATAL_FAILURE(Run("10 Anger DEFENDERS 5\n"));
  EXPECT_EQ(Creature(4)->aiMode, ai_mode::kAttack);
}

}  // namespace
