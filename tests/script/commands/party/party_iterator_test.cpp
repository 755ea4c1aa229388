// The script command PartyIterator on the demo game: a loop visits each
// living member on the map as the active character and gives the role back
// to the one who began it; the iterator is the game's and goes at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/character/character.h"
#include "gamedata/character/point_counters.h"
#include "gamedata/objects/objects.h"
#include "script/commands/party/party_fixture.h"
#include "script/dispatch/script_call.h"
#include "script/script_game_fixture.h"
#include "world/game/game_codes.h"
#include "world/game/saves/game_save.h"
#include "world/game/game.h"
#include "world/party/party_active.h"
#include "world/party/party_list.h"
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

// No script word takes a member out of the party: only the party menu's
// Remove, Delete and Disband, keys of the player, do, and a load, which
// makes a new party list (a death lays the member down in its slot, a split
// keeps every slot). A stand-in command takes one out as a later word or a
// plug-in would, closing the gap as Remove does: the member of slot
// leaveSlot, once, while the member of slot atVisit acts for the loop.
struct LeaveInLoop {
  int leaveSlot = 0;
  int atVisit = 0;
  std::vector<std::unique_ptr<CGPC>> gone;
};
LeaveInLoop* leaveInLoop = nullptr;

int LeaveTheParty(CScriptCall& call) {
  CGame* game = call.game;
  LeaveInLoop* leave = leaveInLoop;
  if (!leave || !leave->gone.empty() || !game->party) return 1;
  if (GetPartyPosition(game->party, game->activeChar) != leave->atVisit) return 1;
  CGPC* member = GetPartyMemberByPos(game->party, leave->leaveSlot);
  if (!member || member == game->activeChar) return 1;
  game->party->Set(leave->leaveSlot, nullptr);
  ClosePartyGap(game->party, leave->leaveSlot - 1);
  leave->gone.emplace_back(member);
  return 1;
}

TEST_F(PartyScriptTest, AMemberWhoLeavesInsideTheLoopEndsNoVisitOfTheOthers) {
  struct LeaveCase {
    const char* name;
    int leaveSlot;  // 0: the last member
    int atVisit;
    int smallest;  // the smallest party the case has a leave in
    int visitsLess;
  };
  const LeaveCase cases[] = {
      {"one not yet visited leaves: it is not visited, each other once", 0, 1, 2, 1},
      {"one already visited leaves: each member after it is still visited once", 2, 3, 3, 0},
  };
  const script_test::StandIn standIn("Pos", LeaveTheParty);
  for (const LeaveCase& c : cases) {
    for (int size = 1; size <= 4; ++size) {
      SCOPED_TRACE(std::string(c.name) + ", a party of " + std::to_string(size));
      ASSERT_NO_FATAL_FAILURE(StartWithParty(size));
      LeaveInLoop leave;
      leave.leaveSlot = c.leaveSlot ? c.leaveSlot : size;
      leave.atVisit = c.atVisit;
      leaveInLoop = &leave;
      CGPC* start = game->activeChar;
      ASSERT_NO_FATAL_FAILURE(Run("10 PartyIterator -INIT\n20 PartyIterator -ETAG 60\n30 M visit\n40 Pos 5 7 50\n"
                                  "50 GOTO 20\n60 M done\n"));
      leaveInLoop = nullptr;
      EXPECT_EQ(result, 1) << printed;
      const int left = size >= c.smallest ? 1 : 0;
      ASSERT_EQ(static_cast<int>(leave.gone.size()), left);
      const std::vector<std::string> lines = script_test::Lines(printed);
      // A lone character has no party to loop over.
      const int visits = size == 1 ? 0 : size - (left ? c.visitsLess : 0);
      EXPECT_EQ(std::count(lines.begin(), lines.end(), "visit"), visits) << printed;
      EXPECT_EQ(std::count(lines.begin(), lines.end(), "done"), 1) << printed;
      EXPECT_EQ(game->activeChar, start);
      EXPECT_EQ(game->partyIterator, nullptr);
      const int members = size - left;
      if (game->party) { EXPECT_EQ(CountPartyMembers(game->party, kCountPresent), members); }
      printed += CaptureOutput([&] {
        ASSERT_EQ(SaveGame(game), 1);
        ASSERT_EQ(game->LoadGame(nullptr), GameLoad::kLoaded);
      });
      if (size > 1) {
        ASSERT_NE(game->party, nullptr) << printed;
        EXPECT_EQ(CountPartyMembers(game->party, kCountPresent), members) << printed;
      }
      ASSERT_NE(game->activeChar, nullptr);
    }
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
