// Damage and effects on the creature at the script target, on the demo's
// Vale wolf (8 HP at 20, 7), and a plain effect run: the hit lines of each
// verbosity, the miss, the caster's modifiers a spell's effect is given, the
// kill that wins a zoom-map battle, and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "gamedata/rules/dice.h"
#include "gamedata/tables/classes.h"
#include "script/commands/conditions/condition_target_commands.h"
#include "script/commands/demo_script_fixture.h"
#include "world/objects/object_list_support.h"

namespace {

using Lines = std::vector<std::string>;

constexpr uint32_t kSeed = 1234;
// Demo effects the scripts name: 5 LPARALYZE "Sticky Web" (3 turns, REF
// save 50), 13 HEALSELF "Regenerate" (1d6+2), 19 DAMAGE "Flames" (1d6, at
// least 1 when saved), 21 TEST "Probe" (prints POWER_TEST).
constexpr uint16_t kGoblinDef = 2;

class TargetEffectTest : public DemoScriptTest {
 protected:
  CGCreature* Body() { return game->activeChar->body; }
  CGCreature* Wolf() { return ObjectAt<CGCreature>(game->creatures, 1); }
  // A new game with the script target on the wolf.
  void Fresh() {
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NE(Wolf(), nullptr);
    ASSERT_EQ(Wolf()->hp, 8);
    Aim(Wolf());
  }
  void Aim(const CGCreature* creature) {
    game->scriptTargetX = creature->head.x;
    game->scriptTargetY = creature->head.y;
  }
  // A zoom-map battle against one goblin, won by its kill; the goblin.
  CGCreature* BattleOfOneGoblin() {
    Run("10 EnterZM -ETERRAIN LAND\n20 CreateZMEnemies -CTYPE 2 -EGTAB OMAP -POS 1 1\n30 InitZMEnemies COUNT\n");
    EXPECT_EQ(result, 1) << printed;
    EXPECT_EQ(game->encounterKillsToWin, 1);
    printed.clear();
    for (int i = 1; game->creatures && i <= game->creatures->GetSize(); ++i)
      if (CGCreature* c = ObjectAt<CGCreature>(game->creatures, i); c && c->defID == kGoblinDef) return c;
    return nullptr;
  }
};

TEST_F(TargetEffectTest, DamageIsShownByTheVerbosity) {
  struct Case {
    const char* statement;
    uint8_t verbosity;
    int hp;
    Lines printed;
  };
  const Case cases[] = {
      {"10 DamageSelectedTarget 3d1", 1, 5, {"--HIT!!!", "after"}},
      {"10 DamageSelectedTarget 3d1", 2, 5, {"--HIT!!! (62% Wolf)", "after"}},
      {"10 DamageSelectedTarget 3d1+1", 2, 4, {"--HIT!!! (50% Wolf)", "after"}},
      {"10 DamageSelectedTarget 3d1", 3, 5, {"--HIT!!! (Wolf)", "Damage: 3 (HP:62%)", "after"}},
      {"10 DamageSelectedTarget 2d1+2", 4, 4, {"--HIT!!! (Wolf)", "Damage: 4 (HP:50%)", "after"}},
      // Dice below 0 do no damage and heal nothing.
      {"10 DamageSelectedTarget 1d1+-100", 3, 8, {"--HIT!!! (Wolf)", "Damage: 0 (HP:100%)", "after"}},
      {"10 DamageSelectedTarget 1d1+-2147483648", 3, 8, {"--HIT!!! (Wolf)", "Damage: 0 (HP:100%)", "after"}},
      // The effect runs on a creature that lives through the damage.
      {"10 DamageSelectedTarget 1d1 -EFFECT 21", 2, 7, {"--HIT!!! (87% Wolf)", "POWER_TEST", "after"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    ASSERT_NO_FATAL_FAILURE(Fresh());
    game->verbosity = c.verbosity;
    ASSERT_NO_FATAL_FAILURE(Run(std::string(c.statement) + "\n20 M after\n"));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Wolf()->hp, c.hp);
    EXPECT_EQ(script_test::Lines(printed), c.printed);
    // The sounds of a script's attack.
    EXPECT_EQ(game->attackMissSound, 4);
    EXPECT_EQ(game->attackHitSound, 5);
    EXPECT_EQ(game->scriptAction, 0);
  }
}

TEST_F(TargetEffectTest, DamageRollsTheDice) {
  ASSERT_NO_FATAL_FAILURE(Fresh());
  Wolf()->def->hpMax = 40;
  Wolf()->hp = 40;
  SeedRandomWith(kSeed);
  const int damage = DiceRoll(2, 6, 1);
  game->verbosity = 3;
  SeedRandomWith(kSeed);
  ASSERT_NO_FATAL_FAILURE(Run("10 DamageSelectedTarget 2d6+1\n"));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Wolf()->hp, 40 - damage);
  const int percent = (40 - damage) * 100 / 40;
  const std::string shown = "Damage: " + std::to_string(damage) + " (HP:" + std::to_string(percent) + "%)";
  EXPECT_EQ(script_test::Lines(printed), (Lines{"--HIT!!! (Wolf)", shown}));
}

TEST_F(TargetEffectTest, AnEmptyCellIsAMiss) {
  struct Case {
    const char* statement;
    Lines printed;
  };
  const Case cases[] = {
      {"10 DamageSelectedTarget 2d6+1", {"--MISS", "after"}},
      {"10 DoEffectSelectedTarget 21", {"--MISS", "after"}},
      {"10 DoEffectSelectedTarget 21 -QUIET", {"after"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    ASSERT_NO_FATAL_FAILURE(Fresh());
    game->scriptTargetX = 21;
    ASSERT_NO_FATAL_FAILURE(Run(std::string(c.statement) + "\n20 M after\n"));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(script_test::Lines(printed), c.printed);
    EXPECT_EQ(game->attackMissSound, 4);
    EXPECT_EQ(Wolf()->hp, 8);
  }
}

// A killed creature gets no effect; its kill is the usual one.
TEST_F(TargetEffectTest, DamageThatKillsRunsNoEffect) {
  ASSERT_NO_FATAL_FAILURE(Fresh());
  ASSERT_NO_FATAL_FAILURE(Run("10 DamageSelectedTarget 8d1 -EFFECT 21\n20 M after\n"));
  EXPECT_EQ(result, 1);
  const Lines lines = script_test::Lines(printed);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "--HIT!!! (0% Wolf)");
  EXPECT_EQ(lines[1], "Wolf KILLED!");
  EXPECT_EQ(lines.back(), "after");
  for (const std::string& line : lines) EXPECT_NE(line, "POWER_TEST");
  EXPECT_EQ(Wolf(), nullptr);
  EXPECT_EQ(game->scriptAction, 0);  // no battle was won
}

TEST_F(TargetEffectTest, DoEffectSelectedTargetRunsTheEffectOnTheCreature) {
  struct Case {
    const char* statement;
    Lines printed;
  };
  const Case cases[] = {
      {"10 DoEffectSelectedTarget 21", {"--HIT!!!", "POWER_TEST", "after"}},
      {"10 DoEffectSelectedTarget 21 -QUIET", {"POWER_TEST", "after"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    ASSERT_NO_FATAL_FAILURE(Fresh());
    ASSERT_NO_FATAL_FAILURE(Run(std::string(c.statement) + "\n20 M after\n"));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(script_test::Lines(printed), c.printed);
    EXPECT_EQ(game->attackMissSound, 4);
    EXPECT_EQ(game->attackHitSound, 5);
  }
}

// The save and duration modifiers reach the effect: the web's save is 50
// plus the save modifier, its turns 3 plus the duration modifier. The
// wolf's REF save is set so that the seeded roll makes that save exactly
// (evaded) or falls one short (held for the turns).
TEST_F(TargetEffectTest, CasterModifiersComeFromLevelAndClass) {
  struct Case {
    int level;
    uint8_t s, d, v;  // CASTERSAVEMOD, CASTERDURMOD and its divisor
    const char* options;
    int saveMod, durationMod;
  };
  const Case cases[] = {
      // Level 8: 8 x 2 and 8 x 3 / 2.
      {8, 2, 3, 2, "-CASTERMOD", 16, 12},
      {8, 2, 3, 0, "-CASTERMOD", 16, 24},           // no divisor
      {8, 2, 3, 2, "-CMTL 10 -CASTERMOD", 16, 12},  // at or below the threshold
      // Level 14 over a threshold of 10: base 10, and the 4 levels past it
      // make 2 steps (costs 2 and 3): 12 x 2 and 12 x 3 / 2.
      {14, 2, 3, 2, "-CMTL 10 -CASTERMOD", 24, 18},
      // A threshold given after -CASTERMOD comes too late.
      {14, 2, 3, 2, "-CASTERMOD -CMTL 10", 28, 21},
      // The plain modifiers set one byte each, the last word counts.
      {14, 2, 3, 2, "-SAVEMOD 5", 5, 0},
      {14, 2, 3, 2, "-DURMOD 4", 0, 4},
      {14, 2, 3, 2, "-CASTERMOD -DURMOD 4", 28, 4},
      {14, 2, 3, 2, "-DURMOD 4 -CASTERMOD", 28, 21},
      {14, 0, 0, 0, "-CASTERMOD", 0, 0},
      // Level 100 x 3 is 300 turns: held at the byte's 255, never the 44 of its low byte.
      {100, 0, 3, 0, "-CASTERMOD", 0, 255},
  };
  SeedRandomWith(kSeed);
  const int roll = RandomInt(1, 100);
  ASSERT_GT(roll, 1);  // no critical roll
  ASSERT_LT(roll, 100);
  for (const Case& c : cases) {
    for (int shortBy : {0, 1}) {
      const std::string statement = std::string("10 DoEffectSelectedTarget 5 -QUIET ") + c.options + "\n";
      SCOPED_TRACE(statement + (shortBy ? "one short" : "exactly"));
      ASSERT_NO_FATAL_FAILURE(Fresh());
      game->activeChar->level = c.level;
      CGClassDef* cls = game->activeChar->classDef;
      ASSERT_NE(cls, nullptr);
      cls->casterSaveMod = c.s;
      cls->casterDurationMod[0] = c.d;
      cls->casterDurationMod[1] = c.v;
      Wolf()->def->saves[0] = static_cast<uint16_t>(50 + c.saveMod - roll - shortBy);
      SeedRandomWith(kSeed);
      ASSERT_NO_FATAL_FAILURE(Run(statement));
      EXPECT_EQ(result, 1);
      if (shortBy) {
        EXPECT_EQ(Wolf()->legsParalysed, std::min(255, 3 + c.durationMod));  // a byte of turns
        EXPECT_EQ(script_test::Lines(printed), Lines{"Wolf movement immobilized!"});
      } else {
        EXPECT_EQ(Wolf()->legsParalysed, 0);
        EXPECT_EQ(script_test::Lines(printed), Lines{"Sticky Web evaded by Wolf!"});
      }
    }
  }
}

// A kill that wins the running battle sets the script action flag, and
// -DTAG jumps then.
TEST_F(TargetEffectTest, AKillThatWinsTheBattle) {
  struct Case {
    const char* statement;
    std::string last;  // after the overland map's prompt
  };
  const Case cases[] = {
      {"10 DamageSelectedTarget 20d1", "no"},
      {"10 DoEffectSelectedTarget 19 -DTAG N30", "yes"},
      {"10 DoEffectSelectedTarget 19", "no"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    ASSERT_NO_FATAL_FAILURE(Restart());
    CGCreature* goblin = BattleOfOneGoblin();
    ASSERT_NE(goblin, nullptr);
    goblin->hp = 1;  // the flames do at least 1
    Aim(goblin);
    ASSERT_NO_FATAL_FAILURE(Run(std::string(c.statement) + "\n20 M no\n25 BREAK\n30 M yes\n"));
    EXPECT_EQ(result, 1) << printed;
    EXPECT_EQ(game->scriptAction, 1);
    EXPECT_EQ(game->encounterKillsToWin, 0);
    const Lines lines = script_test::Lines(printed);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "CMD: " + c.last);
  }
  // On the overland map the same kill wins nothing and -DTAG does not jump.
  ASSERT_NO_FATAL_FAILURE(Fresh());
  Wolf()->hp = 1;
  ASSERT_NO_FATAL_FAILURE(Run("10 DoEffectSelectedTarget 19 -DTAG N30\n20 M no\n25 BREAK\n30 M yes\n"));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Wolf(), nullptr);
  EXPECT_EQ(script_test::Lines(printed).back(), "no");
  EXPECT_EQ(game->scriptAction, 0);
}

TEST_F(TargetEffectTest, EffectRunsWithTheUserItIsGiven) {
  SeedRandomWith(kSeed);
  const int healed = DiceRoll(1, 6, 2);
  // The script creature as the user: the wolf heals itself.
  ASSERT_NO_FATAL_FAILURE(Fresh());
  Wolf()->def->hpMax = 20;
  Wolf()->hp = 4;
  game->scriptCreature = Wolf();
  SeedRandomWith(kSeed);
  ASSERT_NO_FATAL_FAILURE(Run("10 Effect 13 -USER CREATURE\n"));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Wolf()->hp, 4 + healed);
  EXPECT_EQ(script_test::Lines(printed), Lines{"Wolf heals " + std::to_string(healed) + " damage!"});

  // The character held as the script object: its body heals.
  ASSERT_NO_FATAL_FAILURE(Fresh());
  Body()->def->hpMax = 20;
  Body()->hp = 4;
  game->scriptObject.Set(game->activeChar);
  SeedRandomWith(kSeed);
  ASSERT_NO_FATAL_FAILURE(Run("10 Effect 13 -USER TARGETPC\n"));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Body()->hp, 4 + healed);
  EXPECT_EQ(script_test::Lines(printed),
            Lines{std::string(Body()->GetName()) + " heals " + std::to_string(healed) + " damage!"});

  // Without -USER there is no user to heal.
  ASSERT_NO_FATAL_FAILURE(Fresh());
  ASSERT_NO_FATAL_FAILURE(Run("10 Effect 13\n99 M never\n"));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(script_test::Lines(printed),
            (Lines{"ERROR (DoPower/HEALSELF): No user defined", "SCRIPT ERROR (Effect): Effect 13 failed",
                   "SCRIPT ERROR: Line 0", "ERROR (RunScript): Could not run script"}));

  // A plain effect.
  ASSERT_NO_FATAL_FAILURE(Fresh());
  ASSERT_NO_FATAL_FAILURE(Run("10 Effect 21\n20 M after\n"));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(script_test::Lines(printed), (Lines{"POWER_TEST", "after"}));
}

TEST_F(TargetEffectTest, Refusals) {
  const ScriptRefusal cases[] = {
      {"10 DamageSelectedTarget\n", "SCRIPT ERROR (DamageSelectedTarget): Argument underrun"},
      // A lone number or a count without sides is no dice text.
      {"10 DamageSelectedTarget 5\n", "SCRIPT ERROR (DamageSelectedTarget): Invalid amount argument \"5\""},
      {"10 DamageSelectedTarget 2d\n", "SCRIPT ERROR (DamageSelectedTarget): Invalid amount argument \"2d\""},
      {"10 DamageSelectedTarget d6\n", "SCRIPT ERROR (DamageSelectedTarget): Invalid amount argument \"d6\""},
      {"10 DamageSelectedTarget 2d6 -EFFECT\n", "SCRIPT ERROR (DamageSelectedTarget -EFFECT): Argument underrun"},
      {"10 DamageSelectedTarget 2d6 -FX 3\n", "SCRIPT ERROR (DamageSelectedTarget): Invalid option: -FX"},
      {"10 DoEffectSelectedTarget\n", "SCRIPT ERROR (DoEffectSelectedTarget): Argument underrun"},
      {"10 DoEffectSelectedTarget 21 -CMTL\n", "SCRIPT ERROR (DoEffectSelectedTarget -CMTL): Argument underrun"},
      {"10 DoEffectSelectedTarget 21 -SAVEMOD\n", "SCRIPT ERROR (DoEffectSelectedTarget -SAVEMOD): Argument underrun"},
      {"10 DoEffectSelectedTarget 21 -DURMOD\n", "SCRIPT ERROR (DoEffectSelectedTarget -DURMOD): Argument underrun"},
      {"10 DoEffectSelectedTarget 21 -DTAG\n", "SCRIPT ERROR (DoEffectSelectedTarget -DTAG): Argument underrun"},
      {"10 DoEffectSelectedTarget 21 -LOUD\n", "SCRIPT ERROR (DoEffectSelectedTarget): Invalid option: -LOUD"},
      {"10 Effect\n", "SCRIPT ERROR (Effect): Argument underrun"},
      {"10 Effect 21 -USER\n", "SCRIPT ERROR (Effect -USER): Argument underrun"},
      {"10 Effect 21 -USER PARTY\n", "SCRIPT ERROR (Effect -USER): Invalid option: PARTY"},
      {"10 Effect 21 -USER TARGETPC\n", "SCRIPT ERROR (Effect -USER TARGETPC): Could not get target PC"},
      {"10 Effect 21 -TARGET\n", "SCRIPT ERROR (Effect): Invalid option: -TARGET"},
  };
  ExpectRefusals(cases);
}

// An effect the table does not hold fails after the hit line; Effect
// prints the table's own error first.
TEST_F(TargetEffectTest, AnUndefinedEffectFails) {
  struct Case {
    const char* statement;
    Lines printed;  // before the line report
  };
  const Case cases[] = {
      {"10 DoEffectSelectedTarget 99\n", {"--HIT!!!", "SCRIPT ERROR (DoEffectSelectedTarget): Effect 99 failed"}},
      {"10 DamageSelectedTarget 1d1 -EFFECT 99\n",
       {"--HIT!!! (87% Wolf)", "SCRIPT ERROR (DamageSelectedTarget): Effect 99 failed"}},
      {"10 Effect 99\n", {"ERROR (DoEffect): Effect 99 undefined", "SCRIPT ERROR (Effect): Effect 99 failed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    ASSERT_NO_FATAL_FAILURE(Fresh());
    ASSERT_NO_FATAL_FAILURE(Run(std::string(c.statement) + "99 M never\n"));
    EXPECT_EQ(result, 0);
    Lines lines = script_test::Lines(printed);
    ASSERT_EQ(lines.size(), c.printed.size() + 2) << printed;
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<long>(c.printed.size())), c.printed);
    EXPECT_EQ(lines.back(), "ERROR (RunScript): Could not run script");
  }
}

}  // namespace
