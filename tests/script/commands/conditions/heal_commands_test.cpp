// Healing, cures, spell points and condition tests on the demo game's
// character and creatures: what each amount word heals, where the maximum
// cuts it, what is printed, and the INC state a heal without effect leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "script/commands/conditions/condition_target_commands.h"
#include "script/commands/demo_script_fixture.h"
#include "script/engine/script_engine.h"
#include "world/objects/object_list_support.h"

namespace {

using Lines = std::vector<std::string>;

// Tests set hit points and turns directly on the objects of the current game, and must do so after
// Restart, as the accessors then reach the new game's objects.
class HealCommandsTest : public DemoScriptTest {
 protected:
  CGCreature* Body() { return game->activeChar->body; }
  CGCreature* Wolf() { return ObjectAt<CGCreature>(game->creatures, 1); }
  // A fresh game with the character at hp of maximum.
  void FreshAt(int hp, int maximum) {
    // A fatal failure here returns only from this helper, so callers wrap FreshAt in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    ASSERT_NO_FATAL_FAILURE(Restart());
    Body()->def->hpMax = static_cast<uint16_t>(maximum);
    // Nothing holds hp to the maximum, which lets a case start above it, such as 25 of 20.
    Body()->hp = static_cast<int16_t>(hp);
  }
};

struct HealCase {
  int hp, maximum;
  const char* script;
  int after;
  Lines printed;
  // kScriptNorm where points were gained, kScriptInc where the heal changed nothing.
  uint8_t state;  // the run's final state
};

TEST_F(HealCommandsTest, HealsUpToTheMaximumUnlessExtra) {
  // Percentages are of the maximum: 50% of 20 is 10, so 15 would become 25 and is cut to 20, a
  // gain of 5, while -EXTRA keeps all 10. 1% of 20 is below one point but still heals 1. The
  // printed gain is what was really added, not what was asked for.
  const HealCase cases[] = {
      {15, 20, "10 Heal 50%\n", 20, {"Gained 5 HP (20/20)"}, kScriptNorm},
      {15, 20, "10 Heal 50% -EXTRA\n", 25, {"Gained 10 HP (25/20)"}, kScriptNorm},
      {15, 20, "10 Heal 50% EXTRA\n", 25, {"Gained 10 HP (25/20)"}, kScriptNorm},
      {15, 20, "10 Heal 1%\n", 16, {"Gained 1 HP (16/20)"}, kScriptNorm},
      {0, 20, "10 Heal 100%\n", 20, {"Gained 20 HP (20/20)"}, kScriptNorm},
      {10, 20, "10 Heal MAX\n", 20, {"Gained 10 HP (20/20)"}, kScriptNorm},
      {12, 20, "10 Heal 3\n", 15, {"Gained 3 HP (15/20)"}, kScriptNorm},
      {20, 20, "10 Heal MAX\n", 20, {"No effect"}, kScriptInc},
      {20, 20, "10 Heal MAX -SKIPNE\n", 20, {}, kScriptInc},
      {20, 20, "10 Heal 5 SKIPNE\n", 20, {}, kScriptInc},
      // Above the maximum already: nothing is taken away, nothing given.
      {25, 20, "10 Heal 5\n", 25, {"No effect"}, kScriptInc},
      {10, 20, "10 Heal 0\n", 10, {"No effect"}, kScriptInc},
      {10, 20, "10 Heal -4\n", 10, {"No effect"}, kScriptInc},
  };
  for (const HealCase& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_NO_FATAL_FAILURE(FreshAt(c.hp, c.maximum));
    ASSERT_NO_FATAL_FAILURE(Run(c.script));
    // A heal without effect is still a successful run; only the state tells the two apart.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Body()->hp, c.after);
    EXPECT_EQ(script_test::Lines(printed), c.printed);
    EXPECT_EQ(game->lastScriptState, c.state);
  }
}

// Both rows heal the wolf from 2 to 5 of 8. The first shows 5 x 100 / 8 = 62.5 cut to 62%, the
// second the plain points.
TEST_F(HealCommandsTest, HealsTheScriptCreatureShownAsAPercentage) {
  struct Case {
    const char* script;
    Lines printed;
  };
  const Case cases[] = {
      {"10 Heal 3 -TARGET\n", {"Wolf gained 3 HP (total=62%)"}},
      {"10 Heal 3 -TARGET -SHOWHPM\n", {"Wolf gained 3 HP (5/8)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NE(Wolf(), nullptr);
    // The expected 62% and 5/8 hold only for a maximum of 8.
    ASSERT_EQ(Wolf()->def->hpMax, 8);
    Wolf()->hp = 2;
    // -TARGET heals the script creature, so it must be set after Restart and before the run; with
    // none set the command is refused, as the Refusals test shows.
    game->scriptCreature = Wolf();
    ASSERT_NO_FATAL_FAILURE(Run(c.script));
    EXPECT_EQ(Wolf()->hp, 5);
    EXPECT_EQ(script_test::Lines(printed), c.printed);
  }
}

// A vehicle at or above the -MAXP cap gets nothing and is not lowered to it, and -ITAG jumps when
// there was no effect. Half of 100 is 50, so 90 rises to 140 with -EXTRA but stops at 100 without
// it.
TEST_F(HealCommandsTest, VehicleHealsUpToItsCap) {
  struct Case {
    int hp;
    const char* script;
    int after;
    std::string printed;  // %s: the vehicle's name
  };
  const Case cases[] = {
      {40, "10 HealVehicle PC 10 -MAXP 50\n", 50, "%s gained 10 HP (50/100)"},
      {50, "10 HealVehicle PC 10 -MAXP 50\n", 50, "No effect"},
      {60, "10 HealVehicle PC 10 -MAXP 50\n", 60, "No effect"},
      {50, "10 HealVehicle PC 10 -MAXP 50 -ITAG 30\n20 M no\n25 BREAK\n30 M yes\n", 50, "No effect|yes"},
      {40, "10 HealVehicle PC MAX\n", 100, "%s gained 60 HP (100/100)"},
      {90, "10 HealVehicle PC 50%\n", 100, "%s gained 10 HP (100/100)"},
      {90, "10 HealVehicle PC 50% -EXTRA\n", 140, "%s gained 50 HP (140/100)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_NO_FATAL_FAILURE(Restart());
    // The party's vehicle parked for a battle; the game owns it.
    auto* vehicle = new CGVehicle();
    // Handed over before the definition is asserted, so an early return from the test does not
    // leave the vehicle without an owner.
    game->parkedVehicle = vehicle;
    auto* def = DefinitionByID<CGVehicleDef>(game->vehicleDefs, 1);
    ASSERT_NE(def, nullptr);
    // With a maximum of 100, a cap of 50 is the same number whether read as points or as a
    // percentage, so these rows do not tell the two apart.
    def->hpMax = 100;
    vehicle->SetDef(1, def);
    // Set after SetDef, so the case's own value is what the run starts from.
    vehicle->hp = static_cast<int16_t>(c.hp);
    ASSERT_NO_FATAL_FAILURE(Run(c.script));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(vehicle->hp, c.after);
    std::string expected = c.printed;
    // The name is taken from the vehicle itself, so the test does not depend on the demo's
    // wording. Rows without the placeholder are left as they are.
    if (const auto at = expected.find("%s"); at != std::string::npos) expected.replace(at, 2, vehicle->GetName());
    std::string got;
    // Joins the printed lines with a bar, so one string can hold a case of several lines, as in
    // "No effect|yes".
    for (const std::string& line : script_test::Lines(printed)) got += (got.empty() ? "" : "|") + line;
    EXPECT_EQ(got, expected);
  }
}

TEST_F(HealCommandsTest, SpellPointsAndCures) {
  struct Case {
    const char* script;
    Lines printed;
    uint8_t state;
  };
  // GiveSP without effect is silent unless -SHOWNE asks for the line, the reverse of Heal, which
  // prints it unless told to skip it. A bare Cure leaves the no-move turns alone and reports no
  // effect.
  const Case cases[] = {
      {"10 GiveSP 5\n", {}, kScriptInc},
      {"10 GiveSP 5 -SHOWNE\n", {"No effect"}, kScriptInc},
      {"10 Cure\n", {"No effect"}, kScriptInc},
      {"10 Cure -SLEEP -NOMOVE\n", {"You are cured!"}, kScriptNorm},
      {"10 Cure -NOMOVE -SLEEP\n", {"No effect"}, kScriptInc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_NO_FATAL_FAILURE(Restart());
    game->activeChar->maxSpellPoints = 10;
    // Already at the maximum, so GiveSP has nothing to add; the check after the run also shows
    // that Cure leaves spell points alone.
    game->activeChar->spellPoints = 10;
    Body()->legsParalysed = 3;
    ASSERT_NO_FATAL_FAILURE(Run(c.script));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(script_test::Lines(printed), c.printed);
    EXPECT_EQ(game->lastScriptState, c.state);
    EXPECT_EQ(game->activeChar->spellPoints, 10);
  }
  // Cure -SLEEP -NOMOVE ends only the no-move turns; the last option counts.
  ASSERT_NO_FATAL_FAILURE(Restart());
  Body()->legsParalysed = 3;
  // Both conditions are present here, so a cure that acted on the first option too would show as
  // sleep turns lost.
  Body()->asleep = 4;
  ASSERT_NO_FATAL_FAILURE(Run("10 Cure -SLEEP -NOMOVE\n"));
  EXPECT_EQ(Body()->legsParalysed, 0);
  EXPECT_EQ(Body()->asleep, 4);
  // Spell points below the maximum.
  ASSERT_NO_FATAL_FAILURE(Restart());
  game->activeChar->maxSpellPoints = 10;
  // 7 + 5 would be 12; the maximum of 10 cuts it, and the message reports the 3 gained.
  game->activeChar->spellPoints = 7;
  ASSERT_NO_FATAL_FAILURE(Run("10 GiveSP 5\n"));
  EXPECT_EQ(game->activeChar->spellPoints, 10);
  EXPECT_EQ(script_test::Lines(printed), Lines{"Gained 3 SP (10/10)"});
}

// Each condition is run twice, on an untouched character and after its field is set, so a
// condition that always or never held would fail one of the two. The WOUNDED row thus needs the
// demo character to start at full hit points.
TEST_F(HealCommandsTest, ConditionsJumpWhenTheyHold) {
  struct Case {
    const char* condition;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*set)(CGCreature* body);
  };
  const Case cases[] = {
      {"WOUNDED", [](CGCreature* b) { b->hp = static_cast<int16_t>(b->def->hpMax - 1); }},
      {"POISONED", [](CGCreature* b) { b->poisoned = 4; }},
      {"ASLEEP", [](CGCreature* b) { b->asleep = 2; }},
      {"NOMOVE", [](CGCreature* b) { b->legsParalysed = 2; }},
      {"NOATTACK", [](CGCreature* b) { b->armsParalysed = 2; }},
      {"DEAD", [](CGCreature* b) { b->hp = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition);
    const std::string script = std::string("10 CheckCondition ") + c.condition + " N30\n20 M no\n25 BREAK\n30 M yes\n";
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(Run(script));
    EXPECT_EQ(script_test::Lines(printed), Lines{"no"});
    ASSERT_NO_FATAL_FAILURE(Restart());
    // The change follows the second Restart, which would otherwise replace the body it was made
    // on.
    c.set(Body());
    ASSERT_NO_FATAL_FAILURE(Run(script));
    EXPECT_EQ(script_test::Lines(printed), Lines{"yes"});
  }
}

TEST_F(HealCommandsTest, Refusals) {
  // Option words must match in full: -EXTRAS is refused although Heal knows -EXTRA. The -TARGET
  // rows fail because no script creature is set.
  const ScriptRefusal cases[] = {
      {"10 Heal\n", "SCRIPT ERROR (Heal): Argument underrun"},
      {"10 Heal 5 -BIG\n", "SCRIPT ERROR (Heal): Invalid option: -BIG"},
      {"10 Heal 5 -TARGET\n", "SCRIPT ERROR (Heal): Target creature undefined"},
      {"10 HealVehicle PC\n", "SCRIPT ERROR (HealVehicle): Argument underrun"},
      {"10 HealVehicle BOAT 5\n", "SCRIPT ERROR (HealVehicle): Invalid vehicle: BOAT"},
      {"10 HealVehicle PC 5 -ITAG\n", "SCRIPT ERROR (HealVehicle -ITAG): Argument underrun"},
      {"10 HealVehicle PC 5 -MAXP\n", "SCRIPT ERROR (HealVehicle -MAXP): Argument underrun"},
      {"10 Cure -TARGET\n", "SCRIPT ERROR (Cure): Target creature undefined"},
      {"10 Cure -POISON\n", "SCRIPT ERROR (Cure): Invalid option: -POISON"},
      {"10 GiveSP 5 -EXTRAS\n", "SCRIPT ERROR (GiveSP): Invalid option: -EXTRAS"},
      {"10 CheckCondition HUNGRY 20\n", "SCRIPT ERROR (CheckCondition): Invalid type \"HUNGRY\""},
      {"10 CheckCondition DEAD\n", "SCRIPT ERROR (CheckCondition): Argument underrun"},
  };
  ExpectRefusals(cases);
}

// Unlike Heal 0, which runs through with "No effect", an amount of 0 for a vehicle is a script
// error. A vehicle is parked first, so that the amount is what gets refused.
TEST_F(HealCommandsTest, VehicleAmountBelowOneIsRefused) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  auto* vehicle = new CGVehicle();
  game->parkedVehicle = vehicle;
  vehicle->SetDef(1, DefinitionByID<CGVehicleDef>(game->vehicleDefs, 1));
  ASSERT_NO_FATAL_FAILURE(Run("10 HealVehicle PC 0\n"));
  EXPECT_EQ(result, 0);
  // at() throws if nothing was printed, which fails the test instead of reading past the end.
  EXPECT_EQ(script_test::Lines(printed).at(0), "SCRIPT ERROR (HealVehicle): Invalid amount: 0");
}

}  // namespace
