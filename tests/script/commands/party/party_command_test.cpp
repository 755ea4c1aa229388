// The script command Party on the demo game: each option changes or tests
// the party as its row says (one table), and the statements it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/containers/vp_list.h"
#include "gamedata/character/character.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/objects.h"
#include "platform/startup.h"
#include "script/commands/party/party_fixture.h"
#include "world/game/game.h"
#include "gamedata/definitions/definitions.h"
#include "world/party/party_active.h"
#include "world/party/party_list.h"

namespace {

using Lines = std::vector<std::string>;

// The jump target "yes", the fall-through "no".
const char* const kYesNo = "20 M no\n25 BREAK\n30 M yes\n";

// One row: a party is built, changed by setup, given keys, run through the script and then
// inspected. The functions are plain pointers, so a row's lambda cannot capture anything and has
// to reach all state through the game it is handed.
struct PartyCase {
  const char* name;
  int members;                  // 1: the single character, no party list
  void (*setup)(CGame* game);   // before the script, or null
  const char* keys;             // queued before the script, or null
  const char* script;           // kYesNo is appended
  Lines printed;
  void (*check)(CGame* game);   // afterwards, or null
};

// Slots count from 1. In the two-member party slot 1 is Aldric, the active character at the start,
// and slot 2 is Wren with ID 901.
CGPC* Slot(const CGame* game, int slot) { return GetPartyMemberByPos(game->party, slot); }

// The hit points go below zero on purpose, so that a later reset to exactly 0 by -SETUPCHARDEATH
// can be told apart from the wound itself.
void KillSlot2(CGame* game) { Slot(game, 2)->body->hp = -3; }

// The two literals join into one string, and the message is expected as a single printed line.
const std::string kFull =
    "PARTY SYSTEM: Failed to add new character.  If you have reached this scenario's party maximum (4), you may be "
    "able to remove a character and try again.";

// Options run from left to right and share one selected member: a -GET option selects, and the
// options after it test or change that member. A jump or an early end skips the rest of the
// statement, so many rows add a further option whose effect shows whether it was reached.
TEST_F(PartyScriptTest, EachOptionChangesThePartyAsItsRowSays) {
  // A tag with ! jumps when the test fails. In the full party row, -CHECK 20 would print "no" if
  // it ran, so "yes" from the INC line proves that the statement ended at -ADDPC. For -CHECKITEM,
  // 12 rations are enough and 13 are not, which fixes the party's total at exactly 12. The -SELECT
  // keys go past the digits: B stands for slot 11, and 0 opens a numbered list instead.
  const PartyCase cases[] = {
      {"-ADDPC makes the list and adds the data set's character, selected", 1, nullptr, nullptr,
       "10 Party -ADDPC pcwren.dat 901 -CHECKPC 30\n", {"yes"},
       [](CGame* g) {
         // The game starts with no party list in this row, so the option has to create one. The
         // assertion leaves only this lambda, which is enough to keep the lines below from using a
         // null list.
         ASSERT_NE(g->party, nullptr);
         EXPECT_EQ(g->party->CountUsed(), 2);
         EXPECT_STREQ(MemberName(Slot(g, 2)), "Wren");
         EXPECT_EQ(Slot(g, 2)->id, 901);
         // Selected and active are two different things: -CHECKPC 30 jumped because the new member
         // is selected, while the active character is still the one in slot 1.
         EXPECT_EQ(g->activeChar, Slot(g, 1));
         EXPECT_STREQ(MemberName(g->activeChar), "Aldric");
       }},
      {"-ADDPC to a full party: the message, INC, the statement ends", 4, nullptr, nullptr,
       "10 Party -ADDPC pcwren.dat 905 -CHECK 20\n15 CheckState INC 30\n", {kFull, "yes"},
       [](CGame* g) { EXPECT_EQ(g->party->CountUsed(), 4); }},
      {"-ADDPC while split stands on the party's cell", 2, [](CGame* g) { g->splitSlot = 1; }, nullptr,
       "10 Party -ADDPC pcwren.dat 902\n",
       {"no"},
       [](CGame* g) {
         // The third member is the one just added; it is placed by the party's own cell even
         // though the party is split.
         EXPECT_EQ(Slot(g, 3)->body->head.x, g->partyColumn);
         EXPECT_EQ(Slot(g, 3)->body->head.y, g->partyRow);
         // Ends the split that setup began, before the next row starts its party.
         g->splitSlot = 0;
       }},
      {"-CHECK jumps with a party", 2, nullptr, nullptr, "10 Party -CHECK 30\n", {"yes"}, nullptr},
      {"-CHECK ! jumps without one", 1, nullptr, nullptr, "10 Party -CHECK !30\n", {"yes"}, nullptr},
      {"-STOPNONE ends the statement without a party", 1, nullptr, nullptr, "10 Party -STOPNONE -CHECK !30\n",
       {"no"}, nullptr},
      {"options that need a party end the statement without one", 1, nullptr, nullptr,
       "10 Party -GETPPC -CHECK !30\n", {"no"}, nullptr},
      {"-CHECKID finds a living, awake member by ID", 2, nullptr, nullptr, "10 Party -CHECKID 901 30\n", {"yes"},
       nullptr},
      {"-CHECKID passes an unknown ID", 2, nullptr, nullptr, "10 Party -CHECKID 902 30\n", {"no"}, nullptr},
      {"-CHECKID passes a sleeping member", 2, [](CGame* g) { Slot(g, 2)->body->asleep = 2; }, nullptr,
       "10 Party -CHECKID 901 30\n", {"no"}, nullptr},
      {"-CHECKPC ! jumps with nobody selected and ends the statement", 2, nullptr, nullptr,
       "10 Party -CHECKPC !30 -CHECK 20\n", {"yes"}, nullptr},
      {"-GETACHAR -CHECKISACHAR", 2, nullptr, nullptr, "10 Party -GETACHAR -CHECKISACHAR 30\n", {"yes"}, nullptr},
      {"-GETPPC takes the game's own character before an equal level", 2, nullptr, nullptr,
       "10 Party -GETPPC -CHECKISACHAR 30\n", {"yes"}, nullptr},
      {"-GETCLASSPC finds the rogue", 2, nullptr, nullptr, "10 Party -GETCLASSPC 3 -CHECKISACHAR !30\n", {"yes"},
       nullptr},
      {"-GETCLASSPC finds no mage", 2, nullptr, nullptr, "10 Party -GETCLASSPC 2 -CHECKPC !30\n", {"yes"}, nullptr},
      {"-GETSKILLPC finds nobody with an unknown skill", 2, nullptr, nullptr, "10 Party -GETSKILLPC 77 -CHECKPC !30\n",
       {"yes"}, nullptr},
      {"-GETPCTYPE DEAD, -CHARDEATHMESSAGE, -SETUPCHARDEATH, -CHECKPCDEAD", 2, KillSlot2, nullptr,
       "10 Party -GETPCTYPE DEAD -CHARDEATHMESSAGE -SETUPCHARDEATH -CHECKPCDEAD 30\n", {"Wren is dead!", "yes"},
       [](CGame* g) {
         // Raised from the -3 that KillSlot2 set, so the value proves that -SETUPCHARDEATH ran.
         // The member stays in its slot, only its body leaves the map.
         EXPECT_EQ(Slot(g, 2)->body->hp, 0);
         EXPECT_EQ(Slot(g, 2)->body->head.state, kObjectOffMap);
       }},
      {"-CHARDEATHMESSAGE ends the statement for a living member", 2, nullptr, nullptr,
       "10 Party -GETACHAR -CHARDEATHMESSAGE -CHECK 30\n", {"no"}, nullptr},
      {"-GETPCTYPE with another word goes on after its message", 2, nullptr, nullptr,
       "10 Party -GETPCTYPE ALIVE -CHECK 30\n", {"SCRIPT ERROR (Party -GETPCTYPE): Invalid option: ALIVE", "yes"},
       nullptr},
      {"-SETAMOUNT counts the living members on the map", 3, KillSlot2, nullptr,
       "10 Party -GETPCTYPE DEAD -SETUPCHARDEATH -SETAMOUNT\n", {"no"},
       [](CGame* g) { EXPECT_EQ(g->scriptAmount, 2); }},
      {"-SETACHAR makes the selected member active without a redraw", 2, nullptr, nullptr,
       "10 Party -GETCLASSPC 3 -SETACHAR -PNAME\n", {"Wren:", "no"},
       [](CGame* g) { EXPECT_EQ(g->activeChar, Slot(g, 2)); }},
      {"-UISETACHAR goes through the party's own choice", 2, nullptr, nullptr,
       "10 Party -GETCLASSPC 3 -UISETACHAR -GETACHAR -CHECKISACHAR 30\n", {"Wren", "yes"},
       [](CGame* g) { EXPECT_EQ(g->activeChar, Slot(g, 2)); }},
      {"-UISETACHAR refuses a dead member and goes on", 2, KillSlot2, nullptr,
       "10 Party -GETCLASSPC 3 -UISETACHAR -CHECK 30\n", {"INVALID (DEAD)", "yes"},
       [](CGame* g) { EXPECT_EQ(g->activeChar, Slot(g, 1)); }},
      {"-ACHARTOTARGET and -TARGETTOACHAR through the script object", 2, nullptr, nullptr,
       "10 Party -GETCLASSPC 3 -SETTARGET -TARGETTOACHAR -GETACHAR -CHECKISACHAR 30\n", {"yes"},
       [](CGame* g) { EXPECT_EQ(g->activeChar, Slot(g, 2)); }},
      {"-ACHARTOTARGET leaves the active character", 2, nullptr, nullptr, "10 Party -ACHARTOTARGET\n", {"no"},
       [](CGame* g) { EXPECT_EQ(g->scriptObject.Get<CGPC>(), g->activeChar); }},
      {"-SETCREATURE and -CHECKCREATUREISACHAR", 2, nullptr, nullptr,
       "10 Party -GETACHAR -SETCREATURE -CHECKCREATUREISACHAR 30\n", {"yes"},
       [](CGame* g) { EXPECT_EQ(g->scriptCreature.Get(), g->activeChar->body); }},
      {"-CHECKITEM sums every member's stacks", 2, nullptr, nullptr, "10 Party -CHECKITEM 2 12 30\n", {"yes"},
       nullptr},
      {"-CHECKITEM below the amount", 2, nullptr, nullptr, "10 Party -CHECKITEM 2 13 30\n", {"no"}, nullptr},
      {"-CHECKITEM ! inverts", 2, nullptr, nullptr, "10 Party -CHECKITEM 2 13 !30\n", {"yes"}, nullptr},
      {"-SETCHECKDEATH sets the party option", 1, nullptr, nullptr, "10 Party -SETCHECKDEATH\n", {"no"},
       [](CGame* g) { EXPECT_TRUE(g->partyOptionBits & kPartyOptionCheckDeaths); }},
      {"-SETSPLIT sets the map's split mode", 1, nullptr, nullptr, "10 Party -SETSPLIT ALWAYS\n", {"no"},
       [](CGame* g) { EXPECT_EQ(g->mapGameData->partySplit, 3); }},
      {"-CHECKSPLIT STOP on an unsplit party lets the next option run", 2, nullptr, nullptr,
       "10 Party -CHECKSPLIT STOP -CHECK 30\n", {"yes"}, nullptr},
      {"-CHECKSPLIT STOP on a split party ends the statement", 2, [](CGame* g) { g->splitSlot = 1; }, nullptr,
       "10 Party -CHECKSPLIT STOP -CHECK 30\n", {"no"}, [](CGame* g) { g->splitSlot = 0; }},
      {"-CHECKSPLIT ! jumps on an unsplit party", 2, nullptr, nullptr, "10 Party -CHECKSPLIT !30\n", {"yes"}, nullptr},
      {"-MOVEBYDEF from the start slot puts the bodies on the pairs", 3, nullptr, nullptr,
       "5 Def 3 4 5 6\n10 Party -STARTCHAR 2 -MOVEBYDEF 5\n", {"no"},
       [](CGame* g) {
         // Def 3 4 5 6 holds the pairs (3,4) and (5,6). With -STARTCHAR 2 the first pair goes to
         // slot 2 and the second to slot 3, so slot 1 uses up none of them.
         EXPECT_EQ(Slot(g, 2)->body->head.x, 3);
         EXPECT_EQ(Slot(g, 2)->body->head.y, 4);
         EXPECT_EQ(Slot(g, 3)->body->head.x, 5);
         EXPECT_EQ(Slot(g, 3)->body->head.y, 6);
       }},
      {"-SWAPPOS x y moves the selected body and the party follows the active one", 2, nullptr, nullptr,
       "10 Party -GETACHAR -SWAPPOS 12 17\n", {"no"},
       [](CGame* g) {
         // -GETACHAR selected the active character, so the body that moves is also the one the
         // party's cell follows.
         EXPECT_EQ(g->activeChar->body->head.x, 12);
         EXPECT_EQ(g->partyColumn, 12);
         EXPECT_EQ(g->partyRow, 17);
       }},
      {"-SWAPPOS P2 exchanges two bodies' cells", 2,
       [](CGame* g) {
         // Both bodies share row 16 and differ only in the column, so the exchange shows in x
         // alone.
         Slot(g, 1)->body->head.x = 10, Slot(g, 1)->body->head.y = 16;
         Slot(g, 2)->body->head.x = 11, Slot(g, 2)->body->head.y = 16;
       },
       nullptr, "10 Party -GETACHAR -SWAPPOS P2\n", {"no"},
       [](CGame* g) {
         // The columns 11 and 10 have changed places. Checking both sides catches a move that puts
         // one body on the other's cell without moving the other back.
         EXPECT_EQ(Slot(g, 1)->body->head.x, 11);
         EXPECT_EQ(Slot(g, 2)->body->head.x, 10);
         // Slot 1 is active, so the party's column follows it from 10 to 11.
         EXPECT_EQ(g->partyColumn, 11);
       }},
      {"-UPDATEACHAR puts the active body on the party's cell, -GETTARGETPOSPC finds it", 2,
       [](CGame* g) { g->scriptTargetX = 10, g->scriptTargetY = 16; }, nullptr,
       "10 Party -UPDATEACHAR -GETTARGETPOSPC -CHECKISACHAR 30\n", {"yes"}, nullptr},
      {"-SETUPACHAR takes the delay from the active body", 2, [](CGame* g) { g->activeChar->body->delay = 3; },
       nullptr, "10 Party -SETUPACHAR\n", {"no"}, [](CGame* g) { EXPECT_EQ(g->autoTurns, 3); }},
      {"-GETOACHAR finds the first living member from the split start slot", 3,
       [](CGame* g) { g->activeSlotAtSplit = 2; }, nullptr, "10 Party -GETOACHAR -CHECKID 901 30\n", {"yes"},
       nullptr},
      {"-CTOPC hands a creature's definitions to a member's body", 2, nullptr, nullptr, "10 Party -CTOPC 4 2\n",
       {"no"},
       [](CGame* g) {
         // -CTOPC takes the creature's map ID first and the party slot second, so 4 2 gives
         // creature 4's definition numbers to the body in slot 2.
         EXPECT_EQ(Slot(g, 2)->body->defID, 9);  // Jory's, the Vale's townsfolk
         EXPECT_EQ(Slot(g, 2)->body->npcID, 8);
       }},
      {"-CHECKSAVESPC passes a creature that keeps no character", 2, nullptr, nullptr,
       "10 Party -CHECKSAVESPC 1 30\n", {"no"}, nullptr},
      {"-SELECT 2 selects slot 2", 2, nullptr, "key 2\n", "10 Party -SELECT -CHECKISACHAR !30\n",
       {"2", "yes"}, nullptr},
      {"-SELECT B selects slot 11, which holds nobody", 2, nullptr, "key B\n", "10 Party -SELECT -CHECKPC !30\n",
       {"11", "yes"}, nullptr},
      {"-SELECT 0 asks for the slot by number", 2, nullptr, "key 0\ntext 2\nkey RETURN\n",
       "10 Party -SELECT -CHECKISACHAR !30\n", {"", "1: Aldric", "2: Wren", "Which? yes"}, nullptr},
      {"-SELECT with a conversation keyword jumps to its tag", 2, nullptr, "key X\n",
       "5 AddKeyWords X 30\n10 Party -SELECT -CHECK 20\n", {"yes"}, nullptr},
      {"-SPLITENDTURNS does nothing while the party is whole", 2, nullptr, nullptr, "10 Party -SPLITENDTURNS\n",
       {"no"}, nullptr},
  };
  // The order matters: the party must exist before setup can reach into its slots, and keys must
  // be queued before Run, which consumes them. Every row gets a new party, so its changes do not
  // reach the next one.
  for (const PartyCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(StartWithParty(c.members));
    // Runs after StartWithParty because it edits the members and fields of the game that the
    // script is about to use.
    if (c.setup) c.setup(game);
    if (c.keys) {
      ASSERT_EQ(plat::HeadlessAppendScript(c.keys), 1);
    }
    // The tags 20 and 30 are added here, so a row's own extra statements must use tags below 20 to
    // run before the shared ending.
    ASSERT_NO_FATAL_FAILURE(Run(std::string(c.script) + kYesNo));
    // Ending a statement early, or printing a message and going on as -GETPCTYPE ALIVE does, is no
    // failure of the run.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(script_test::Lines(printed), c.printed);
    // Runs last, so it sees the state left by the whole script, not only by the option under test.
    if (c.check) c.check(game);
  }
}

// Here the statement itself is wrong, in contrast to options that merely find nobody and let the
// script continue.
TEST_F(PartyScriptTest, RefusedStatementsEndTheRun) {
  // The game starts without a party, as the "No party" row shows, so rows about later options
  // first build one with -ADDPC. The same start makes -CHECK 30 pass on to -BOGUS, and makes
  // -CHECK !77 try its missing tag. Wrapped to 32 bits, 4294967297 would become column 1 and
  // -4294967294 row 2, both on the map; held at the limits they are refused. On a map 40 wide the
  // last column is 39, so 40 is already outside. With both cells wrong, the width is reported
  // first.
  const ScriptRefusal cases[] = {
      {"10 Party -ADDPC pcwren.dat 0\n", "SCRIPT ERROR (Party -ADDPC): An ID is required"},
      {"10 Party -ADDPC pcwren.dat\n", "SCRIPT ERROR (Party -ADDPC): Argument underrun"},
      // A script's file name stays inside the data set.
      {"10 Party -ADDPC ..\\save\\pc.dat 5\n", "SCRIPT ERROR (Party -ADDPC): Failed to load DATA1\\..\\save\\pc.dat"},
      {"10 Party -STARTCHAR\n", "SCRIPT ERROR (Party -MOVEBYDEF): Argument underrun"},
      {"10 Party -CHECK 30 -BOGUS\n", "SCRIPT ERROR (Party): Invalid option: -BOGUS"},
      {"10 Party -CTOPC 1 1\n", "SCRIPT ERROR (Party -CTOPC): No party"},
      {"10 Party -CHECK !77\n", "SCRIPT ERROR (Party -CHECK): Invalid tag 77"},
      {"10 Party -ADDPC pcwren.dat 9 -MOVEBYDEF 44\n", "SCRIPT ERROR (Party -MOVEBYDEF): Invalid DEF tag 44"},
      {"5 Def 1 2 3\n10 Party -ADDPC pcwren.dat 9 -MOVEBYDEF 5\n",
       "SCRIPT ERROR (Party -MOVEBYDEF): Low or uneven number of args: 3"},
      // A cell's number is held to 32 bits, never wrapped back onto the map.
      {"5 Def 4294967297 2\n10 Party -ADDPC pcwren.dat 9 -MOVEBYDEF 5\n",
       "SCRIPT ERROR (Party -MOVEBYDEF): Width out of range (2147483647, width 40)"},
      {"5 Def 1 -4294967294\n10 Party -ADDPC pcwren.dat 9 -MOVEBYDEF 5\n",
       "SCRIPT ERROR (Party -MOVEBYDEF): Height out of range (-2147483648, height 30)"},
      {"10 Party -ADDPC pcwren.dat 9 -CTOPC 99 1\n", "SCRIPT ERROR (Party -CTOPC): Could not get creature: 99"},
      {"10 Party -ADDPC pcwren.dat 9 -CTOPC 1 4\n", "SCRIPT ERROR (Party -CTOPC): Could not get party member: 4"},
      {"10 Party -ADDPC pcwren.dat 9 -CHECKID 9\n", "SCRIPT ERROR (Party -CHECKID): Argument underrun"},
      {"10 Party -ADDPC pcwren.dat 9 -CHECKSAVESPC 99 30\n",
       "SCRIPT ERROR (Party -CHECKSAVESPC): Could not get creature: 99"},
      // A map ID at the edges of 32 bits names no creature; its position is
      // never worked out from it.
      {"10 Party -ADDPC pcwren.dat 9 -CHECKSAVESPC -2147483648 30\n",
       "SCRIPT ERROR (Party -CHECKSAVESPC): Could not get creature: -2147483648"},
      {"10 Party -ADDPC pcwren.dat 9 -CHECKSAVESPC -1 30\n",
       "SCRIPT ERROR (Party -CHECKSAVESPC): Could not get creature: -1"},
      {"10 Party -ADDPC pcwren.dat 9 -CHECKSAVESPC 2147483647 30\n",
       "SCRIPT ERROR (Party -CHECKSAVESPC): Could not get creature: 2147483647"},
      {"10 Party -ADDPC pcwren.dat 9 -GETACHAR -SWAPPOS P9\n",
       "SCRIPT ERROR (Party -SWAPPOS): Could not get party member 9"},
      // A cell past 16 bits is off the map, not cut onto it (65541 would be 5).
      {"10 Party -ADDPC pcwren.dat 9 -GETACHAR -SWAPPOS 65541 65541\n",
       "SCRIPT ERROR (Party -SWAPPOS): Width out of range (65541, width 40)"},
      {"10 Party -ADDPC pcwren.dat 9 -GETACHAR -SWAPPOS 5 65541\n",
       "SCRIPT ERROR (Party -SWAPPOS): Height out of range (65541, height 30)"},
      {"10 Party -ADDPC pcwren.dat 9 -GETACHAR -SWAPPOS -1 5\n",
       "SCRIPT ERROR (Party -SWAPPOS): Width out of range (-1, width 40)"},
      {"10 Party -ADDPC pcwren.dat 9 -GETACHAR -SWAPPOS 40 5\n",
       "SCRIPT ERROR (Party -SWAPPOS): Width out of range (40, width 40)"},
  };
  ExpectRefusals(cases);
}

// The word SAVED in place of a file name asks for the character that the script creature carries.
// None has been set here, so there is nothing to add.
TEST_F(PartyScriptTest, AddingASavedCharacterNeedsTheScriptCreature) {
  ASSERT_NO_FATAL_FAILURE(StartWithParty(1));
  ASSERT_NO_FATAL_FAILURE(Run("10 Party -ADDPC SAVED 5\n20 M never\n"));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(script_test::Lines(printed), (Lines{"SCRIPT ERROR: Line 0", "ERROR (RunScript): Could not run script"}));
}

// Follows one character from the party to a creature's definition and back. At each step a single
// place should hold it, since the definition's flag marks ownership and not a mere reference.
TEST_F(PartyScriptTest, AddingASavedCharacterTakesTheOneTheCreatureCarries) {
  ASSERT_NO_FATAL_FAILURE(StartWithParty(2));
  // Slot 2's character is carried by Jory's definition, as a member left
  // behind on the map is; the script takes it back from there.
  CGPC* carried = Member(2);
  // The pointer has to be fetched before this call, because the slot can no longer supply it
  // afterwards. Emptying the slot leaves the character itself alive, and it frees the place that
  // the script is expected to fill again.
  ASSERT_EQ(game->party->Set(2, nullptr), 1);
  // List positions count from 0 and map IDs from 1, so position 3 is creature 4, the same one that
  // the -CTOPC row uses.
  auto* jory = static_cast<CGCreature*>(game->creatures->GetAt(3));
  // Both checks are fatal because the lines below write through these pointers.
  ASSERT_NE(jory, nullptr);
  ASSERT_NE(jory->def, nullptr);
  // The pointer and the flag are set as a pair: the pointer says which character is carried, and
  // the flag says that the definition owns it.
  jory->def->pc = carried;
  jory->def->defFlags |= kDefOwnsCharacter;
  // -ADDPC SAVED is given no creature in its arguments; it looks only at this field, so it must be
  // set before Run.
  game->scriptCreature = jory;
  ASSERT_NO_FATAL_FAILURE(Run("10 Party -ADDPC SAVED 907\n"));
  EXPECT_EQ(result, 1);
  // The pointers are compared, not the names, so a copy of the character would fail here. It also
  // shows that the emptied slot 2 was used again.
  EXPECT_EQ(Member(2), carried);
  // The ID in the statement replaces the one the character had before, also for a character that
  // is taken back.
  EXPECT_EQ(carried->id, 907);
  // The handover has to clear both the pointer and the flag. If either stayed, the definition
  // would still lay claim to a character that the party now holds.
  EXPECT_EQ(jory->def->pc, nullptr);
  EXPECT_FALSE(jory->def->defFlags & kDefOwnsCharacter);
}

}  // namespace
