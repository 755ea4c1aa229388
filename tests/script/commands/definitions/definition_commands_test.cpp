// The definition commands on the demo's Vale, whose creatures 1-3 are wolves
// (1 of the grass, definition 1; 2 and 3 of the woods, definition 15, which
// the fixture binds to definition 1 too, so that one definition has several
// creatures) and 4 is Jory (townsfolk, NPC 8): definitions made and put
// back at the next map set-up, creatures bound to them, definitions deleted
// under creatures that use them (no creature may keep a freed one: the
// sanitizer build runs these turns), and the options refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "display/maps/map.h"
#include "framework/containers/vp_list.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "script/commands/demo_script_fixture.h"
#include "world/checks/save_round_trip.h"
#include "world/checks/state_check.h"
#include "world/game/game.h"
#include "world/objects/creature_list.h"
#include "world/objects/object_list_support.h"
#include "world/turns/turn_cycle.h"

namespace {

constexpr const char* kToTown = "90 Teleport 2 12 16\n";
constexpr const char* kToVale = "91 Teleport 1 10 16\n";
constexpr int kWoodsWolfDef = 15;

class DefinitionCommandsTest : public DemoScriptTest {
 protected:
  // A new game whose three wolves share definition 1: the wolves of the
  // woods are bound to it as the grass wolf is.
  void RestartWithPack() {
    ASSERT_NO_FATAL_FAILURE(Restart());
    CGCreatureDef* wolf = CreatureDef(1);
    ASSERT_NE(wolf, nullptr);
    for (int position = 2; position <= 3; ++position) {
      auto* c = ObjectAt<CGCreature>(game->creatures, position);
      ASSERT_NE(c, nullptr);
      ASSERT_EQ(c->defID, kWoodsWolfDef);
      ASSERT_EQ(c->SetDef(static_cast<uint16_t>(position), wolf), 1);
    }
    ASSERT_EQ(CreaturesOf(1).size(), 3u);
  }
  // The same, with definition lists that have room past the data set's own.
  void RestartWithRoom() {
    ASSERT_NO_FATAL_FAILURE(RestartWithPack());
    // Grown, never cut: a cut would drop the data set's last definitions.
    ASSERT_EQ(game->creatureDefs->Resize(std::max(12, game->creatureDefs->GetSize())), 1);
    ASSERT_EQ(game->npcDefs->Resize(std::max(12, game->npcDefs->GetSize())), 1);
  }
  CGCreatureDef* CreatureDef(int id) { return DefinitionByID<CGCreatureDef>(game->creatureDefs, id); }
  CGNPCDef* NPCDef(int id) { return DefinitionByID<CGNPCDef>(game->npcDefs, id); }
  std::vector<CGCreature*> CreaturesOf(int defID) {
    std::vector<CGCreature*> found;
    for (int position = 1; position <= game->creatures->GetSize(); ++position)
      if (auto* c = ObjectAt<CGCreature>(game->creatures, position); c && c->defID == defID) found.push_back(c);
    return found;
  }
  // Every creature of the map refers to what its lists hold at its IDs.
  void ExpectBoundByID() {
    for (int position = 1; position <= game->creatures->GetSize(); ++position) {
      const auto* c = ObjectAt<CGCreature>(game->creatures, position);
      if (!c || (c->flags2 & kCreatureOwnsDef)) continue;
      // The mirror pool's reflection waits off the map for its definition.
      if ((c->flags2 & kCreatureTempDef) && c->head.state == 1 && !CreatureDef(c->defID)) continue;
      SCOPED_TRACE(position);
      EXPECT_NE(c->def, nullptr);
      EXPECT_EQ(c->def, CreatureDef(c->defID));
      EXPECT_EQ(c->npc, c->npcID ? NPCDef(c->npcID) : nullptr);
    }
  }
  void PlayTurns(int turns) {
    for (int turn = 0; turn < turns; ++turn) printed += CaptureOutput([&] { EndPlayerTurn(game); });
  }
};

struct RevertCase {
  const char* statements;
  int id;
  const char* nameMade;  // of the definition at the ID after the script
  int hpMade;
  const char* nameAfter;  // after the next map set-up; null for none
  int hpAfter;
};

TEST_F(DefinitionCommandsTest, CreatureDefinitionsMadeAndPutBackAtTheNextMapSetUp) {
  const RevertCase cases[] = {
      {"10 CreateCreatureDef 1 -REPLACE -HP 50 -NAME Direwolf\n", 1, "Direwolf", 50, "Wolf", 8},
      // Made without -COPY: nothing of the old one, not even its name.
      {"10 CreateCreatureDef 1 -REPLACE -HP 50\n20 CreateCreatureDef 1 -REPLACE -HP 80\n", 1, nullptr, 80, "Wolf", 8},
      // Made over the data set's definition without -REPLACE: that one is
      // kept for the undo all the same.
      {"10 CreateCreatureDef 1 -COPY 2 -NAME Impostor\n", 1, "Impostor", 10, "Wolf", 8},
      {"10 CreateCreatureDef 10 -COPY 1 -NAME Ghoul -HP 30\n", 10, "Ghoul", 30, nullptr, 0},
      {"10 CreateCreatureDef 10 -NAME Ghoul -HP 30 -DAMAGE 2d6+1\n", 10, "Ghoul", 30, nullptr, 0},
      {"10 CreateCreatureDef 1 -COPY 1 -REPLACE -HP 50 -NOREV\n", 1, "Wolf", 50, "Wolf", 50},
  };
  for (const RevertCase& c : cases) {
    SCOPED_TRACE(c.statements);
    ASSERT_NO_FATAL_FAILURE(RestartWithRoom());
    Run(c.statements);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(printed.empty()) << printed;
    ASSERT_NE(CreatureDef(c.id), nullptr);
    EXPECT_STREQ(CreatureDef(c.id)->head.name, c.nameMade);
    EXPECT_EQ(CreatureDef(c.id)->hpMax, c.hpMade);
    EXPECT_EQ(CreatureDef(c.id)->head.id, c.id);
    Run(kToTown);
    EXPECT_EQ(game->map->id, 2);
    if (!c.nameAfter) {
      EXPECT_EQ(CreatureDef(c.id), nullptr);
    } else {
      ASSERT_NE(CreatureDef(c.id), nullptr);
      EXPECT_STREQ(CreatureDef(c.id)->head.name, c.nameAfter);
      EXPECT_EQ(CreatureDef(c.id)->hpMax, c.hpAfter);
    }
    // The Vale's wolves, held in memory meanwhile, come back on what the list holds.
    Run(kToVale);
    EXPECT_EQ(game->map->id, 1);
    EXPECT_EQ(CreaturesOf(1).size(), 3u);
    ExpectBoundByID();
    PlayTurns(3);
  }
}

TEST_F(DefinitionCommandsTest, AReplacementBindsTheMapsCreatures) {
  ASSERT_NO_FATAL_FAILURE(RestartWithPack());
  Run("10 CreateCreatureDef 1 -REPLACE -HP 50\n");
  for (CGCreature* wolf : CreaturesOf(1)) {
    EXPECT_EQ(wolf->def, CreatureDef(1));
    EXPECT_EQ(wolf->hp, 50);
    EXPECT_TRUE(wolf->flags2 & kCreatureTempRepDef);
  }
  EXPECT_TRUE(CreatureDef(1)->defFlags & kDefTempReplacement);
  // A second replacement rebinds them and leaves their hit points.
  Run("10 CreateCreatureDef 1 -REPLACE -HP 80\n");
  for (CGCreature* wolf : CreaturesOf(1)) {
    EXPECT_EQ(wolf->def, CreatureDef(1));
    EXPECT_EQ(wolf->hp, 50);
  }
  // -NOREPUPDATE leaves them on the definition they had.
  CGCreatureDef* before = CreatureDef(1);
  Run("10 CreateCreatureDef 1 -REPLACE -NOREPUPDATE -HP 90\n");
  for (CGCreature* wolf : CreaturesOf(1)) EXPECT_EQ(wolf->def, before);
  PlayTurns(2);
  Run(kToTown);
  Run(kToVale);
  ExpectBoundByID();
  EXPECT_EQ(CreatureDef(1)->hpMax, 8);
}

TEST_F(DefinitionCommandsTest, DamageTextsAndValueOptions) {
  struct DamageCase {
    const char* damage;
    int count, sides, bonus;
  };
  // Definition 3 (the skeleton) starts with 1d8+1.
  // Each part is held to its field: 65538 dice are not 2, a bonus of 40000 not -25536.
  for (const DamageCase& c : {DamageCase{"2d6+1", 2, 6, 1}, DamageCase{"3d8", 3, 8, 1}, DamageCase{"4", 4, 8, 1},
                              DamageCase{"65538d-1+40000", 65535, 0, 32767}, DamageCase{"-1d65535+-40000", 0, 65535, -32768}}) {
    SCOPED_TRACE(c.damage);
    ASSERT_NO_FATAL_FAILURE(Restart());
    Run(std::string("10 CreateCreatureDef 3 -REPLACE -COPY 3 -DAMAGE ") + c.damage + "\n");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(CreatureDef(3)->damageCount, c.count);
    EXPECT_EQ(CreatureDef(3)->damageSides, c.sides);
    EXPECT_EQ(CreatureDef(3)->damageBonus, c.bonus);
  }
  ASSERT_NO_FATAL_FAILURE(Restart());
  Run("10 CreateCreatureDef 2 -REPLACE -TCAP WATER -AI STATIC -AC 50 -AB 3 -SAVES 1 2 3 -FEARLESS -XP 70000 "
      "-TREASURE 4 -EGROUP 5 -KILLSCRIPT 6 -TYPE 7 -PLEVEL 8 -TILE 106 -VTILE 107 -ADELAY 2\n");
  EXPECT_EQ(result, 1);
  const CGCreatureDef* def = CreatureDef(2);
  EXPECT_EQ(def->moveClass, 6);
  EXPECT_EQ(def->ac, 50);
  EXPECT_EQ(def->attackBonus, 3);
  EXPECT_EQ(def->saves[0] * 100 + def->saves[1] * 10 + def->saves[2], 123);
  EXPECT_TRUE(def->behaviourFlags & kCreatureFearless);
  EXPECT_EQ(def->xp, 70000);
  EXPECT_EQ(def->killTreasure, 4);
  EXPECT_EQ(def->eGroup, 5);
  EXPECT_EQ(def->killScript, 6);
  EXPECT_EQ(def->typeValues[0], 7);
  EXPECT_EQ(def->powerLevel, 8);
  EXPECT_EQ(def->head.tile, 106);
  EXPECT_EQ(def->head.viewTile, 107);
  EXPECT_EQ(def->attackDelay, 2);
  EXPECT_EQ(def->head.name, nullptr);  // made without -COPY: nothing of the old one
}

TEST_F(DefinitionCommandsTest, AnNPCDefinitionReplacedForAWhile) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  const std::string talk = NPCDef(8)->talk;
  Run("10 CreateNPCDef 8 -COPY 8 -REPLACE -HIDENAME -SCONV Mended -STORE 0\n");
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(printed.empty()) << printed;
  const CGNPCDef* made = NPCDef(8);
  EXPECT_STREQ(made->talk, "Mended");
  EXPECT_TRUE(made->npcFlags & kNPCHideName);
  EXPECT_EQ(made->offer, nullptr);
  EXPECT_EQ(made->give, nullptr);
  EXPECT_STREQ(made->head.name, "Jory");
  for (CGCreature* jory : CreaturesOf(9)) EXPECT_EQ(jory->npc, made);
  Run(kToTown);
  EXPECT_STREQ(NPCDef(8)->talk, talk.c_str());
  Run(kToVale);
  ExpectBoundByID();
}

struct DeleteCase {
  const char* statements;
  int wolvesLeft;      // on the Vale afterwards
  int removedReports;  // creatures removed for want of a definition
};

TEST_F(DefinitionCommandsTest, DefinitionsDeletedUnderTheirCreatures) {
  const DeleteCase cases[] = {
      // The replaced definition goes at once: its creatures take the new one.
      {"10 CreateCreatureDef 1 -REPLACE -NOREPUPDATE -NOREV -HP 50\n", 3, 0},
      {"10 CreateCreatureDef 1 -COPY 4 -NOREV\n", 3, 0},
      // Deleted while the Vale is held in memory: its wolves go on the way back.
      {"10 Teleport 2 12 16\n20 DeleteCreatureDef 1\n30 Teleport 1 10 16\n", 0, 3},
      {"10 Teleport 2 12 16\n20 CreateCreatureDef 1 -COPY 4 -NOREV\n30 Teleport 1 10 16\n", 3, 0},
      {"10 DeleteNPCDef 8\n", 3, 0},
      {"10 CreateNPCDef 8 -COPY 8 -NOREV\n", 3, 0},
  };
  for (const DeleteCase& c : cases) {
    SCOPED_TRACE(c.statements);
    ASSERT_NO_FATAL_FAILURE(RestartWithPack());
    Run(c.statements);
    EXPECT_EQ(result, 1) << printed;
    EXPECT_EQ(game->map->id, 1);
    const std::vector<std::string> lines = script_test::Lines(printed);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                              return line.rfind("ERROR (RemoveUnboundCreatures): Creature ", 0) == 0;
                            }),
              c.removedReports);
    EXPECT_EQ(static_cast<int>(CreaturesOf(1).size()), c.wolvesLeft);
    ExpectBoundByID();
    PlayTurns(3);
    Run(std::string(kToTown) + kToVale);
    ExpectBoundByID();
    EXPECT_EQ(CheckSaveRoundTrip(game), std::vector<std::string>{});
  }
}

// Deleted on the Vale, which the battle's field then holds in memory: the
// set-up of the field lets the definition go, and the Vale's wolves wait in
// the buffer without one until the Vale comes back, where they leave it.
TEST_F(DefinitionCommandsTest, CreaturesOfADeletedDefinitionWaitInTheBufferToLeave) {
  ASSERT_NO_FATAL_FAILURE(RestartWithPack());
  Run("10 DeleteCreatureDef 1\n20 EnterZM\n" + std::string(kToTown));
  EXPECT_EQ(result, 1) << printed;
  ASSERT_EQ(game->map->id, 2);
  EXPECT_EQ(CheckGameState(game), std::vector<std::string>{});
  Run(kToVale);
  ASSERT_EQ(game->map->id, 1);
  EXPECT_TRUE(CreaturesOf(1).empty());
  EXPECT_EQ(CheckGameState(game), std::vector<std::string>{});
  EXPECT_EQ(CheckSaveRoundTrip(game), std::vector<std::string>{});
}

// A save made while a deleted definition stays with its creatures is what
// the game saves; a load in the same game, itself a set-up, holds them off
// the map, so the round trip passes over it until the map's next set-up.
TEST_F(DefinitionCommandsTest, TheRoundTripWaitsForTheSetUpThatLetsADeletedDefinitionGo) {
  for (const char* statements : {"10 DeleteCreatureDef 1\n", "10 DeleteCreatureDef 9\n", "10 DeleteNPCDef 8\n"}) {
    SCOPED_TRACE(statements);
    ASSERT_NO_FATAL_FAILURE(RestartWithPack());
    Run(statements);
    EXPECT_EQ(CheckSaveRoundTrip(game), std::vector<std::string>{});
    Run(std::string(kToTown) + kToVale);
    EXPECT_EQ(CheckSaveRoundTrip(game), std::vector<std::string>{});
  }
}

// A deleted definition stays with the creatures bound to it until the map's
// next set-up, even when the next line makes a new one at its ID.
TEST_F(DefinitionCommandsTest, DeletedDefinitionStaysWithItsCreaturesUntilTheNextMap) {
  struct KeptCase {
    const char* statements;
    int keptHP;  // the hit points of the definition the wolves keep
    int newHP;   // of the one at the ID afterwards; 0 = none
  };
  const KeptCase cases[] = {
      {"10 DeleteCreatureDef 1\n", 8, 0},
      {"10 CreateCreatureDef 1 -REPLACE -HP 50\n20 DeleteCreatureDef 1\n", 50, 0},
      {"10 DeleteCreatureDef 1\n20 CreateCreatureDef 1 -COPY 4 -HP 30\n", 8, 30},
      {"10 DeleteCreatureDef 1\n20 CreateCreatureDef 1 -COPY 4 -NOREV -HP 30\n", 8, 30},
  };
  for (const KeptCase& c : cases) {
    SCOPED_TRACE(c.statements);
    ASSERT_NO_FATAL_FAILURE(RestartWithPack());
    Run(c.statements);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(printed.find("RemoveUnboundCreatures"), std::string::npos) << printed;
    CGCreatureDef* now = CreatureDef(1);
    EXPECT_EQ(now ? now->hpMax : 0, c.newHP);
    const std::vector<CGCreature*> wolves = CreaturesOf(1);
    ASSERT_EQ(wolves.size(), 3u);
    for (const CGCreature* wolf : wolves) {
      ASSERT_NE(wolf->def, nullptr);
      EXPECT_NE(wolf->def, now);
      EXPECT_EQ(wolf->def->hpMax, c.keptHP);
      EXPECT_NE(wolf->head.state, 1);
    }
    // Turns on the kept definition, then the map's next set-up lets it go.
    PlayTurns(3);
    Run(std::string(kToTown) + kToVale);
    ExpectBoundByID();
    PlayTurns(2);
  }
}

TEST_F(DefinitionCommandsTest, JoryWithoutHisNPCDefinitionIsAPlainTownsman) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  Run("10 DeleteNPCDef 8\n");
  std::vector<CGCreature*> townsfolk = CreaturesOf(9);  // the Vale's townsfolk, drawn on grass
  ASSERT_EQ(townsfolk.size(), 1u);
  EXPECT_EQ(townsfolk[0]->npc, nullptr);
  EXPECT_EQ(townsfolk[0]->npcID, 0);  // a plain townsman, and saved as one
  EXPECT_STREQ(townsfolk[0]->GetName(), "Townsfolk");
  // Read back from a save he stands there as played, plain still.
  EXPECT_EQ(CheckSaveRoundTrip(game), std::vector<std::string>{});
  Run(std::string(kToTown) + kToVale);
  townsfolk = CreaturesOf(9);
  ASSERT_EQ(townsfolk.size(), 1u);
  EXPECT_EQ(townsfolk[0]->npc, nullptr);
  EXPECT_EQ(townsfolk[0]->head.state, kObjectOnMap);
}

// Creature 14 of the Vale (the mirror pool's reflection) is TEMPDEF, of
// definition 12, which only a script makes.
TEST_F(DefinitionCommandsTest, TemporaryCreaturesWaitForTheirDefinition) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  auto* reflection = ObjectAt<CGCreature>(game->creatures, 14);
  ASSERT_NE(reflection, nullptr);
  EXPECT_EQ(reflection->head.state, 1);
  EXPECT_EQ(GetCreatureAt(game, 12, 19, 0), nullptr);
  Run("10 ApplyCreatureTempDefs\n20 M on\n");
  EXPECT_EQ(result, 1);  // the message does not end the script
  EXPECT_EQ(script_test::Lines(printed),
            (std::vector<std::string>{"SCRIPT ERROR (ApplyCreatureTempDefs): Could not get definition 12", "on"}));
  printed.clear();
  // Applied twice, it stands on its cell once.
  Run("10 CreateCreatureDef 12 -NAME Shade -HP 5 -TEMPDEF -APPLY\n20 ApplyCreatureTempDefs\n");
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(printed.empty()) << printed;
  EXPECT_EQ(reflection->def, CreatureDef(12));
  EXPECT_EQ(reflection->hp, 5);
  EXPECT_EQ(reflection->head.state, 0);
  EXPECT_EQ(GetCreatureAt(game, 12, 19, 0), reflection);
  PlayTurns(2);
  // The definition goes with the Vale; back there, the reflection waits again.
  Run(std::string(kToTown) + kToVale);
  EXPECT_TRUE(printed.find("ERROR") == std::string::npos) << printed;
  reflection = ObjectAt<CGCreature>(game->creatures, 14);
  ASSERT_NE(reflection, nullptr);
  EXPECT_EQ(reflection->def, nullptr);
  EXPECT_EQ(reflection->head.state, 1);
  EXPECT_EQ(GetCreatureAt(game, 12, 19, 0), nullptr);
  PlayTurns(2);
}

TEST_F(DefinitionCommandsTest, RefusedDefinitions) {
  const ScriptRefusal cases[] = {
      {"10 CreateCreatureDef\n", "SCRIPT ERROR (CreateCreatureDef): Argument underrun"},
      {"10 CreateCreatureDef 1 -COPY\n", "SCRIPT ERROR (CreateCreatureDef -COPY): Argument underrun"},
      {"10 CreateCreatureDef 1 -HP\n", "SCRIPT ERROR (CreateCreatureDef -HP): Argument underrun"},
      {"10 CreateCreatureDef 1 -SAVES 1 2\n", "SCRIPT ERROR (CreateCreatureDef -SAVES): Argument underrun"},
      {"10 CreateCreatureDef 1 -WINGS\n", "SCRIPT ERROR (CreateCreatureDef): Invalid option: -WINGS"},
      {"10 CreateCreatureDef 1 -COPY 99\n", "SCRIPT ERROR (CreateCreatureDef): Could not get copy def 99"},
      // Past 16 bits a copy ID names no definition, where 65537 once copied definition 1.
      {"10 CreateCreatureDef 3 -COPY 65537\n", "SCRIPT ERROR (CreateCreatureDef): Could not get copy def 65537"},
      {"10 CreateCreatureDef 3 -COPY -65535\n", "SCRIPT ERROR (CreateCreatureDef): Could not get copy def -65535"},
      {"10 CreateCreatureDef 3 -COPY -2147483648\n",
       "SCRIPT ERROR (CreateCreatureDef): Could not get copy def -2147483648"},
      {"10 CreateCreatureDef 3 -COPY 99999999999\n",
       "SCRIPT ERROR (CreateCreatureDef): Could not get copy def 2147483647"},
      {"10 CreateCreatureDef 99\n", "SCRIPT ERROR (CreateCreatureDef): Could not add def 99 to list"},
      {"10 CreateCreatureDef 1 -DAMAGE d6\n", "SCRIPT ERROR (CreateCreatureDef -DAMAGE): Could not set damage \"d6\""},
      {"10 DeleteCreatureDef\n", "SCRIPT ERROR (DeleteCreatureDef): Argument underrun"},
      {"10 DeleteCreatureDef 99\n", "SCRIPT ERROR (DeleteCreatureDef): Could not delete ID 99"},
      {"10 DeleteCreatureDef 0\n", "SCRIPT ERROR (DeleteCreatureDef): Could not delete ID 0"},
      {"10 CreateNPCDef\n", "SCRIPT ERROR (CreateNPCDef): Argument underrun"},
      {"10 CreateNPCDef 8 -NOREPUPDATE\n", "SCRIPT ERROR (CreateNPCDef): Invalid option: -NOREPUPDATE"},
      {"10 CreateNPCDef 8 -SCONV\n", "SCRIPT ERROR (CreateNPCDef -SCONV): Argument underrun"},
      {"10 CreateNPCDef 99 -REPLACE\n", "SCRIPT ERROR (CreateNPCDef): Could not get replace def 99"},
      {"10 DeleteNPCDef 99\n", "SCRIPT ERROR (DeleteNPCDef): Could not delete ID 99"},
  };
  ExpectRefusals(cases);
}

// A value past its field is held at the field's edge, never wrapped onto a
// small quantity or another ID.
TEST_F(DefinitionCommandsTest, ValuesPastTheirFieldsAreHeldAtItsEdge) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  Run("10 CreateCreatureDef 2 -REPLACE -HP 65536 -AC -32769 -AB 32768 -SAVES 65536 -1 65535 -XP 2147483648 "
      "-TREASURE 65537 -TYPE 257 -PLEVEL -1 -TILE 65537 -VTILE -2147483648 -ADELAY 256\n");
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(printed.empty()) << printed;
  const CGCreatureDef* def = CreatureDef(2);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->hpMax, 65535);
  EXPECT_EQ(def->ac, -32768);
  EXPECT_EQ(def->attackBonus, 32767);
  EXPECT_EQ(def->saves[0], 65535);
  EXPECT_EQ(def->saves[1], 0);
  EXPECT_EQ(def->saves[2], 65535);
  EXPECT_EQ(def->xp, INT32_MAX);
  EXPECT_EQ(def->killTreasure, 65535);
  EXPECT_EQ(def->typeValues[0], 255);
  EXPECT_EQ(def->powerLevel, 0);
  EXPECT_EQ(def->head.tile, 65535);
  EXPECT_EQ(def->head.viewTile, 0);
  EXPECT_EQ(def->attackDelay, 255);
  ASSERT_NO_FATAL_FAILURE(Restart());
  Run("10 CreateNPCDef 8 -COPY 8 -REPLACE -CCONV 65536 -STORE -1\n");
  EXPECT_EQ(result, 1);
  EXPECT_EQ(NPCDef(8)->convScript, 65535);
  EXPECT_EQ(NPCDef(8)->store, 0);
}

// The values are set on the definition in its list: a bad one leaves it
// there with those before it, and its revert entry brings the data set's
// back with the next map.
TEST_F(DefinitionCommandsTest, AFailedValueLeavesTheDefinitionToItsRevertEntry) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  CGCreatureDef* wolf = CreatureDef(1);
  Run("10 CreateCreatureDef 1 -REPLACE -HP 50 -DAMAGE x -NAME Never\n");
  EXPECT_EQ(result, 0);
  CGCreatureDef* made = CreatureDef(1);
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made, wolf);
  EXPECT_EQ(made->hpMax, 50);
  EXPECT_TRUE(!made->head.name || std::string(made->head.name) != "Never");
  EXPECT_NE(game->tcRevList, nullptr);
  // So does a value missing: it is met on the second pass, the definition made.
  const struct {
    const char* statement;
    const char* refusal;
  } missing[] = {
      {"10 CreateCreatureDef 1 -REPLACE -HP 40 -SAVES 1 2\n", "SCRIPT ERROR (CreateCreatureDef -SAVES): Argument underrun"},
      {"10 CreateCreatureDef 1 -REPLACE -HP 40 -NAME\n", "SCRIPT ERROR (CreateCreatureDef -NAME): Argument underrun"},
  };
  for (const auto& c : missing) {
    SCOPED_TRACE(c.statement);
    printed.clear();
    Run(c.statement);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(script_test::Lines(printed)[0], c.refusal);
    ASSERT_NE(CreatureDef(1), nullptr);
    EXPECT_EQ(CreatureDef(1)->hpMax, 40);
  }
  printed.clear();
  Run("10 CreateNPCDef 8 -REPLACE -STORE 3 -SCONV\n");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(script_test::Lines(printed)[0], "SCRIPT ERROR (CreateNPCDef -SCONV): Argument underrun");
  ASSERT_NE(NPCDef(8), nullptr);
  EXPECT_EQ(NPCDef(8)->store, 3);
  printed.clear();
  Run(std::string(kToTown) + kToVale);
  EXPECT_EQ(CreatureDef(1), wolf);
  EXPECT_EQ(wolf->hpMax, 8);
  EXPECT_EQ(NPCDef(8)->store, 2);  // Jory's, from the data set
}

// -APPLY acts at its place: the creatures take the copied HP; the -HP after
// it changes only the definition.
TEST_F(DefinitionCommandsTest, ApplyActsWhereItIsWritten) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  auto* reflection = ObjectAt<CGCreature>(game->creatures, 14);
  ASSERT_NE(reflection, nullptr);
  Run("10 CreateCreatureDef 12 -COPY 1 -TEMPDEF -APPLY -HP 30\n");
  EXPECT_EQ(result, 1) << printed;
  ASSERT_NE(CreatureDef(12), nullptr);
  EXPECT_EQ(reflection->def, CreatureDef(12));
  EXPECT_EQ(reflection->hp, 8);
  EXPECT_EQ(CreatureDef(12)->hpMax, 30);
  EXPECT_EQ(reflection->head.state, 0);
}

}  // namespace
