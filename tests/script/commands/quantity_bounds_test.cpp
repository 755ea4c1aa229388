// Hit points, money, reputation, points and counts written by scripts from
// numbers far past their fields: each is held at its field's edge, never
// wrapped, and the message shows the value that was kept.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/character/character.h"
#include "gamedata/character/point_counters.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/objects.h"
#include "gamedata/tables/classes.h"
#include "script/commands/demo_script_fixture.h"
#include "world/combat/combat_fixture.h"
#include "world/objects/object_list_support.h"

namespace {

using Lines = std::vector<std::string>;

class QuantityBoundsTest : public DemoScriptTest {
 protected:
  CGCreature* Body() { return game->activeChar->body; }
};

CGCreature* BodyOf(CGame* game) { return game->activeChar->body; }
CGCreature* WolfOf(CGame* game) { return ObjectAt<CGCreature>(game->creatures, 1); }

struct Row {
  std::string script;
  int64_t (*value)(CGame* game);  // the field written
  int64_t expected;
  Lines printed;
};

int64_t BodyHP(CGame* game) { return BodyOf(game)->hp; }
int64_t WolfHP(CGame* game) { return WolfOf(game)->hp; }
int64_t Reputation(CGame* game) { return game->mapGameData->pcRep; }
int64_t SpellPoints(CGame* game) { return game->activeChar->spellPoints; }
int64_t FirstPointMod(CGame* game) {
  const CPointCounterMod* mod = game->activeChar->pointMods ? game->activeChar->pointMods->GetHead() : nullptr;
  return mod ? mod->points : 0;
}
int64_t Gold(CGame* game) { return game->GetInvItemObj(kDemoGold)->quantity; }

TEST_F(QuantityBoundsTest, ScriptAmountsPastTheirFieldsAreHeldAtItsEdge) {
  const std::string gold = std::to_string(kDemoGold);
  const Row rows[] = {
      // Damage at 30 HP: more than the 16 bits hold kills, it never heals.
      {"10 Damage 99999999 -DEATHCONT\n", BodyHP, 0, {"You take 99999999 point(s) of damage!"}},
      {"10 Damage 2147483648 -DEATHCONT\n", BodyHP, 0, {"You take 2147483647 point(s) of damage!"}},
      {"10 Damage 65566 -DEATHCONT\n", BodyHP, 0, {"You take 65566 point(s) of damage!"}},
      {"10 CreatureDamage 1 65536 -NOANR\n", WolfHP, -32768, {"Wolf takes 65536 point(s) of damage!"}},
      {"10 CreatureDamage 1 32776 -NOANR\n", WolfHP, -32768, {"Wolf takes 32776 point(s) of damage!"}},
      {"10 CreatureDamage 1 32775 -NOANR\n", WolfHP, -32767, {"Wolf takes 32775 point(s) of damage!"}},
      // The amount a heal reports is the amount the hit points took.
      {"10 Heal 99999 -EXTRA\n", BodyHP, 32767, {"Gained 32737 HP (32767/30)"}},
      {"10 Heal 32737 -EXTRA\n", BodyHP, 32767, {"Gained 32737 HP (32767/30)"}},
      {"10 Heal 2147483647 -EXTRA\n", BodyHP, 32767, {"Gained 32737 HP (32767/30)"}},
      // Reputation is 16 bits: held, as AdjustMapReputation holds it.
      {"10 Give REP 40000\n", Reputation, 32767, {}},
      {"10 Give REP 32767\n20 Give REP 1\n", Reputation, 32767, {}},
      {"10 Give REP -40000\n", Reputation, -32768, {}},
      {"10 Give REP -2147483648\n20 Give REP -1\n", Reputation, -32768, {}},
      {"10 GivePointCM -PTS 40000\n", FirstPointMod, 32767, {}},
      {"10 GivePointCM -PTS 32768\n", FirstPointMod, 32767, {}},
      {"10 Set PCSP 1000000 -MULT 255\n", SpellPoints, 32767, {}},
      {"10 Set PCSP 1000 -MULT 255 -MULT 255 -MULT 255 -MULT 255 -MULT 255\n", SpellPoints, 32767, {}},
      {"10 Set PCSP 5\n20 Set PCSP -2147483647\n", SpellPoints, 0, {}},
      {"10 Set PCSP 5\n20 Set PCSP +2147483647\n", SpellPoints, 32767, {}},
      // A count below none is none.
      {"10 SetItem INV " + gold + " -QUANTITY -100\n", Gold, 0, {}},
      {"10 SetCreature 1 -HP +99999\n", WolfHP, 32767, {}},
      {"10 SetCreature 1 -HP -99999\n", WolfHP, -32768, {}},
      {"10 SetCreature 1 -HP 99999999999\n", WolfHP, 32767, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.script);
    ASSERT_NO_FATAL_FAILURE(Restart());
    Body()->def->hpMax = 30;
    Body()->hp = 30;
    ASSERT_NO_FATAL_FAILURE(Run(row.script));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(row.value(game), row.expected);
    EXPECT_EQ(script_test::Lines(printed), row.printed);
  }
}

int64_t Delay(CGame* game) { return game->autoTurns; }
int64_t WolfDelay(CGame* game) { return WolfOf(game)->delay; }
int64_t WolfColumn(CGame* game) { return WolfOf(game)->head.x; }

// Sums of script numbers with what a field holds, worked out wide: none
// overflows on the way, and the field keeps its edge.
TEST_F(QuantityBoundsTest, SumsOfScriptNumbersAreWorkedOutWide) {
  const Row rows[] = {
      {"10 Set PCDELAY 3\n20 Set PCDELAY+ 2147483647\n", Delay, 255, {}},
      {"10 Set PCDELAY 3\n20 Set PCDELAY+ 252\n", Delay, 255, {}},
      {"10 Set PCDELAY 3\n20 Set PCDELAY+ 253\n", Delay, 255, {}},
      {"10 Set PCDELAY 3\n20 Set PCDELAY+ -2147483648\n", Delay, 0, {}},
      // A creature's delay is an amount: the wide sum held to its byte.
      {"10 SetCreature 1 -DELAY 1\n20 SetCreature 1 -DELAY +2147483647\n", WolfDelay, 255, {}},
      {"10 SetCreature 1 -DELAY 1\n20 SetCreature 1 -DELAY +-2147483648\n", WolfDelay, 0, {}},
      {"10 SetCreature 1 -DELAY 0\n20 SetCreature 1 -DELAY +2147483647\n", WolfDelay, 255, {}},
      // The distance between the far corners of 32 bits is held, not wrapped.
      {"10 Check DIST < 5 30 -2147483648 0 2147483647 0\n20 M far\n25 BREAK\n30 M near\n", BodyHP, 30, {"far"}},
      {"10 Check DIST > 5 30 -2147483648 -2147483648 2147483647 2147483647\n20 M far\n25 BREAK\n30 M near\n",
       BodyHP, 30, {"near"}},
      // Offsets summed past 32 bits are held at its edge, not wrapped onto the map.
      {"10 Pos PC -XOS 2147483647 -XOS 2147483647\n20 M done\n", BodyHP, 30, {"done"}},
      {"10 Pos PC -YOS -2147483648 -YOS -1\n20 M done\n", BodyHP, 30, {"done"}},
      {"10 CheckTile 1 PC 30 -XOS 2147483647 -XOS 2147483647\n20 M done\n25 BREAK\n30 M done\n", BodyHP, 30, {"done"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.script);
    ASSERT_NO_FATAL_FAILURE(Restart());
    Body()->def->hpMax = 30;
    Body()->hp = 30;
    ASSERT_NO_FATAL_FAILURE(Run(row.script));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(row.value(game), row.expected);
    EXPECT_EQ(script_test::Lines(printed), row.printed);
  }
  // A shift past the map's edge moves no creature.
  ASSERT_NO_FATAL_FAILURE(Restart());
  const int64_t column = WolfColumn(game);
  ASSERT_NO_FATAL_FAILURE(Run("10 SetMapCreatures SHIFTPOS 2147483647 0\n20 SetMapCreatures SHIFTPOS -2147483648 0\n"));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(WolfColumn(game), column);
}

TEST_F(QuantityBoundsTest, ACreatureIndexIsTakenModulo256AndANegativeDifficultyIsStillARoll) {
  struct Case {
    const char* script;
    Lines printed;
  };
  const Case cases[] = {
      {"10 CheckCombat 257 30\n20 M no\n25 BREAK\n30 M yes\n", {"yes"}},   // 257 is creature 1
      {"10 CheckCombat -255 30\n20 M no\n25 BREAK\n30 M yes\n", {"yes"}},  // so is -255
      {"10 CheckCombat -1 30\n20 M no\n25 BREAK\n30 M yes\n", {"no"}},     // 255: none there
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(Run(c.script));
    EXPECT_EQ(script_test::Lines(printed), c.printed);
  }
  // A difficulty below 0 is a roll every finder passes.
  ASSERT_NO_FATAL_FAILURE(Restart());
  Body()->hp = 30;
  game->activeChar->classDef->traps = 2;
  ASSERT_NO_FATAL_FAILURE(Run("10 Trap 5 0 0 -FDTRAP -1\n"));
  EXPECT_EQ(Body()->hp, 30);
  EXPECT_EQ(script_test::Lines(printed).back(), "Evaded!");
}

}  // namespace
