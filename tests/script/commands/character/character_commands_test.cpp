// The script commands on the active character, on the demo game: the
// point-counter modifiers, spells, resistance points and pools, experience
// and attributes, the general test and the vehicle test, each in a table,
// and the statements they refuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/containers/vpi_list.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/character/pc_resistances.h"
#include "gamedata/character/point_counters.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/word_lists.h"
#include "gamedata/tables/classes.h"
#include "script/commands/demo_script_fixture.h"
#include "world/game/game.h"
#include "world/party/party_list.h"

namespace {

using Lines = std::vector<std::string>;

// The jump target "yes", the fall-through "no".
const char* const kYesNo = "20 M no\n25 BREAK\n30 M yes\n";

// Runs script commands against the active character of the demo game and checks three things:
// whether the statement jumped, what it printed and what it left in the game. Most tables go
// through RunCase, which starts a new game, applies the row's setup, and runs the row's script
// with kYesNo added, so that "yes" means a jump to 30 and "no" means none. Mods, Known and Entries
// turn the character's lists into plain vectors that can be compared with a row. The setups change
// the game directly and so must come after Restart. Refused statements have tables of their own,
// which compare the error message.
class CharacterCommandsTest : public DemoScriptTest {
 protected:
  // Looked up on each call, so that it gives the character of the game now running and not one
  // from before a Restart.
  CGPC* Pc() { return game->activeChar; }
  // Restart, the setup, the statements with kYesNo; what they printed.
  Lines RunCase(void (*setup)(CGame*), const char* script) {
    Restart();
    // ASSERT macros cannot be used in a function that returns a value, so a failed restart is
    // looked for by hand. The empty result is not compared, because the callers check
    // HasFatalFailure first.
    if (HasFatalFailure()) return {};
    if (setup) setup(game);
    // The row's script comes first, so a statement that does not jump runs on into 20, prints "no"
    // and stops at the BREAK before 30.
    Run(std::string(script) + kYesNo);
    EXPECT_EQ(result, 1) << script;
    return script_test::Lines(printed);
  }
};

// ---------------------------------------------------------------- point counters

struct Mod {
  // A copy of one list node's values, in the order the tables write them. The rows show target 1
  // when no -TYPE is given, 2 for AC and 6 for WILL.
  uint8_t target;
  uint16_t group;
  int16_t points;
  uint8_t useMax;
  bool operator==(const Mod&) const = default;
};

std::vector<Mod> Mods(const CGPC* pc) {
  std::vector<Mod> mods;
  // A character without a list and one with an empty list both give an empty vector, so a row with
  // {} accepts either.
  for (const CPointCounterMod* node = pc->pointMods ? pc->pointMods->GetHead() : nullptr; node; node = node->next)
    mods.push_back({node->target, node->group, node->points, node->useMax});
  return mods;
}

void PutMods(CGame* g, std::initializer_list<Mod> mods) {
  // The character may have no list yet, so one is made sure of before the first Set.
  ASSERT_EQ(CheckCreatePointCMList(&g->activeChar->pointMods), 1);
  // Each modifier must be a new entry. One that replaced another, or was turned down, would leave
  // a start other than the row describes, so it stops the setup.
  for (const Mod& mod : mods) ASSERT_EQ(g->activeChar->pointMods->Set(mod.target, mod.group, mod.points, mod.useMax), PointModSet::kAdded);
}

// A level 6 caster: CASTERDURMOD 1 3 (2 at level 6) and CPCMMAX 2 1 (8).
void Level6Caster(CGame* g) {
  g->activeChar->level = 6;
  g->activeChar->classDef->casterDurationMod[0] = 1;
  g->activeChar->classDef->casterDurationMod[1] = 3;
  g->activeChar->classDef->moraleMax[0] = 2;
  g->activeChar->classDef->moraleMax[1] = 1;
}

// One row: the script, an optional setup, the single line expected, and the character's modifiers
// afterwards in list order.
struct ModCase {
  const char* script;
  void (*setup)(CGame*);
  const char* printed;
  std::vector<Mod> mods;
};

TEST_F(CharacterCommandsTest, PointCounterModifiers) {
  // -TAGNE jumps when nothing was added. A bare GivePointCM adds nothing, yet -TYPE 4 alone adds 1
  // point in group 0. Under -CAMAX other groups count by size, so -5 uses up 5 of the cap, and a
  // cap of 5 is then full. -CAMAX PC cuts 9 points to the class's 8. For RemovePointCM the sign
  // picks the side: -PTS -4 takes away -3 but leaves -6 and 2, while -NOMAX 1 takes away 6 and 2
  // whatever their size.
  const ModCase cases[] = {
      {"10 GivePointCM -GR 2 -PTS 3 -TYPE AC -TAGNE 30\n", nullptr, "no", {{2, 2, 3, 1}}},
      // The group's first modifier is kept: the jump.
      {"5 GivePointCM -GR 2 -PTS 3 -TYPE AC\n10 GivePointCM -GR 2 -PTS 3 -TYPE AC -TAGNE 30\n", nullptr, "yes",
       {{2, 2, 3, 1}}},
      // A stronger one replaces it.
      {"5 GivePointCM -GR 2 -PTS 3\n10 GivePointCM -GR 2 -PTS 5 -TYPE WILL -TAGNE 30\n", nullptr, "no",
       {{6, 2, 5, 1}}},
      {"10 GivePointCM\n", nullptr, "no", {}},
      {"10 GivePointCM -PTS 0 -TAGNE 30\n", nullptr, "yes", {}},
      {"10 GivePointCM -TYPE 4\n", nullptr, "no", {{4, 0, 1, 1}}},
      // CAMOD x use maximum + points: 2 x 2 + 1.
      {"10 GivePointCM -CAMOD -UM 2 -PTS 1\n", Level6Caster, "no", {{1, 0, 5, 2}}},
      // The cap less the 5 points of the other groups leaves 5 of the 8.
      {"10 GivePointCM -CAMAX 10 -PTS 8 -GR 1\n", [](CGame* g) { PutMods(g, {{1, 7, -5, 1}}); }, "no",
       {{1, 7, -5, 1}, {1, 1, 5, 1}}},
      {"10 GivePointCM -CAMAX 5 -PTS 8 -GR 1 -TAGNE 30\n", [](CGame* g) { PutMods(g, {{1, 7, 5, 1}}); }, "yes",
       {{1, 7, 5, 1}}},
      {"10 GivePointCM -CAMAX PC -PTS 9\n", Level6Caster, "no", {{1, 0, 8, 1}}},
      {"10 RemovePointCM -PTS -4\n", [](CGame* g) { PutMods(g, {{1, 1, -6, 1}, {1, 2, -3, 1}, {1, 3, 2, 1}}); },
       "no", {{1, 1, -6, 1}, {1, 3, 2, 1}}},
      {"10 RemovePointCM -NOMAX 1\n", [](CGame* g) { PutMods(g, {{1, 1, 6, 1}, {1, 2, -3, 1}, {1, 3, 2, 1}}); },
       "no", {{1, 2, -3, 1}}},
      {"10 RemovePointCM -PTS 5 -TAGNE 30\n", [](CGame* g) { PutMods(g, {{1, 2, -3, 1}}); }, "yes", {{1, 2, -3, 1}}},
      // The last of -PTS and -NOMAX decides.
      {"10 RemovePointCM -NOMAX 1 -PTS -3 -TAGNE 30\n", [](CGame* g) { PutMods(g, {{1, 1, 6, 1}, {1, 2, -3, 1}}); },
       "no", {{1, 1, 6, 1}}},
      {"10 RemovePointCM -TAGNE 30\n", [](CGame* g) { PutMods(g, {{1, 2, -3, 1}}); }, "yes", {{1, 2, -3, 1}}},
  };
  for (const ModCase& c : cases) {
    SCOPED_TRACE(c.script);
    const Lines lines = RunCase(c.setup, c.script);
    // A failed ASSERT in Restart or PutMods leaves only that function. The failure is looked for
    // here, so that a half-made start is not compared.
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(lines, Lines{c.printed});
    EXPECT_EQ(Mods(Pc()), c.mods);
  }
}

// ---------------------------------------------------------------- spells

// A mage of 10 maximum SP who knows no spell yet; the class offers 1-4.
void Mage(CGame* g) {
  CGPC* pc = g->activeChar;
  pc->classID = 2;
  // The ID and the definition are two fields that must name the same class, so they are set
  // together.
  pc->classDef = static_cast<CGClassDef*>(g->classes->GetByID(2));
  // Spell 3 costs 5 in these tests: more than the 4 points at hand, but within the maximum of 10.
  // That is what lets "> SP" and "<= SPM" both hold for the mage.
  pc->maxSpellPoints = 10;
  pc->spellPoints = 4;
}
void MageKnowing4(CGame* g) {
  Mage(g);
  // The new list takes the place of the old one, which is deleted first so that it does not leak.
  // Deleting a null pointer does nothing.
  delete g->activeChar->knownSpells;
  g->activeChar->knownSpells = new CWList();
  g->activeChar->knownSpells->Add(4);
}
void PoorMage(CGame* g) {
  Mage(g);
  // A maximum of 2 is below the cost of 5 of spell 3, so its check fails with result 4 although
  // the class offers the spell.
  g->activeChar->maxSpellPoints = 2;
}

struct SpellCase {
  const char* script;
  void (*setup)(CGame*);
  const char* printed;
  // Only -RESULTFLAG writes it. The rows expect 0 to 4 from the option, so a 9 left over shows
  // that it was not reached.
  uint8_t sflag;  // set to 9 before the script
  std::vector<uint16_t> known;
};

std::vector<uint16_t> Known(const CGPC* pc) {
  // No list at all reads as no spells known.
  if (!pc->knownSpells) return {};
  return std::vector<uint16_t>(pc->knownSpells->GetItems(), pc->knownSpells->GetItems() + pc->knownSpells->GetCount());
}

TEST_F(CharacterCommandsTest, Spells) {
  // In the GiveCSpells rows the result is 1 for success, 2 for the starting character, who is no
  // mage, 3 for a spell already known and 4 for one too costly. -TAG 30 jumps on success and -TAG
  // !30 on failure. In "-RESULTFLAG 1 4 3", spell 1 is given, 4 is already known and ends the
  // statement, and 3 is never tried, hence {4, 1}. GiveCSpellsEx with -VERIFY only checks and
  // gives nothing.
  const SpellCase cases[] = {
      {"10 GiveCSpells -ID 4 -RESULTFLAG -TAG 30 -VERIFY -GIVE\n", Mage, "yes", 1, {4}},
      {"10 GiveCSpells -ID 4 -RESULTFLAG -TAG 30 -VERIFY -GIVE\n", MageKnowing4, "no", 3, {4}},
      {"10 GiveCSpells -ID 4 -RESULTFLAG -TAG !30 -VERIFY -GIVE\n", MageKnowing4, "yes", 3, {4}},
      // The options after a failed check are not read: no jump.
      {"10 GiveCSpells -ID 4 -VERIFY -TAG !30\n", MageKnowing4, "no", 9, {4}},
      {"10 GiveCSpells -ID 4 -VERIFY -RESULTFLAG -TAG 30\n", nullptr, "no", 9, {}},
      {"10 GiveCSpells -ID 4 -RESULTFLAG -VERIFY\n", nullptr, "no", 2, {}},
      {"10 GiveCSpells -ID 3 -RESULTFLAG -VERIFY\n", PoorMage, "no", 4, {}},
      // -GIVE does not check by itself.
      {"10 GiveCSpells -ID 7 -GIVE -RESULTFLAG -TAG 30\n", nullptr, "yes", 1, {7}},
      {"10 GiveCSpellsEx 1 4 -RESULTFLAG -TAG 30\n", Mage, "yes", 1, {1, 4}},
      // A failed check ends the statement: the options after it are not read.
      {"10 GiveCSpellsEx -RESULTFLAG 1 4 3 -TAG 30\n", MageKnowing4, "no", 3, {4, 1}},
      {"10 GiveCSpellsEx 1 4 -RESULTFLAG\n", MageKnowing4, "no", 9, {4, 1}},
      {"10 GiveCSpellsEx -VERIFY 1 2 -RESULTFLAG -TAG 30\n", Mage, "yes", 0, {}},
      {"10 GiveCSpellsEx -GIVE 7 8 -TAG 30\n", nullptr, "yes", 9, {7, 8}},
      {"10 CheckSPCost 3 == 5 30\n", nullptr, "yes", 9, {}},
      {"10 CheckSPCost 3 == 10 30 -MULT 2\n", nullptr, "yes", 9, {}},
      {"10 CheckSPCost 3 > SP 30\n", Mage, "yes", 9, {}},
      {"10 CheckSPCost 3 <= SPM 30\n", Mage, "yes", 9, {}},
      {"10 CheckSPCost 3 <= SPM 30\n", PoorMage, "no", 9, {}},
      {"10 CheckSPCost 99 == 0 30\n", nullptr, "no", 9, {}},
  };
  for (const SpellCase& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_NO_FATAL_FAILURE(Restart());
    if (c.setup) c.setup(game);
    // Set after the new game and the setup, just before the run. RunCase has no step for this, so
    // the loop does the work itself.
    game->sflag = 9;
    ASSERT_NO_FATAL_FAILURE(Run(std::string(c.script) + kYesNo));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(script_test::Lines(printed), Lines{c.printed});
    EXPECT_EQ(game->sflag, c.sflag);
    EXPECT_EQ(Known(Pc()), c.known);
  }
}

// The spells are given once the statement is read whole: one that a later
// option refuses gives none.
TEST_F(CharacterCommandsTest, ARefusedSpellStatementGivesNothing) {
  // In the first row 7 and 8 are good IDs, but the 0 after them refuses the statement and neither
  // is learned. In the last row -RESULTFLAG stands before the faulty -TAG, and the flag still
  // keeps its 9.
  const SpellCase cases[] = {
      {"10 GiveCSpellsEx -GIVE 7 8 0\n", nullptr, "SCRIPT ERROR (GiveCSpellsEx): ID undefined", 9, {}},
      {"10 GiveCSpellsEx 1 4 -TAG\n", Mage, "SCRIPT ERROR (GiveCSpellsEx -TAG): Argument underrun", 9, {}},
      {"10 GiveCSpells -ID 7 -GIVE -RESULTFLAG -TAG\n", nullptr, "SCRIPT ERROR (GiveCSpells -TAG): Argument underrun",
       9, {}},
  };
  for (const SpellCase& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_NO_FATAL_FAILURE(Restart());
    if (c.setup) c.setup(game);
    game->sflag = 9;
    ASSERT_NO_FATAL_FAILURE(Run(std::string(c.script) + kYesNo));
    EXPECT_EQ(result, 0);
    // Only the first line is compared, the command's own message. at(0) throws when nothing was
    // printed, where an index would be undefined.
    EXPECT_EQ(script_test::Lines(printed).at(0), c.printed) << printed;
    EXPECT_EQ(game->sflag, c.sflag);
    EXPECT_EQ(Known(Pc()), c.known);
  }
}

// ---------------------------------------------------------------- resistances

// The entries head first: "D rid chance points trid [P]" for a POINTDEF (P:
// drawing from a pool), "P points trid users" for a pool.
std::vector<std::string> Entries(const CGPC* pc) {
  std::vector<std::string> entries;
  // A character without a resistance list gives no entries. New entries go in at the head, so the
  // rows list the latest one first.
  for (const CGResEntry* e = pc->resistances ? pc->resistances->GetHead() : nullptr; e; e = e->next) {
    // Entries of other kinds are passed over, so they cannot upset a row.
    if (e->kind == kResPointDef)
      entries.push_back("D " + std::to_string(e->resistanceID) + " " + std::to_string(e->chance) + " " +
                        std::to_string(e->points) + " " + std::to_string(e->trid) + (e->pool ? " P" : ""));
    else if (e->kind == kResPointPool)
      entries.push_back("P " + std::to_string(e->points) + " " + std::to_string(e->trid) + " " +
                        std::to_string(e->itemID));
  }
  return entries;
}

struct ResCase {
  const char* script;
  void (*setup)(CGame*);
  Lines printed;
  std::vector<std::string> entries;
};

TEST_F(CharacterCommandsTest, ResistancePointsAndPools) {
  // -DEF takes the resistance, the chance and the points; of two entries for one resistance the
  // higher chance stays, so 80 keeps out 50 and 50 replaces 40. With a caster modifier of 2, -DEF
  // 5 50 1 gets 1 + 2 = 3 points and -POOL 4 becomes 6. A pool of 4 with one user fills the cap of
  // 20, as 5 x 4 = 20, and leaves nothing for the second statement. -REMOVEDEFS takes the pools
  // away as well.
  const ResCase cases[] = {
      {"10 GivePCRes -DEF 5 50 3\n", nullptr, {"no"}, {"D 5 50 3 0"}},
      // Nothing entered yet: the jump at once, and the entry still made.
      {"10 GivePCRes -TAGNE N30 -DEF 5 50 3\n", nullptr, {"yes"}, {"D 5 50 3 0"}},
      {"10 GivePCRes -DEF 5 50 3 -TAGNE 30\n", nullptr, {"no"}, {"D 5 50 3 0"}},
      // A stronger entry of the resistance refuses the new one.
      {"5 GivePCRes -DEF 5 80 2\n10 GivePCRes -DEF 5 50 3 -TAGNE 30\n", nullptr, {"yes"}, {"D 5 80 2 0"}},
      {"5 GivePCRes -DEF 5 40 2\n10 GivePCRes -DEF 5 50 3 -TAGNE 30\n", nullptr, {"no"}, {"D 5 50 3 0"}},
      {"10 GivePCRes -TRID 7 -POOL 10 -DEF 5 50 1 -DEF 6 50 1\n", nullptr, {"no"},
       {"D 6 50 1 7 P", "D 5 50 1 7 P", "P 10 7 2"}},
      // CAMOD is added to a -DEF only while the statement has made no pool.
      {"10 GivePCRes -CAMOD -DEF 5 50 1 -POOL 4 -DEF 6 50 1\n", Level6Caster, {"no"},
       {"D 6 50 1 0 P", "P 6 0 1", "D 5 50 3 0"}},
      // The cap: (20 - 5 x 2 of the other pool) / 5 = 2 points of pool.
      {"5 GivePCRes -TRID 1 -POOL 2 -DEF 4 50 1\n10 GivePCRes -TRID 2 -CAMAX 20 -POOL 9 -DEF 5 50 1\n", nullptr,
       {"no"}, {"D 5 50 1 2 P", "P 2 2 1", "D 4 50 1 1 P", "P 2 1 1"}},
      // No room under the cap: the entries of the statement stop.
      {"5 GivePCRes -TRID 1 -POOL 4 -DEF 4 50 1\n10 GivePCRes -TRID 2 -CAMAX 20 -POOL 9 -DEF 5 50 1 -TAGNE 30\n",
       nullptr, {"yes"}, {"D 4 50 1 1 P", "P 4 1 1"}},
      // Refused by a stronger entry of the same TRID: the new pool goes again.
      {"5 GivePCRes -TRID 3 -DEF 5 90 1\n10 GivePCRes -TRID 3 -POOL 6 -DEF 5 50 1 -DEF 6 50 1\n", nullptr,
       {"no"}, {"D 5 90 1 3"}},
      {"5 GivePCRes -DEF 5 50 3 -POOL 2 -DEF 6 50 1\n10 PCRes -REMOVEDEFS -TAGNE 30\n", nullptr, {"no"}, {}},
      {"10 PCRes -REMOVEDEFS -TAGNE 30\n", nullptr, {"yes"}, {}},
      {"10 PCRes -TAGNE 30 -REMOVEDEFS\n", nullptr, {"yes"}, {}},
  };
  for (const ResCase& c : cases) {
    SCOPED_TRACE(c.script);
    const Lines lines = RunCase(c.setup, c.script);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(lines, c.printed);
    EXPECT_EQ(Entries(Pc()), c.entries);
  }
}

// ---------------------------------------------------------------- Give, Check

struct ValueCase {
  const char* script;
  void (*setup)(CGame*);
  Lines printed;
};

TEST_F(CharacterCommandsTest, GiveAndCheck) {
  // Each -SHOW prints the gain again, though the 50 points are added once. REP may go below zero:
  // -3 + 1 = -2. TILEDEFINED, SKILLVAL and DIST read further arguments after the tag. From 0 0 to
  // 3 4 the distance is 4 + 3 / 2 = 5, the half rounded down. The N before a tag does not turn the
  // test round: "<= 3 N30" at distance 5 still prints "no".
  const ValueCase cases[] = {
      {"10 Give XP 50 -SHOW -SHOW\n15 Check XP == 50 30\n", nullptr, {"You gain 50 XP", "You gain 50 XP", "yes"}},
      {"10 Give REP -3\n15 Give REP 1\n16 Check REP == -2 30\n", nullptr, {"yes"}},
      // STA is attribute 2.
      {"10 Give STA 1\n", nullptr, {"no"}},
      {"10 Check GENDER == 1 30\n", nullptr, {"yes"}},
      {"10 Check RACE == 1 30\n", nullptr, {"yes"}},
      {"10 Check CLASS != 1 30\n", nullptr, {"no"}},
      {"10 Check LEVEL >= 1 30\n", nullptr, {"yes"}},
      {"10 Check LEVEL > 1 30\n", nullptr, {"no"}},
      {"10 Check DIR == 0 30\n", nullptr, {"yes"}},
      {"10 Check ZMDIR == 255 30\n", nullptr, {"yes"}},
      {"10 Check FP == 0 30\n", nullptr, {"yes"}},
      {"10 Check NOWINDMAP == 0 30\n", nullptr, {"yes"}},
      {"10 Check SAVE == 1 30\n", nullptr, {"yes"}},
      {"10 Check ENCTAB == 1 30\n", nullptr, {"yes"}},
      {"10 Check FEATURE-PARTY == 1 30\n", nullptr, {"yes"}},
      {"10 Check CREDIT == 0 30\n", nullptr, {"yes"}},
      {"10 Check SP == 0 30\n", nullptr, {"yes"}},
      {"10 Check TILEDEFINED == 1 30 7\n", nullptr, {"yes"}},
      {"10 Check TILEDEFINED == 1 30 9999\n", nullptr, {"no"}},
      {"10 Check SKILLVAL == 0 30 5\n", nullptr, {"yes"}},
      // 4 columns and 2 rows away: 4 + 2 / 2 = 5.
      {"10 Check DIST <= 3 N30 PC PC TARGET TARGET\n",
       [](CGame* g) { g->scriptTargetX = 14, g->scriptTargetY = 18; }, {"no"}},
      {"10 Check DIST == 5 N30 PC PC TARGET TARGET\n",
       [](CGame* g) { g->scriptTargetX = 14, g->scriptTargetY = 18; }, {"yes"}},
      {"10 Check DIST == 5 N30 0 0 3 4\n", nullptr, {"yes"}},
      // A class without TRAPS finds no trap.
      {"10 Check FDTRAP == 0 30\n", nullptr, {"yes"}},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.script);
    const Lines lines = RunCase(c.setup, c.script);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(lines, c.printed);
  }
  // Give STA raised the stamina of the last-but-one new game only; here a
  // new game to see the value itself.
  ASSERT_NO_FATAL_FAILURE(Restart());
  // Read before the run, because the starting stamina comes from the demo game; only the gain of 2
  // is fixed. Experience is compared outright, as a new character starts with none.
  const int16_t stamina = Pc()->attributes[kAttrStamina];
  ASSERT_NO_FATAL_FAILURE(Run("10 Give STA 2\n20 Give XP 7\n"));
  EXPECT_EQ(Pc()->attributes[kAttrStamina], stamina + 2);
  EXPECT_EQ(Pc()->experience, 7);
}

TEST_F(CharacterCommandsTest, FindTrapRollsUnderAFixedSeed) {
  // A rogue (TRAPS 2): the roll plus the character's rating, no bonus.
  auto rogue = [](CGame* g) {
    g->activeChar->classID = 3;
    g->activeChar->classDef = static_cast<CGClassDef*>(g->classes->GetByID(3));
  };
  ASSERT_NO_FATAL_FAILURE(Restart());
  rogue(game);
  // Draws the number the script is going to draw. The check must make the same first draw from the
  // same seed, or the value worked out below will not match.
  SeedRandomWith(12345);
  const int roll = RandomInt(1, 100);
  // Keeps the two ends of the range out of the test, so that it rests on an ordinary roll.
  ASSERT_GT(roll, 1);
  ASSERT_LT(roll, 100);
  // With a roll of 40 and a rating of 5, for example, the script would compare with 45.
  const std::string value = std::to_string(roll + GetPMRating(Pc()));
  // The draw above moved the generator on, so it is seeded again right before the run. The second
  // run below needs the same.
  SeedRandomWith(12345);
  ASSERT_NO_FATAL_FAILURE(Run("10 Check FDTRAP == " + value + " 30\n" + kYesNo));
  EXPECT_EQ(script_test::Lines(printed), (Lines{"Find trap success!", "yes"}));
  printed.clear();
  SeedRandomWith(12345);
  // The same value with the opposite condition: the test fails, there is no jump, and the success
  // message is not printed either.
  ASSERT_NO_FATAL_FAILURE(Run("10 Check FDTRAP != " + value + " 30\n" + kYesNo));
  EXPECT_EQ(script_test::Lines(printed), (Lines{"no"}));
}

TEST_F(CharacterCommandsTest, CheckVehicle) {
  // The horse (vehicle 2, definition 2, no hit points) stands at (14, 18),
  // the boat (vehicle 1, 12 of 20 hit points) at (27, 6).
  auto onHorse = [](CGame* g) { g->partyColumn = 14, g->partyRow = 18; };
  auto onBoat = [](CGame* g) { g->partyColumn = 27, g->partyRow = 6; };
  // The boat has 12 of 20 hit points, which is 60%: HP 50% holds and 70% does not. A plain number
  // is compared with the points themselves, so 12 holds and 13 does not. An ! turns a test round,
  // and several tests may stand before the tag. With no vehicle, an HP test simply fails and the
  // statement does not jump.
  const ValueCase cases[] = {
      {"10 CheckVehicle PC NONE 30\n", nullptr, {"yes"}},
      {"10 CheckVehicle PC !NONE HP 50% 30\n", nullptr, {"no"}},
      {"10 CheckVehicle CPOS NONE 30\n", nullptr, {"yes"}},
      {"10 CheckVehicle CPOS DEFID 2 30\n", onHorse, {"yes"}},
      {"10 CheckVehicle CPOS DEFID 1 30\n", onHorse, {"no"}},
      {"10 CheckVehicle CPOS VTYPE 0 30\n", onHorse, {"yes"}},
      {"10 CheckVehicle CPOS !HASHP 30\n", onHorse, {"yes"}},
      {"10 CheckVehicle CPOS HASHP 30\n", onBoat, {"yes"}},
      {"10 CheckVehicle CPOS HP 50% 30\n", onBoat, {"yes"}},
      {"10 CheckVehicle CPOS HP 70% 30\n", onBoat, {"no"}},
      {"10 CheckVehicle CPOS HP 12 30\n", onBoat, {"yes"}},
      {"10 CheckVehicle CPOS HP 13 30\n", onBoat, {"no"}},
      // The first test that holds jumps.
      {"10 CheckVehicle CPOS NONE !NONE 30\n", onBoat, {"yes"}},
      {"10 CheckVehicle CURRENT NONE 30\n", nullptr, {"yes"}},
      {"10 CheckVehicle PC -INCZM NONE 30\n", nullptr, {"yes"}},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.script);
    const Lines lines = RunCase(c.setup, c.script);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(lines, c.printed);
  }
}

TEST_F(CharacterCommandsTest, Refusals) {
  // An invalid tag is tested where the jump is really due: the first GivePointCM makes the weaker
  // second one fail, so -TAGNE goes to the missing 77. Chances 0 and 101 lie just outside the
  // range of 1 to 100. In "PC HP 30" the 30 is read as the hit points, which leaves no tag. The
  // last row has the added character as the script object, where CURRENT wants a vehicle; with no
  // object set, CURRENT counts as NONE.
  const ScriptRefusal cases[] = {
      {"10 GivePCMB 1 2\n", "SCRIPT ERROR (GivePCMB): Argument underrun"},
      {"10 GivePointCM -GR\n", "SCRIPT ERROR (GivePointCM -GR): Argument underrun"},
      {"10 GivePointCM -PTS 3 -BONUS\n", "SCRIPT ERROR (GivePointCM): Invalid option: -BONUS"},
      {"5 GivePointCM -GR 1 -PTS 3\n10 GivePointCM -GR 1 -PTS 2 -TAGNE 77\n", "SCRIPT ERROR (GivePointCM): Invalid tag 77"},
      {"10 RemovePointCM -NOMAX\n", "SCRIPT ERROR (RemovePointCM -NOMAX): Argument underrun"},
      {"10 GiveCSpells -VERIFY\n", "SCRIPT ERROR (GiveCSpells -VERIFY): ID undefined"},
      {"10 GiveCSpells -GIVE\n", "SCRIPT ERROR (GiveCSpells -GIVE): ID undefined"},
      {"10 GiveCSpells -ID 4 -GIVE -TAG 77\n", "SCRIPT ERROR (GiveCSpells): Invalid tag 77"},
      {"10 GiveCSpellsEx 0\n", "SCRIPT ERROR (GiveCSpellsEx): ID undefined"},
      {"10 CheckSPCost 3 =< 5 30\n", "SCRIPT ERROR (CheckSPCost): Unknown condition: =<"},
      {"10 CheckSPCost 3 == 5 77\n", "SCRIPT ERROR (CheckSPCost): Invalid tag 77"},
      {"10 CheckSPCost 3 == 5 30 -MULT\n", "SCRIPT ERROR (CheckSPCost -MULT): Argument underrun"},
      {"10 GivePCRes -POOL 0\n", "ERROR (GivePCRes -POOL): Points 0 invalid"},
      {"10 GivePCRes -DEF 0 50 3\n", "ERROR (GivePCRes -DEF): RID 0 invalid"},
      {"10 GivePCRes -DEF 5 101 3\n", "ERROR (GivePCRes -DEF): Chance 101 out of range"},
      {"10 GivePCRes -DEF 5 0 3\n", "ERROR (GivePCRes -DEF): Chance 0 out of range"},
      {"10 GivePCRes -DEF 5 50 0\n", "ERROR (GivePCRes -DEF): Points 0 invalid"},
      {"10 GivePCRes -DEF 5 50\n", "SCRIPT ERROR (GivePCRes -DEF): Argument underrun"},
      {"10 PCRes -TAGNE\n", "SCRIPT ERROR (PCRes -TAGNE): Argument underrun"},
      {"10 PCRes -REMOVEDEFS -TAGNE 77\n", "SCRIPT ERROR (PCRes): Invalid tag 77"},
      {"10 Give DEX 1\n", "SCRIPT ERROR (Give): Unknown type: DEX"},
      {"10 Give XP 5 -LOUD\n", "SCRIPT ERROR (Give XP): Invalid option: -LOUD"},
      {"10 Check WEIGHT == 1 30\n", "SCRIPT ERROR (Check): Unknown type: WEIGHT"},
      {"10 Check LEVEL ~ 1 30\n", "SCRIPT ERROR (Check): Unknown condition: ~"},
      {"10 Check LEVEL == 1 N77\n", "SCRIPT ERROR (Check): Invalid tag N77"},
      {"10 Check TILEDEFINED == 1 30\n", "SCRIPT ERROR (Check TILEDEFINED): Argument underrun"},
      {"10 Check SKILLVAL == 1 30\n", "SCRIPT ERROR (Check SKILLVAL): Argument underrun"},
      {"10 Check DIST == 1 30 PC PC TARGET\n", "SCRIPT ERROR (Check DIST): Argument underrun"},
      {"10 CheckVehicle BOAT NONE 30\n", "SCRIPT ERROR (CheckVehicle): Invalid vehicle: BOAT"},
      {"10 CheckVehicle PC FAST 30\n", "SCRIPT ERROR (CheckVehicle): Invalid option: FAST"},
      {"10 CheckVehicle PC NONE 77\n", "SCRIPT ERROR (CheckVehicle): Invalid tag 77"},
      {"10 CheckVehicle PC HP 30\n", "SCRIPT ERROR (CheckVehicle HP): Argument underrun"},
      {"10 Party -ADDPC pcwren.dat 9 -ACHARTOTARGET\n20 CheckVehicle CURRENT NONE 30\n",
       "SCRIPT ERROR (CheckVehicle): Script object is of kind character, not vehicle"},
  };
  ExpectRefusals(cases);
}

}  // namespace
