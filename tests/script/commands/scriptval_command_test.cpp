// ScriptVal over small scripts in a game of the demo: numbers, ranges,
// flags, keywords, Def lines, and references kept as handles.
#include "script/commands/scriptval_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "framework/containers/vpi_list.h"
#include "gamedata/character/character.h"
#include "gamedata/character/container.h"
#include "gamedata/objects/byte_lists.h"
#include "gamedata/objects/objects.h"
#include "gamedata/scripts/script_file.h"
#include "gamedata/scripts/script_lines.h"
#include "script/commands/linked_script_fixture.h"
#include "script/dispatch/script_run_memory.h"
#include "script/engine/script_engine.h"

namespace {

using Lines = std::vector<std::string>;

// Runs short ScriptVal scripts in a demo game and checks the printed text, the game's registers
// and the refusals. A test seeds fields such as scriptNumber, scriptAmount or scriptObject, runs a
// script, then reads result, printed and the game. The options of one command act from left to
// right on a working number, which starts at 0, and a working reference, which starts as the
// script object. A later command sees a value only if an option stored it in a register, flag,
// keyword or Def line. Tests that run several scripts in one game clear printed in between.
class ScriptValTest : public LinkedScriptTest {};

TEST_F(ScriptValTest, NumbersMoveBetweenTheRegisters) {
  struct Case {
    const char* script;
    int32_t number, amount;  // before
    Lines printed;
    int32_t numberAfter, amountAfter;
  };
  // A signed argument to -SETN is added and a bare one replaces, so -10 on 4 displays -6 while the
  // register stays 4. Text that is no number counts as 0. Parsing and adding differ at the edge:
  // 99999999999 is held at 2147483647, but 2147483647 with +1 becomes -2147483648, and a further
  // -1 brings it back.
  const Case cases[] = {
      {"10 ScriptVal -GETNUMBERVAL -SETN +1 -SETNUMBERVAL\n", 4, 0, {}, 5, 0},
      {"10 ScriptVal -SETN +1\n", 4, 0, {}, 4, 0},  // the registers are not written back
      {"10 ScriptVal -GETNUMBERVAL -SETN -10 -DISPLAYN\n", 4, 0, {"-6"}, 4, 0},
      {"10 ScriptVal -SETN 42 -SETAMOUNTVAL\n", 0, 0, {}, 0, 42},
      {"10 ScriptVal -GETAMOUNTVAL -SETNUMBERVAL\n", 1, 9, {}, 9, 9},
      {"10 ScriptVal -SETN x7 -DISPLAYN\n", 0, 0, {"0"}, 0, 0},
      // Past the 32 bits the number wraps instead of overflowing.
      {"10 ScriptVal -SETN 2147483647 -SETN +1 -DISPLAYN\n", 0, 0, {"-2147483648"}, 0, 0},
      {"10 ScriptVal -SETN 2147483647 -SETN +1 -SETN -1 -DISPLAYN\n", 0, 0, {"2147483647"}, 0, 0},
      {"10 ScriptVal -SETN 99999999999 -DISPLAYN\n", 0, 0, {"2147483647"}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_NO_FATAL_FAILURE(Restart());
    // Seeded after Restart, so that the values belong to the game the script runs in.
    game->scriptNumber = c.number;
    game->scriptAmount = c.amount;
    ASSERT_NO_FATAL_FAILURE(Run(c.script));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(script_test::Lines(printed), c.printed);
    // Both registers are compared in each case, so a store into the wrong one shows even when the
    // right one was also written.
    EXPECT_EQ(game->scriptNumber, c.numberAfter);
    EXPECT_EQ(game->scriptAmount, c.amountAfter);
  }
}

// Against a range, == means inside it and != outside. The order tests use its far edge: > and >=
// look at the high end, < and <= at the low end. With 3-5, 5 passes >= but 4 does not, and 3
// passes <= but 4 does not.
TEST_F(ScriptValTest, CheckNComparesWithARange) {
  struct Case {
    int32_t number;
    const char* op;
    const char* range;
    int jumps;
  };
  // A range written -2 runs from -2 up to 0: both ends match, while -3 and 1 do not. 7-3 shrinks
  // to 7 alone, so 5 fails it.
  const Case cases[] = {
      {3, "==", "3-5", 1}, {4, "==", "3-5", 1}, {5, "==", "3-5", 1}, {6, "==", "3-5", 0}, {2, "==", "3-5", 0},
      {-2, "==", "-2", 1}, {0, "==", "-2", 1},  {-3, "==", "-2", 0}, {1, "==", "-2", 0},
      {5, "==", "5", 1},   {5, "==", "7-3", 0}, {7, "==", "7-3", 1},  // a high below the low is the low
      {6, "!=", "3-5", 1}, {4, "!=", "3-5", 0}, {6, ">", "3-5", 1},  {5, ">", "3-5", 0},
      {2, "<", "3-5", 1},  {3, "<", "3-5", 0},  {5, ">=", "3-5", 1}, {4, ">=", "3-5", 0},
      {3, "<=", "3-5", 1}, {4, "<=", "3-5", 0}, {10, ">=", "10", 1}, {9, ">=", "10", 0},
  };
  for (const Case& c : cases) {
    const std::string script = std::string("10 ScriptVal -GETNUMBERVAL -CHECKN ") + c.op + " " + c.range +
                               " 70 -DISPLAYN\n20 M stayed\n30 BREAK\n70 M jumped\n";
    SCOPED_TRACE(script);
    ASSERT_NO_FATAL_FAILURE(Restart());
    game->scriptNumber = c.number;
    ASSERT_NO_FATAL_FAILURE(Run(script));
    EXPECT_EQ(result, 1);
    // The number is printed before the jump takes effect.
    const std::string number = std::to_string(c.number);
    // -DISPLAYN does not end its output line, so the number and the word that follows come out
    // joined: 4 with == 3-5 gives "4jumped", and 6 gives "6stayed".
    EXPECT_EQ(script_test::Lines(printed), (Lines{number + (c.jumps ? "jumped" : "stayed")}));
  }
}

TEST_F(ScriptValTest, CheckNJumpsForwardsWithN) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  game->scriptNumber = 12;
  // Tag 70 stands both before and after the command. N70 takes the later one, and the opening GOTO
  // skips the earlier one on the way in.
  ASSERT_NO_FATAL_FAILURE(Run("1 GOTO 10\n70 M early\n10 ScriptVal -GETNUMBERVAL -CHECKN >= 10 N70\n20 BREAK\n"
                              "70 M after\n"));
  EXPECT_EQ(script_test::Lines(printed), (Lines{"after"}));
  printed.clear();
  ASSERT_NO_FATAL_FAILURE(Run("1 GOTO 10\n70 M early\n75 BREAK\n10 ScriptVal -GETNUMBERVAL -CHECKN >= 10 70\n"
                              "20 BREAK\n70 M after\n"));
  EXPECT_EQ(script_test::Lines(printed), (Lines{"early"}));
}

TEST_F(ScriptValTest, FlagsAndKeywords) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  CBList* flags = game->activeChar->flags;
  ASSERT_NE(flags, nullptr);
  ASSERT_EQ(flags->Set(3, 17), 1);
  // The first command carries flag 3's 17 into the amount, then offers 300 to a flag, which is one
  // byte and keeps 300 - 256 = 44. The second command stores a keyword in small letters and asks
  // for it in capitals.
  ASSERT_NO_FATAL_FAILURE(Run("10 ScriptVal -GETFLAG 3 -SETAMOUNTVAL -SETN 300 -SETFLAG 4\n"
                              "20 ScriptVal -SETN 7 -SETKEYWORD gold -GETKEYWORD GOLD -SETNUMBERVAL\n"));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(game->scriptAmount, 17);
  uint8_t flag4 = 0;
  ASSERT_EQ(flags->Get(4, &flag4), 1);
  EXPECT_EQ(flag4, 300 % 256);
  EXPECT_EQ(game->scriptNumber, 7);
  // Asked of the engine after the run, so the keyword has to outlive the script that set it.
  EXPECT_EQ(game->scriptEngine->FindKeyWord("gold"), 7);
}

TEST_F(ScriptValTest, DefLinesHoldNumbers) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  // Arguments of a Def line count from 0, so argument 1 is the x, which 41 overwrites. The number
  // is then set to 0 before it is read back: a -GETDEFN that did nothing would end at 1 instead of
  // 42.
  ASSERT_NO_FATAL_FAILURE(Run("5 Def 0 x\n10 ScriptVal -SETN 41 -SETDEFN 5 1 -SETN 0 -GETDEFN 5 1 -SETN +1 "
                              "-SETNUMBERVAL -DISPLAYN\n"));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(game->scriptNumber, 42);
}

TEST_F(ScriptValTest, Refusals) {
  // A fault in an option's arguments names the option, while an unknown option is charged to the
  // command alone. -SETDEFN writes only to arguments that are already there, so "Def a" refuses
  // argument 1. -GETDEFN wants a Def line, which NOOP is not, and a number in it, which "many" is
  // not. The N77 case compares with 0, the number's starting value, so that the condition holds
  // and the missing tag is looked for.
  const ScriptRefusal refusals[] = {
      {"10 ScriptVal\n", "SCRIPT ERROR (ScriptVal): Argument underrun"},
      {"10 ScriptVal -SETN 1 -ADD 2\n", "SCRIPT ERROR (ScriptVal): Invalid option: -ADD"},
      {"10 ScriptVal -SETN\n", "SCRIPT ERROR (ScriptVal -SETN): Argument underrun"},
      {"10 ScriptVal -SETDEFO 5\n", "SCRIPT ERROR (ScriptVal -SETDEFO): Argument underrun"},
      {"10 ScriptVal -GETDEFO 5\n", "SCRIPT ERROR (ScriptVal -GETDEFO): Argument underrun"},
      {"10 ScriptVal -GETARRAYVAL\n", "SCRIPT ERROR (ScriptVal -GETARRAYVAL): Argument underrun"},
      {"10 ScriptVal -SETDEFN 5\n", "SCRIPT ERROR (ScriptVal -SETDEFN): Argument underrun"},
      {"10 ScriptVal -GETDEFN 5\n", "SCRIPT ERROR (ScriptVal -GETDEFN): Argument underrun"},
      {"10 ScriptVal -GETFLAG\n", "SCRIPT ERROR (ScriptVal -GETFLAG): Argument underrun"},
      {"10 ScriptVal -SETFLAG\n", "SCRIPT ERROR (ScriptVal -SETFLAG): Argument underrun"},
      {"10 ScriptVal -GETKEYWORD\n", "SCRIPT ERROR (ScriptVal -GETKEYWORD): Argument underrun"},
      {"10 ScriptVal -SETKEYWORD\n", "SCRIPT ERROR (ScriptVal -SETKEYWORD): Argument underrun"},
      {"10 ScriptVal -CHECKN == 5\n", "SCRIPT ERROR (ScriptVal -CHECKN): Argument underrun"},
      {"10 ScriptVal -CHECKN =< 5 20\n", "SCRIPT ERROR (ScriptVal -CHECKN): Unknown condition: =<"},
      {"10 ScriptVal -CHECKN == 0 N77\n", "SCRIPT ERROR (ScriptVal -CHECKN): Invalid tag N77"},
      {"10 ScriptVal -GETFLAG 0\n", "SCRIPT ERROR (ScriptVal -GETFLAG): Could not get value"},
      {"10 ScriptVal -SETFLAG 0\n", "SCRIPT ERROR (ScriptVal -SETFLAG): Could not set new value for flag 0"},
      {"10 ScriptVal -SETDEFN 5 0\n", "SCRIPT ERROR (ScriptVal -SETDEFN): Failed to set def command line 5 arg 0 to 0"},
      {"5 Def a\n10 ScriptVal -SETDEFN 5 1\n",
       "SCRIPT ERROR (ScriptVal -SETDEFN): Failed to set def command line 5 arg 1 to 0"},
      {"5 NOOP a\n10 ScriptVal -GETDEFN 5 0\n",
       "SCRIPT ERROR (ScriptVal -GETDEFN): Failed to get value from def command line 5 arg 0"},
      {"5 Def many\n10 ScriptVal -GETDEFN 5 0\n",
       "SCRIPT ERROR (ScriptVal -GETDEFN): Failed to get value from def command line 5 arg 0"},
      {"10 ScriptVal -POSTOCREATURE\n", "SCRIPT ERROR (ScriptVal -POSTOCREATURE): Creature value undefined"},
      {"10 ScriptVal -CREATURETOPOS\n", "SCRIPT ERROR (ScriptVal -CREATURETOPOS): Creature value undefined"},
      {"10 ScriptVal -GETCREATUREVAL -GETARRAYVAL 1\n",
       "SCRIPT ERROR (ScriptVal -GETARRAYVAL): Reference is no list (none, element 1)"},
      {"10 ScriptVal -SETACHAR\n", "SCRIPT ERROR (ScriptVal -SETACHAR): Reference is no member of the party"},
      {"10 ScriptVal -GETACHAR -SETCREATUREVAL\n",
       "SCRIPT ERROR (ScriptVal -SETCREATUREVAL): Reference is a character, not a creature"},
  };
  ExpectRefusals(refusals);
}

// Handles: what -SETDEFO writes is a handle, not an address, and only a
// handle this run handed out is taken back.
TEST_F(ScriptValTest, ReferencesRoundTripThroughDefLinesAsHandles) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  CGPC* active = game->activeChar;
  ASSERT_NE(active, nullptr);
  game->scriptCreature = nullptr;
  // Loaded by hand instead of through Run, because the statement list must outlive the run: the
  // handle is read out of its Def line afterwards.
  CVPIList* script = LoadStatements("script-keep.dat",
      "5 Def -\n"
      "10 ScriptVal -GETACHAR -SETTARGETVAL -SETDEFO 5 0\n"
      "20 ScriptVal -GETCREATUREVAL -SETTARGETVAL\n"  // the script object cleared
      "30 ScriptVal -GETDEFO 5 0 -SETTARGETVAL -SETACHAR\n");
  ASSERT_NE(script, nullptr);
  printed += CaptureOutput([&] { result = RunScript(game, script); });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(printed, "");
  EXPECT_EQ(game->scriptObject.Get<CGPC>(), active);
  CScriptLine* def = static_cast<CScriptLine*>(script->GetAt(0));
  // Copied out as text, since it goes into a second script and must not depend on the first one's
  // statements.
  const std::string handle = def->GetArg(0);
  EXPECT_EQ(handle.rfind("REF:", 0), 0u) << handle;
  EXPECT_EQ(game->runMemory->refs.Size(), 0u);  // forgotten with the run

  // The same text read in a later run is stale.
  printed.clear();
  // Emptied first, so that the IsNone check below shows the refused handle put nothing in its
  // place.
  game->scriptObject.Clear();
  CVPIList* later = LoadStatements("script-later.dat", "5 Def " + handle + "\n10 ScriptVal -GETDEFO 5 0 -SETTARGETVAL\n");
  ASSERT_NE(later, nullptr);
  printed += CaptureOutput([&] { result = RunScript(game, later); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(script_test::Lines(printed)[0],
            "SCRIPT ERROR (ScriptVal -GETDEFO): Failed to get value from def command line 5 arg 0");
  EXPECT_TRUE(game->scriptObject.IsNone());
  FreeScript(script);
  FreeScript(later);
}

TEST_F(ScriptValTest, AForgedHandleIsRefused) {
  char address[32];
  // The address of a live object, the fixture itself, so the refusal has to come from the text's
  // form and not from a pointer that happens to be bad.
  snprintf(address, sizeof address, "%p", static_cast<void*>(this));
  // In turn: a number not handed out, trailing text, a negative number, one past 32 bits, a raw
  // address, and a 0 without the REF: prefix. The last differs from REF:0, which is accepted
  // below.
  for (const std::string& forged : {std::string("REF:999"), std::string("REF:1x"), std::string("REF:-1"),
                                    std::string("REF:99999999999"), std::string(address), std::string("0")}) {
    SCOPED_TRACE(forged);
    const Lines lines = RunFresh("5 Def " + forged + "\n10 ScriptVal -GETDEFO 5 0 -SETTARGETVAL\n99 M never\n");
    EXPECT_EQ(result, 0);
    // Stops the test before lines[0] would index an empty vector.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "SCRIPT ERROR (ScriptVal -GETDEFO): Failed to get value from def command line 5 arg 0");
  }
  // REF:0 stands for no object.
  const Lines none = RunFresh("5 Def REF:0\n10 ScriptVal -GETDEFO 5 0 -SETTARGETVAL\n");
  EXPECT_EQ(result, 1);
  EXPECT_EQ(none, Lines{});
}

TEST_F(ScriptValTest, TheScriptCreatureAndTheTarget) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  CGCreature creature;
  creature.head.x = 4;
  creature.head.y = 9;
  game->scriptCreature = &creature;
  game->scriptTargetX = 1;
  game->scriptTargetY = 2;
  ASSERT_NO_FATAL_FAILURE(Run("5 Def -\n10 ScriptVal -CREATURETOPOS -GETCREATUREVAL -SETDEFO 5 0\n"
                              "20 ScriptVal -GETACHAR -SETTARGETVAL -SETN 0 -GETDEFO 5 0 -SETCREATUREVAL\n"));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(game->scriptTargetX, 4);
  EXPECT_EQ(game->scriptTargetY, 9);
  EXPECT_EQ(game->scriptCreature.Get(), &creature);
  game->scriptTargetX = 6;
  game->scriptTargetY = 7;
  // The other direction: the target's (6, 7) is written to the creature, which is still the script
  // creature from the run before.
  ASSERT_NO_FATAL_FAILURE(Run("10 ScriptVal -POSTOCREATURE\n"));
  EXPECT_EQ(creature.head.x, 6);
  EXPECT_EQ(creature.head.y, 7);
  // A creature is not made the script object.
  printed.clear();
  ASSERT_NO_FATAL_FAILURE(Run("10 ScriptVal -GETCREATUREVAL -SETTARGETVAL\n"));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(script_test::Lines(printed)[0],
            "SCRIPT ERROR (ScriptVal -SETTARGETVAL): A creature cannot be the script object");
  // The creature is a local of this test, so the game must let go of it before it is destroyed.
  game->scriptCreature = nullptr;
}

// A character, a container item and a vehicle's cargo are lists of items;
// the element taken becomes the reference, and one that holds nothing none.
TEST_F(ScriptValTest, GetArrayValTakesAnElementOfAList) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  CGPC* active = game->activeChar;
  ASSERT_NE(active, nullptr);
  ASSERT_NE(active->inventory, nullptr);
  CGItem* gold = game->GetInvItemObj(1);
  ASSERT_NE(gold, nullptr);
  gold->quantity = 30;
  CGItem* torches = game->GetInvItemObj(3);
  ASSERT_NE(torches, nullptr);
  // Item 3 has its object in the inventory but a quantity of 0, which makes the element count as
  // empty.
  torches->quantity = 0;
  struct Case {
    const char* script;
    const CGItem* object;  // the script object afterwards
  };
  // Indexes outside the list, such as 0, -5 and 30000, give an empty reference and no error: the
  // run still ends with 1.
  const Case cases[] = {
      {"10 ScriptVal -GETACHAR -GETARRAYVAL 1 -SETTARGETVAL\n", gold},
      {"10 ScriptVal -GETACHAR -GETARRAYVAL 3 -SETTARGETVAL\n", nullptr},  // none held
      {"10 ScriptVal -GETACHAR -GETARRAYVAL 0 -SETTARGETVAL\n", nullptr},
      {"10 ScriptVal -GETACHAR -GETARRAYVAL -5 -SETTARGETVAL\n", nullptr},
      {"10 ScriptVal -GETACHAR -GETARRAYVAL 30000 -SETTARGETVAL\n", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // Put back for each case, so that the item one case leaves behind cannot pass for the result
    // of the next.
    game->scriptObject.Set(active);
    printed.clear();
    ASSERT_NO_FATAL_FAILURE(Run(c.script));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(printed, "");
    EXPECT_EQ(game->scriptObject.Get<CGItem>(), c.object);
  }
  // A container item's contents, the latest put in first; then SetItem works on the element.
  CGItem box;
  auto* contents = new CIContainer;
  ASSERT_EQ(contents->Init(), 1);
  box.Attach(contents);
  CGItem* first = new CGItem;
  CGItem* second = new CGItem;
  ASSERT_EQ(contents->Add(first, 0), 1);
  ASSERT_EQ(contents->Add(second, 0), 1);
  // Elements count from 1, so 3 is one past the end and gives none. The null is cast because the
  // three pairs must have one type to form the list.
  for (const auto& [n, element] : {std::pair{1, second}, std::pair{2, first}, std::pair{3, static_cast<CGItem*>(nullptr)}}) {
    SCOPED_TRACE(n);
    game->scriptObject.Set(&box);
    printed.clear();
    // No option fetches the box first: the reference starts as the script object, so -GETARRAYVAL
    // opens it directly.
    ASSERT_NO_FATAL_FAILURE(Run("10 ScriptVal -GETARRAYVAL " + std::to_string(n) + " -SETTARGETVAL\n"));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(game->scriptObject.Get<CGItem>(), element);
  }
  // The loop's last case left no script object, so the box is set again.
  game->scriptObject.Set(&box);
  ASSERT_NO_FATAL_FAILURE(Run("10 ScriptVal -GETARRAYVAL 2 -SETTARGETVAL\n20 SetItem TARGET -QUANTITY 5\n"));
  EXPECT_EQ(first->quantity, 5);
  // The box is a local too, and the script object must not go on naming it once the test ends.
  game->scriptObject.Clear();
}

}  // namespace
