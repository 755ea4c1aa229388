// Allies on the demo's Vale, the party on the road at 10, 16 (open land, 5)
// with grass (103) to the west and road to the north and east, the wolf at
// 20, 7: the free neighbouring cell the player picks
// for a movement class, the refusals of a map without closest-target fights
// and of a blocked cell, and the ally made there, friendly to the party.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "script/commands/conditions/condition_target_commands.h"
#include "script/commands/party/party_fixture.h"
#include "gamedata/objects/attack_targets.h"
#include "world/objects/creature_list.h"
#include "world/objects/object_list_support.h"

namespace {

using Lines = std::vector<std::string>;

const char* const kJumps = "20 M picked\n25 BREAK\n80 M refused\n";
constexpr uint16_t kWolfDef = 1, kTownsfolkDef = 5;
constexpr uint8_t kHostile = 3, kWander = 5;
constexpr uint16_t kWaterClass = 6;

// The keys reach the prompts as they do in the party tests.
class AllyCommandsTest : public PartyScriptTest {
 protected:
  // A new game on a map of closest-target fights (or not), the script
  // target off the map.
  void Fresh(uint8_t closest = 1) {
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_EQ(game->partyColumn, 10);
    ASSERT_EQ(game->partyRow, 16);
    game->closestTarget = closest;
    game->scriptTargetX = game->scriptTargetY = -1;
  }
};

TEST_F(AllyCommandsTest, SelectCreateAllyPicksAFreeNeighbouringCell) {
  struct Case {
    const char* statement;
    const char* keys;
    uint8_t closest;
    int column, row;  // the party's
    Lines printed;
    int targetX, targetY;
  };
  const Case cases[] = {
      {"10 SelectCreateAlly LAND 80", "key UP\n", 1, 10, 16, {"-NORTH", "picked"}, 10, 15},
      {"10 SelectCreateAlly 5 80", "key RIGHT\n", 1, 10, 16, {"-EAST", "picked"}, 11, 16},
      // Land is not grass, which has a terrain of its own.
      {"10 SelectCreateAlly LAND 80", "key LEFT\n", 1, 10, 16, {"-WEST-BLOCKED!", "refused"}, -1, -1},
      {"10 SelectCreateAlly 103 80", "key LEFT\n", 1, 10, 16, {"-WEST", "picked"}, 9, 16},
      // The wolf's class (the grass) keeps it off the road; a water class
      // cannot stand on grass.
      {"10 SelectCreateAlly C1 80", "key LEFT\n", 1, 10, 16, {"-WEST", "picked"}, 9, 16},
      {"10 SelectCreateAlly C1 80", "key UP\n", 1, 10, 16, {"-NORTH-BLOCKED!", "refused"}, -1, -1},
      {"10 SelectCreateAlly WATER 80", "key LEFT\n", 1, 10, 16, {"-WEST-BLOCKED!", "refused"}, -1, -1},
      // A creature on the cell blocks it.
      {"10 SelectCreateAlly 103 80", "key RIGHT\n", 1, 19, 7, {"-EAST-BLOCKED!", "refused"}, -1, -1},
      // No direction, and a map whose fights are not of closest targets.
      {"10 SelectCreateAlly LAND 80", "key SPACE\n", 1, 10, 16, {"-NOT HERE!", "refused"}, -1, -1},
      {"10 SelectCreateAlly LAND 80", "", 0, 10, 16, {"-NOT HERE!", "refused"}, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    ASSERT_NO_FATAL_FAILURE(Fresh(c.closest));
    game->partyColumn = c.column;
    game->partyRow = c.row;
    if (*c.keys) {
      ASSERT_NO_FATAL_FAILURE(QueueKeys(c.keys));
    }
    ASSERT_NO_FATAL_FAILURE(Run(std::string(c.statement) + "\n" + kJumps));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(script_test::Lines(printed), c.printed);
    EXPECT_EQ(game->scriptTargetX, c.targetX);
    EXPECT_EQ(game->scriptTargetY, c.targetY);
  }
  // C1 takes the wolf definition's class, whatever it is.
  ASSERT_NO_FATAL_FAILURE(Fresh());
  CGCreatureDef* wolf = DefinitionByID<CGCreatureDef>(game->creatureDefs, kWolfDef);
  ASSERT_NE(wolf, nullptr);
  wolf->moveClass = kWaterClass;
  ASSERT_NO_FATAL_FAILURE(QueueKeys("key LEFT\n"));
  ASSERT_NO_FATAL_FAILURE(Run(std::string("10 SelectCreateAlly C1 80\n") + kJumps));
  EXPECT_EQ(script_test::Lines(printed), (Lines{"-WEST-BLOCKED!", "refused"}));
}

TEST_F(AllyCommandsTest, CreateAllyMakesAFriendOfTheParty) {
  struct Case {
    const char* statement;
    uint16_t def;
    bool target;  // it becomes the script creature
    uint8_t aiMode;
    const char* name;
  };
  const Case cases[] = {
      {"10 CreateAlly 1", kWolfDef, false, kHostile, "Wolf"},
      {"10 CreateAlly 1 -SETTARGET", kWolfDef, true, kHostile, "Wolf"},
      // The townsfolk wander; -SETHOSTILE makes the ally HOSTILE.
      {"10 CreateAlly 5", kTownsfolkDef, false, kWander, "Townsfolk"},
      {"10 CreateAlly 5 -SETHOSTILE -SETTARGET", kTownsfolkDef, true, kHostile, "Townsfolk"},
      {"10 CreateAlly 5 -NPC 4", kTownsfolkDef, false, kWander, "Old Tom"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    ASSERT_NO_FATAL_FAILURE(Fresh());
    ASSERT_EQ(GetCreatureAt(game, 9, 16, 1), nullptr);
    game->scriptTargetX = 9;
    game->scriptTargetY = 16;
    game->redrawNeeded = 0;
    game->redrawAfterCommand = 0;  // the flag as the command leaves it
    game->scriptCreature = nullptr;
    ASSERT_NO_FATAL_FAILURE(Run(std::string(c.statement) + "\n20 M after\n"));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(script_test::Lines(printed), Lines{"after"});
    CGCreature* ally = GetCreatureAt(game, 9, 16, 1);
    ASSERT_NE(ally, nullptr);
    EXPECT_EQ(ally->defID, c.def);
    EXPECT_STREQ(ally->GetName(), c.name);
    EXPECT_EQ(ally->attackTargets & (kTargetsSet | kTargetsParty | kTargetsPartyEnemies),
              kTargetsSet | kTargetsPartyEnemies);
    EXPECT_EQ(ally->aiMode, c.aiMode);
    EXPECT_EQ(game->redrawNeeded, 1);
    EXPECT_EQ(game->scriptCreature.Get(), c.target ? ally : nullptr);
  }
}

TEST_F(AllyCommandsTest, Refusals) {
  const ScriptRefusal cases[] = {
      {"10 SelectCreateAlly LAND\n", "SCRIPT ERROR (SelectCreateAlly): Argument underrun"},
      {"10 SelectCreateAlly C99 80\n", "SCRIPT ERROR (SelectCreateAlly): Could not get creature 99"},
      // Past 16 bits a number names no creature, where C65537 once took definition 1.
      {"10 SelectCreateAlly C65537 80\n", "SCRIPT ERROR (SelectCreateAlly): Could not get creature 65537"},
      {"10 SelectCreateAlly C-65535 80\n", "SCRIPT ERROR (SelectCreateAlly): Could not get creature -65535"},
      {"10 CreateAlly\n", "SCRIPT ERROR (CreateAlly): Argument underrun"},
      {"10 CreateAlly 1 -NPC\n", "SCRIPT ERROR (CreateAlly -NPC): Argument underrun"},
      {"10 CreateAlly 1 -FRIEND\n", "SCRIPT ERROR (CreateAlly): Invalid option: -FRIEND"},
  };
  ExpectRefusals(cases);
}

// The jump's tag and the creation are checked where the command reaches them.
TEST_F(AllyCommandsTest, AMissingTagOrDefinitionFails) {
  struct Case {
    const char* statement;
    uint8_t closest;
    const char* message;  // the last line before the line report
  };
  const Case cases[] = {
      {"10 SelectCreateAlly LAND 70\n", 0, "SCRIPT ERROR (SelectCreateAlly): Invalid tag 70"},
      {"10 CreateAlly 99\n", 1, "SCRIPT ERROR (CreateAlly): Failed to create and apply creature to map"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    ASSERT_NO_FATAL_FAILURE(Fresh(c.closest));
    game->scriptTargetX = 9;
    game->scriptTargetY = 16;
    ASSERT_NO_FATAL_FAILURE(Run(std::string(c.statement) + "99 M never\n"));
    EXPECT_EQ(result, 0);
    const Lines lines = script_test::Lines(printed);
    ASSERT_GE(lines.size(), 3u) << printed;
    EXPECT_EQ(lines[lines.size() - 3], c.message);
    EXPECT_EQ(lines.back(), "ERROR (RunScript): Could not run script");
  }
  EXPECT_EQ(GetCreatureAt(game, 9, 16, 1), nullptr);
}

}  // namespace
