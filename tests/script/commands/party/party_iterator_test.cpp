// The script command PartyIterator on the demo game: a loop visits each
// living member on the map as the active character and gives the role back
// to the one who began it; the iterator is the game's and goes at the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/character/character.h"
#include "gamedata/character/point_counters.h"
#include "gamedata/objects/objects.h"
#include "script/commands/party/party_fixture.h"
#include "world/game/game.h"
#include "world/party/party_active.h"
#include "world/party/party_place.h"

namespace {

using Lines = std::vector<std::string>;

// Each member visited prints its name (-PNAME) and which slot's member is
// active then (slot 2 a rogue, slot 3 made a mage); the one who takes the
// role back at the end prints its name too.
const char* const kLoop =
    "20 PartyIterator -INIT\n"
    "30 PartyIterator -ETAG 60 -PNAME\n"
    "40 Check CLASS == 3 45\n"
    "41 Check CLASS == 2 47\n"
    "42 M slot1\n"
    "43 GOTO 30\n"
    "45 M slot2\n"
    "46 GOTO 30\n"
    "47 M slot3\n"
    "48 GOTO 30\n"
    "60 M done\n";

struct IteratorCase {
  const char* name;
  int members;
  void (*setup)(CGame* game);
  Lines printed;
};

TEST_F(PartyScriptTest, TheLoopVisitsEachLivingMemberAndGivesTheRoleBack) {
  const IteratorCase cases[] = {
      {"three members in slot order", 3, nullptr,
       {"Aldric:", "slot1", "Wren:", "slot2", "Wren:", "slot3", "Aldric:", "done"}},
      {"a dead member is passed over", 3, [](CGame* g) { GetPartyMemberByPos(g->party, 2)->body->hp = 0; },
       {"Aldric:", "slot1", "Wren:", "slot3", "Aldric:", "done"}},
      {"a member off the map is passed over", 3,
       [](CGame* g) { GetPartyMemberByPos(g->party, 3)->body->head.state = kObjectOffMap; },
       {"Aldric:", "slot1", "Wren:", "slot2", "Aldric:", "done"}},
      {"begun by another member, it still starts at slot 1 and gives the role back", 3,
       [](CGame* g) { ChangeActiveMember(g, GetPartyMemberByPos(g->party, 2)); },
       {"Aldric:", "slot1", "Wren:", "slot2", "Wren:", "slot3", "Wren:", "done"}},
      {"without a party the loop ends at once", 1, nullptr, {"done"}},
  };
  for (const IteratorCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(StartWithParty(c.members));
    if (c.members >= 3) Member(3)->classID = 2;
    if (c.setup) c.setup(game);
    CGPC* start = game->activeChar;
    const int16_t icon = game->partyIcon;
    ASSERT_NO_FATAL_FAILURE(Run(kLoop));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(script_test::Lines(printed), c.printed);
    EXPECT_EQ(game->activeChar, start);
    EXPECT_EQ(game->partyIcon, icon);
    EXPECT_EQ(game->partyIterator, nullptr);
    EXPECT_TRUE(game->scriptObject.IsNone());
  }
}

TEST_F(PartyScriptTest, ACharacterCommandInTheLoopReachesEveryMember) {
  ASSERT_NO_FATAL_FAILURE(StartWithParty(3));
  ASSERT_NO_FATAL_FAILURE(Run("10 PartyIterator -INIT\n20 PartyIterator -ETAG 50\n30 GivePointCM -GR 4 -PTS 2\n"
                              "40 GOTO 20\n50 M done\n"));
  EXPECT_EQ(result, 1);
  for (int slot = 1; slot <= 3; ++slot) {
    SCOPED_TRACE(slot);
    const CGPC* member = Member(slot);
    ASSERT_NE(member->pointMods, nullptr);
    ASSERT_NE(member->pointMods->GetHead(), nullptr);
    EXPECT_EQ(member->pointMods->GetHead()->points, 2);
    EXPECT_EQ(member->pointMods->GetHead()->group, 4);
  }
}

TEST_F(PartyScriptTest, CheckSplitVisitsOnlyTheCharacterActiveAtTheStart) {
  ASSERT_NO_FATAL_FAILURE(StartWithParty(3));
  ChangeActiveMember(game, Member(2));
  game->splitSlot = 2;
  ASSERT_NO_FATAL_FAILURE(Run("10 PartyIterator -INIT\n20 PartyIterator -ETAG 50 -CHECKSPLIT -PNAME\n"
                              "30 M body\n40 GOTO 20\n50 M done\n"));
  game->splitSlot = 0;
  EXPECT_EQ(result, 1);
  EXPECT_EQ(script_test::Lines(printed), (Lines{"Wren:", "body", "done"}));
  EXPECT_EQ(game->activeChar, Member(2));
}

TEST_F(PartyScriptTest, TheIteratorIsFreedWithTheGameWhenALoopIsLeftUnfinished) {
  ASSERT_NO_FATAL_FAILURE(StartWithParty(2));
  ASSERT_NO_FATAL_FAILURE(Run("10 PartyIterator -INIT\n20 PartyIterator -INIT\n30 PartyIterator -PNAME\n"));
  EXPECT_EQ(result, 1);
  ASSERT_NE(game->partyIterator, nullptr);
  EXPECT_EQ(game->scriptObject.Get<CPartyIterator>(), game->partyIterator);
  // The sanitizer build reports the iterator if the game's end leaves it.
}

TEST_F(PartyScriptTest, IteratorRefusals) {
  const ScriptRefusal cases[] = {
      {"10 PartyIterator -PNAME\n", "SCRIPT ERROR (PartyIterator): Could not get iterator object"},
      {"10 PartyIterator -INIT\n20 PartyIterator -ETAG\n", "SCRIPT ERROR (PartyIterator -TAG): Argument underrun"},
      {"10 PartyIterator -ALL\n", "SCRIPT ERROR (PartyIterator): Invalid option: -ALL"},
      {"10 PartyIterator -INIT\n20 PartyIterator -ETAG 77\n", "SCRIPT ERROR (PartyIterator): Invalid tag 77"},
      {"10 Party -ACHARTOTARGET\n15 Party -ADDPC pcwren.dat 9 -ACHARTOTARGET\n20 PartyIterator -PNAME\n",
       "SCRIPT ERROR (PartyIterator): Script object is of kind character, not party iterator"},
  };
  ExpectRefusals(cases);
}

}  // namespace
