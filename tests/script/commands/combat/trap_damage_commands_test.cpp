// Traps, damage and ability checks on the demo game: the saving throw and
// the trap finder's roll before the damage dice, under a fixed seed; what
// each amount word takes; the jumps of the checks and their refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "gamedata/tables/classes.h"
#include "script/commands/combat/combat_check_commands.h"
#include "script/commands/demo_script_fixture.h"
#include "world/objects/object_list_support.h"
#include "world/party/party_list.h"

namespace {

using Lines = std::vector<std::string>;

// The jump target "yes", the fall-through "no".
const char* const kYesNo = "20 M no\n25 BREAK\n30 M yes\n";

// Each accessor looks its object up again on every call, so a test must call it after Restart
// rather than keep a pointer from the game before. Wolf() goes by position 1 in the creature list,
// not by definition.
class TrapDamageTest : public DemoScriptTest {
 protected:
  CGPC* PC() { return game->activeChar; }
  CGCreature* Body() { return game->activeChar->body; }
  CGCreature* Wolf() { return ObjectAt<CGCreature>(game->creatures, 1); }
};

// Replay and the scripted run both start from this seed. Another value serves as well, so long as
// the finder's draw is neither 1 nor 100, which the trap test asserts.
constexpr uint32_t kSeed = 1234;

// The draws a trap makes, in order, replayed from the seed.
struct TrapDraws {
  int save = 0, find = 0, damage = 0;
};
// Reseeds, then draws in the order the command is expected to: save, finder, dice. Each draw
// advances the generator, so a roll made here but not by the command, or the reverse, would shift
// the damage that follows. The generator is left advanced, and the caller must seed again before
// its run.
TrapDraws Replay(bool saveRoll, bool findRoll) {
  SeedRandomWith(kSeed);
  TrapDraws draws;
  draws.find = 50;  // no draw: a value that is no critical roll
  if (saveRoll) draws.save = RandomInt(1, 100);
  if (findRoll) draws.find = RandomInt(1, 100);
  // The two dice may be drawn in either order, as C++ does not fix it for operands of +, but the
  // sum is the same.
  draws.damage = RandomInt(1, 6) + RandomInt(1, 6);
  return draws;
}

std::string Took(int points) { return "You take " + std::to_string(points) + " point(s) of damage!"; }

// Predicts the draws with Replay, places the save and the difficulty exactly at or one beside
// them, then runs the command from the same seed. Matching damage shows that the command drew in
// the same order.
TEST_F(TrapDamageTest, TrapRollsTheSaveAndTheFinderBeforeTheDamage) {
  enum class Expect { Damaged, Evaded };
  struct Case {
    bool save;       // F 60, the body's F save set so that roll + save = 60 + saveShort
    int saveShort;
    bool find;       // -FDTRAP, the difficulty set to the finder's value + findShort
    uint8_t traps;   // the class's TRAPS value
    // The sign works opposite to saveShort: 1 raises the difficulty above the finder's value and
    // fails, while -1 in saveShort lowers the save and fails.
    int findShort;
    Expect expect;
  };
  const Case cases[] = {
      {false, 0, false, 0, 0, Expect::Damaged},
      {true, 0, false, 0, 0, Expect::Evaded},    // exactly the target evades
      {true, -1, false, 0, 0, Expect::Damaged},  // one short does not
      {false, 0, true, 0, 0, Expect::Damaged},   // TRAPS 0 cannot find it
      {false, 0, true, 2, 0, Expect::Evaded},
      {false, 0, true, 2, 1, Expect::Damaged},
      {true, -1, true, 2, 0, Expect::Evaded},    // the save failed, the finder found it
  };
  for (const Case& c : cases) {
    // A class with TRAPS 0 is expected to make no finder roll at all, so none is replayed.
    // Counting one would move the damage dice on by a draw.
    const TrapDraws draws = Replay(c.save, c.find && c.traps != 0);
    // Where no finder roll is made, the stand-by value 50 passes both bounds.
    ASSERT_GT(draws.find, 1);  // the seed gives no critical roll
    ASSERT_LT(draws.find, 100);
    ASSERT_NO_FATAL_FAILURE(Restart());
    // Two six-sided dice do at most 12, so the body outlives every case and the points lost can be
    // read from what remains.
    Body()->hp = 30;
    // Index 1 is the save that F tests. With a draw of 40, for example, 60 + 0 - 40 gives 20 and
    // the total just reaches 60; a saveShort of -1 gives 19 and a total of 59.
    Body()->def->saves[1] = static_cast<uint16_t>(60 + c.saveShort - draws.save);
    PC()->classDef->traps = c.traps;
    // The rating is read after the class's TRAPS value is set, so it comes from the same class
    // data the run will see. For TRAPS 0 the sum is built on the undrawn 50.
    const int difficulty = draws.find + GetPMRating(PC()) + c.findShort;
    // Without a save, the words 0 0 still fill the places of save type and target, so that -FDTRAP
    // is read as an option.
    std::string script = std::string("10 Trap 2d6+0 ") + (c.save ? "F 60" : "0 0");
    if (c.find) script += " -FDTRAP " + std::to_string(difficulty);
    SCOPED_TRACE(script);
    // Seeding comes last before the run, so draws made by Restart or the setup cannot shift the
    // sequence.
    SeedRandomWith(kSeed);
    ASSERT_NO_FATAL_FAILURE(Run(script + "\n"));
    EXPECT_EQ(result, 1);
    if (c.expect == Expect::Evaded) {
      EXPECT_EQ(Body()->hp, 30);
      // Only the last line is compared here, while the damaged branch compares the whole output.
      EXPECT_EQ(script_test::Lines(printed).back(), "Evaded!");
    } else {
      EXPECT_EQ(Body()->hp, 30 - draws.damage);
      EXPECT_EQ(script_test::Lines(printed), Lines{Took(draws.damage)});
    }
  }
}

// The line "after" is printed only if the script goes on past the trap, which tells a death that
// ends the script from one that -DEATHCONT lets it survive.
TEST_F(TrapDamageTest, DeathAndLoneCounts) {
  struct Case {
    const char* script;
    int hp;
    Lines printed;
  };
  // Every row starts from 30 hit points. A trap of 40 leaves 0, not -10, yet the message names the
  // full 40.
  const Case cases[] = {
      {"10 Trap DEATH\n20 M after\n", 0, {"You are killed!"}},
      {"10 Trap DEATH 0 0 -DEATHCONT\n20 M after\n", 0, {"You are killed!", "after"}},
      // A lone count is that many points, not dice of no sides.
      {"10 Trap 5\n20 M after\n", 25, {Took(5), "after"}},
      {"10 Trap 40\n20 M after\n", 0, {Took(40)}},
      {"10 Trap 40 0 0 -DEATHCONT\n20 M after\n", 0, {Took(40), "after"}},
      // Below 1 nothing happens, as with Damage: a negative count never heals.
      {"10 Trap 0\n20 M after\n", 30, {"after"}},
      {"10 Trap -5\n20 M after\n", 30, {"after"}},
      {"10 Trap -2147483648\n20 M after\n", 30, {"after"}},
      {"10 Trap -3d6+0\n20 M after\n", 30, {"after"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_NO_FATAL_FAILURE(Restart());
    Body()->hp = 30;
    ASSERT_NO_FATAL_FAILURE(Run(c.script));
    // The result is 1 even when the death stops the script early: dying is not a script error.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Body()->hp, c.hp);
    EXPECT_EQ(script_test::Lines(printed), c.printed);
  }
}

// Checks amounts, options and death for Damage from 25 of 25 hit points. Half of 25 is 12.5, cut
// to 12, which leaves 13; "3d" without sides counts as 3 points.
TEST_F(TrapDamageTest, DamageAmounts) {
  struct Case {
    const char* script;
    int hp;
    Lines printed;
  };
  const Case cases[] = {
      {"10 Damage 50%\n", 13, {Took(12)}},
      {"10 Damage 3d\n", 22, {Took(3)}},
      {"10 Damage 0\n", 25, {}},
      {"10 Damage 5 -NOMESSAGE\n", 20, {}},
      {"10 Damage 5 -ZMVEHICLE\n", 20, {Took(5)}},
      {"10 Damage 5 -NOFX -SOUND\n", 20, {Took(5)}},
      {"10 Damage 30\n20 M after\n", 0, {Took(30)}},
      {"10 Damage 30 -DEATHCONT\n20 M after\n", 0, {Took(30), "after"}},
      {"10 Damage DEATH\n20 M after\n", 0, {"You are killed!"}},
      {"10 Damage DEATH -NOMESSAGE -DEATHCONT\n20 M after\n", 0, {"after"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_NO_FATAL_FAILURE(Restart());
    // Current and maximum points are both set, so the percentage row has a known base. As they are
    // equal, the rows do not tell which of the two is taken.
    Body()->def->hpMax = 25;
    Body()->hp = 25;
    ASSERT_NO_FATAL_FAILURE(Run(c.script));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Body()->hp, c.hp);
    EXPECT_EQ(script_test::Lines(printed), c.printed);
  }
}

// The wolf starts at 8, so 3 leaves 5 and 50% takes 4. The DEATH row reads the wolf again after
// the run, so it relies on the killed creature still being at position 1 of the list.
TEST_F(TrapDamageTest, CreatureDamage) {
  struct Case {
    const char* script;
    int hp;
    Lines printed;
  };
  const Case cases[] = {
      {"10 CreatureDamage 1 3\n", 5, {"Wolf takes 3 point(s) of damage!"}},
      {"10 CreatureDamage 1 50% -NOFX\n", 4, {"Wolf takes 4 point(s) of damage!"}},
      {"10 CreatureDamage 1 2 -NOMESSAGE\n", 6, {}},
      {"10 CreatureDamage 1 0\n", 8, {}},
      {"10 CreatureDamage 1 DEATH -NOANR\n", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_NO_FATAL_FAILURE(Restart());
    // The expected points in the table are counted from the demo wolf's 8; a change to the demo
    // data stops the test here instead of giving misleading differences.
    ASSERT_EQ(Wolf()->hp, 8);
    ASSERT_NO_FATAL_FAILURE(Run(c.script));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Wolf()->hp, c.hp);
    EXPECT_EQ(script_test::Lines(printed), c.printed);
  }
}

// A check that passes jumps to 30 and prints "yes"; one that fails falls to 20, prints "no", and
// BREAK keeps it from reaching 30. No seed is set: the targets 0 and 1000 are far enough apart to
// decide the outcome.
TEST_F(TrapDamageTest, ChecksJump) {
  struct Case {
    const char* script;  // kYesNo is appended
    uint8_t verbosity;
    Lines printed;       // "Abil:" lines are compared by their start
  };
  // The rows at verbosity 4 show who prints the roll: STR does unless -S is given, PER does not
  // unless -V is given.
  const Case cases[] = {
      {"10 AbilCheck STR 0 30", 2, {"yes"}},
      {"10 AbilCheck STR 1000 30", 2, {"no"}},
      {"10 AbilCheck STR 0 30 -S", 4, {"yes"}},
      {"10 AbilCheck STR 0 30", 4, {"Abil: STR", "yes"}},
      {"10 AbilCheck PER 0 30", 4, {"yes"}},
      {"10 AbilCheck PER 0 30 -V", 4, {"Abil: PER", "yes"}},
      {"10 AbilCheck F 0 30", 2, {"yes"}},
      {"10 AbilCheck PILOT 0 30", 2, {"yes"}},
      // Only who has the skill may try.
      {"10 AbilCheck STR 0 30 -SKONLY", 2, {"no"}},
      {"10 CheckCombat 1 30", 2, {"yes"}},
      {"10 CheckCombat 4 30", 2, {"no"}},
      {"10 CheckCombat 90 30", 2, {"no"}},
      {"10 CreatureAbilCheck 1 POWER 0 30", 2, {"yes"}},
      {"10 CreatureAbilCheck 1 R 1000 30", 2, {"no"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_NO_FATAL_FAILURE(Restart());
    game->verbosity = c.verbosity;
    ASSERT_NO_FATAL_FAILURE(Run(std::string(c.script) + "\n" + kYesNo));
    EXPECT_EQ(result, 1);
    Lines lines = script_test::Lines(printed);
    // The roll differs from run to run, so a line beginning with "Abil: " is cut before its "
    // Roll" part. Without that part find gives npos and the line stays whole.
    for (std::string& line : lines)
      if (line.rfind("Abil: ", 0) == 0) line = line.substr(0, line.find("  Roll"));
    EXPECT_EQ(lines, c.printed);
  }
}

TEST_F(TrapDamageTest, Refusals) {
  // The rows with tag 77 use checks that get as far as the jump, a target of 0 or creature 1, so
  // the missing line is what fails. -DEATHCONT, accepted by Trap and Damage, is refused by
  // CreatureDamage.
  const ScriptRefusal cases[] = {
      {"10 Trap\n", "SCRIPT ERROR (Trap): Argument underrun"},
      {"10 Trap 2d6+0 F\n", "SCRIPT ERROR (Trap): Argument underrun"},
      {"10 Trap lots\n", "SCRIPT ERROR (Trap): Invalid amount argument \"lots\""},
      {"10 Trap 2d6+0 X 50\n", "SCRIPT ERROR (Trap): Invalid save type \"X\""},
      {"10 Trap 2d6+0 0 0 -FDTRAP\n", "SCRIPT ERROR (Trap -FDTRAP): Argument underrun"},
      {"10 Trap 2d6+0 0 0 -SAFE\n", "SCRIPT ERROR (Trap): Invalid option: -SAFE"},
      {"10 Damage\n", "SCRIPT ERROR (Damage): Argument underrun"},
      {"10 Damage 5 -QUIET\n", "SCRIPT ERROR (Damage): Invalid option: -QUIET"},
      {"10 CreatureDamage 1\n", "SCRIPT ERROR (CreatureDamage): Argument underrun"},
      {"10 CreatureDamage 90 3\n", "SCRIPT ERROR (CreatureDamage): Could not get creature 90"},
      {"10 CreatureDamage 0 3\n", "SCRIPT ERROR (CreatureDamage): Could not get creature 0"},
      {"10 CreatureDamage 1 3 -DEATHCONT\n", "SCRIPT ERROR (CreatureDamage): Invalid option: -DEATHCONT"},
      {"10 CheckCombat 1\n", "SCRIPT ERROR (CheckCombat): Argument underrun"},
      {"10 CheckCombat 0 20\n", "SCRIPT ERROR (CheckCombat): Current creature undefined"},
      {"10 CheckCombat 1 77\n", "SCRIPT ERROR (CheckCombat): Invalid tag 77"},
      {"10 AbilCheck STR 50\n", "SCRIPT ERROR (AbilCheck): Argument underrun"},
      {"10 AbilCheck LUCK 50 20\n", "SCRIPT ERROR (AbilCheck): Invalid type \"LUCK\""},
      {"10 AbilCheck STR 50 20 -SKILL\n", "SCRIPT ERROR (AbilCheck -SKILL): Argument underrun"},
      {"10 AbilCheck STR 50 20 -Q\n", "SCRIPT ERROR (AbilCheck): Invalid option: -Q"},
      {"10 AbilCheck STR 0 77\n", "SCRIPT ERROR (AbilCheck): Invalid tag 77"},
      {"10 CreatureAbilCheck 1 F 0\n", "SCRIPT ERROR (CreatureAbilCheck): Argument underrun"},
      {"10 CreatureAbilCheck 90 F 0 20\n", "SCRIPT ERROR (CreatureAbilCheck): Could not get creature 90"},
      {"10 CreatureAbilCheck 1 STR 0 20\n", "SCRIPT ERROR (CreatureAbilCheck): Invalid type \"STR\""},
  };
  ExpectRefusals(cases);
}

}  // namespace
