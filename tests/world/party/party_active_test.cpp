// The party of a demo game: its creation, the choice of the active character
// and what goes with the role (flags, icon, vehicle), the temporary switch a
// power makes, merged delays, and the amount and direction prompts.
#include "world/party/party_active.h"

#include <gtest/gtest.h>

#include <string>

#include "gamedata/objects/byte_lists.h"
#include "gamedata/rules/facing.h"
#include "world/game/game_codes.h"
#include "world/combat/combat_fixture.h"
#include "world/objects/vehicle_list.h"
#include "world/party/party_input.h"
#include "world/party/party_members_fixture.h"
#include "world/party/party_place.h"
#include "world/party/party_split.h"
#include "world/turns/party_turns.h"

namespace {

// The fixture's party has four slots, with pc in 1, Bo in 2, Cy in 3 and slot 4 left empty. Tests
// call MakeParty inside ASSERT_NO_FATAL_FAILURE because an ASSERT in a helper ends only the
// helper, and the test would go on with a half-built party.
class PartyActiveTest : public CombatTest {
 protected:
  // The demo's character in slot 1 and two more members beside it.
  void MakeParty() {
    // The size has to be set before CreateParty, which returns 1 without making a list when the
    // game allows no party. That is why the pointer is checked as well as the result.
    game->partySize = 4;
    ASSERT_EQ(CreateParty(game), 1);
    ASSERT_NE(game->party, nullptr);
    ASSERT_EQ(Member(game->party, 1), pc);
    // Both members start in the party's own cell with 10 hit points. The last value is the icon,
    // so 201 in partyIcon means Bo is active.
    MemberSpec bo{"Bo", 10, static_cast<int16_t>(game->partyColumn), static_cast<int16_t>(game->partyRow), 1, 201};
    MemberSpec cy{"Cy", 10, static_cast<int16_t>(game->partyColumn), static_cast<int16_t>(game->partyRow), 1, 202};
    game->party->Set(2, MakeMember(bo));
    game->party->Set(3, MakeMember(cy));
    // The tests follow the flags by comparing pointers. Without a list here, those checks would
    // compare null with null and prove nothing.
    if (!pc->flags) pc->flags = new CBList;
  }
  std::string Choose(int slot, int* result) {
    return CaptureOutput([&] { *result = SetActiveChar(game, slot); });
  }
};

// CreateParty returns 1 when no party is allowed, when it makes one and when one exists already,
// so the result alone cannot tell these apart. The test looks at game->party after each call.
TEST_F(PartyActiveTest, CreatePartyPutsTheActiveCharacterFirst) {
  game->partySize = 0;
  EXPECT_EQ(IsPartyAllowed(game), 0);
  EXPECT_EQ(CreateParty(game), 1);  // not allowed: nothing to do
  EXPECT_EQ(game->party, nullptr);
  game->partySize = 3;
  EXPECT_EQ(IsPartyAllowed(game), 1);
  EXPECT_EQ(GetPartyMaxSize(game), 3);
  ASSERT_EQ(CreateParty(game), 1);
  ASSERT_NE(game->party, nullptr);
  EXPECT_EQ(game->party->GetSize(), 3);
  EXPECT_EQ(Member(game->party, 1), game->activeChar);
  CVPList* party = game->party;
  EXPECT_EQ(CreateParty(game), 1);  // one party only
  EXPECT_EQ(game->party, party);
}

// A refused slot still gives result 1; only a missing party gives 0. A refusal shows in the
// printed text and in activeChar staying pc, so each case checks both.
TEST_F(PartyActiveTest, SetActiveCharRefusesWhoCannotAct) {
  int result = -1;
  EXPECT_EQ(Choose(1, &result), "ERROR (SetActiveChar): No party\n");
  EXPECT_EQ(result, 0);
  ASSERT_NO_FATAL_FAILURE(MakeParty());
  struct Case {
    const char* name;
    int slot;
    // This is null where the slot number alone causes the refusal. The lambdas capture nothing,
    // which lets them convert to a plain function pointer.
    void (*change)(CGCreature*);
    const char* printed;
  };
  const Case cases[] = {
      {"slot 0", 0, nullptr, "INVALID\n"},
      {"an empty slot", 4, nullptr, "INVALID\n"},
      {"past the list", 5, nullptr, "INVALID\n"},
      {"dead", 2, [](CGCreature* b) { b->hp = 0; }, "INVALID (DEAD)\n"},
      {"asleep", 2, [](CGCreature* b) { b->asleep = 2; }, "INVALID (ASLEEP)\n"},
      {"delayed", 2, [](CGCreature* b) { b->delay = 1; }, "INVALID (DELAYED)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGCreature* body = Member(game->party, 2)->body;
    // All cases share Bo's body, so it is restored each time. Otherwise the hit points of 0 from
    // the "dead" case would carry over into "asleep" and "delayed".
    body->hp = 10, body->asleep = 0, body->delay = 0;
    if (c.change) c.change(body);
    EXPECT_EQ(Choose(c.slot, &result), c.printed);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(game->activeChar, pc);
  }
}

TEST_F(PartyActiveTest, TheNewActiveCharacterTakesTheFlagsTheIconAndTheVehicle) {
  ASSERT_NO_FATAL_FAILURE(MakeParty());
  CBList* gameFlags = pc->flags;
  // The boat is on no map and the test keeps ownership of it, hence the delete at the end.
  CGVehicle* boat = CreateVehicle(game, 1);  // the demo's boat, on no map
  ASSERT_NE(boat, nullptr);
  pc->vehicle = boat;
  int result = -1;
  const std::string printed = Choose(3, &result);
  EXPECT_EQ(result, 1);
  // Only the name and its line break are compared; text printed after them is left open.
  EXPECT_EQ(printed.substr(0, 3), "Cy\n");
  CGPC* cy = Member(game->party, 3);
  EXPECT_EQ(game->activeChar, cy);
  EXPECT_EQ(cy->flags, gameFlags);
  // The list moves rather than being shared: the same pointer turns up at Cy and pc is left with
  // null, so one of the two holds it at a time.
  EXPECT_EQ(pc->flags, nullptr);
  EXPECT_EQ(cy->vehicle, boat);
  EXPECT_EQ(pc->vehicle, nullptr);

  // Choosing the active character again keeps its seat.
  EXPECT_EQ(Choose(3, &result).substr(0, 3), "Cy\n");
  EXPECT_EQ(cy->vehicle, boat);
  // Choosing a member hands over the vehicle too. Taking the boat from Cy first keeps it from
  // passing to Bo, who would be left pointing at it after the delete.
  cy->vehicle = nullptr;
  EXPECT_EQ(Choose(2, &result).substr(0, 3), "Bo\n");
  EXPECT_EQ(game->partyIcon, 201);
  EXPECT_EQ(Member(game->party, 2)->flags, gameFlags);
  delete boat;
}

// A whole party stands in one cell: a member whose body was left where it
// joined (an NPC who joined a step away) takes the party's cell and facing
// as it becomes the active character; the party does not move to it.
TEST_F(PartyActiveTest, TheNewActiveBodyStandsWhereTheWholePartyStands) {
  ASSERT_NO_FATAL_FAILURE(MakeParty());
  const int column = game->partyColumn, row = game->partyRow;
  CGPC* bo = Member(game->party, 2);
  // Bo is put one column and one row away, so that a party moving to its new active member would
  // show up as a changed partyColumn or partyRow.
  bo->body->head.x = static_cast<int16_t>(column + 1);
  bo->body->head.y = static_cast<int16_t>(row - 1);
  int result = -1;
  Choose(2, &result);
  ASSERT_EQ(result, 1);
  ASSERT_EQ(game->activeChar, bo);
  EXPECT_EQ(game->partyColumn, column);
  EXPECT_EQ(game->partyRow, row);
  EXPECT_EQ(bo->body->head.x, column);
  EXPECT_EQ(bo->body->head.y, row);
  EXPECT_EQ(bo->body->head.facing, game->partyFacing);

  // The same when the active member falls and the first able one takes over.
  pc->body->head.x = static_cast<int16_t>(column - 1);
  // With Bo at 0 hit points the search begins at slot 1 and finds pc, who was just moved a column
  // away and must be brought back to the party's cell.
  bo->body->hp = 0;
  CaptureOutput([&] { EXPECT_EQ(CheckSwitchActiveChar(game), 1); });
  ASSERT_EQ(game->activeChar, pc);
  EXPECT_EQ(game->partyColumn, column);
  EXPECT_EQ(pc->body->head.x, column);
  EXPECT_EQ(pc->body->head.y, row);
}

// Unlike SetActiveChar, the temporary switch leaves the flags with their holder and takes the
// party to the member's cell. It also accepts a delayed member, which SetActiveChar refuses.
TEST_F(PartyActiveTest, APowerSwitchesToAMemberAndBack) {
  ASSERT_NO_FATAL_FAILURE(MakeParty());
  CBList* gameFlags = pc->flags;
  const int16_t icon = game->partyIcon;
  CGPC* bo = Member(game->party, 2);
  bo->body->head.x = static_cast<int16_t>(game->partyColumn + 2);
  // The delays trade places: Bo's 4 becomes autoTurns and the game's 1 is stored in pc's body.
  // Switching back puts the 1 into autoTurns again.
  bo->body->delay = 4;
  const int column = game->partyColumn, row = game->partyRow;
  game->autoTurns = 1;
  EXPECT_EQ(SwitchActivePCTemp(game, nullptr), 0);
  ASSERT_EQ(SwitchActivePCTemp(game, bo), 1);
  EXPECT_EQ(game->activeChar, bo);
  EXPECT_EQ(bo->flags, nullptr);  // the flags stay where they were
  EXPECT_EQ(game->partyColumn, column + 2);
  EXPECT_EQ(game->autoTurns, 4);
  EXPECT_EQ(game->partyIcon, 201);
  EXPECT_EQ(pc->body->head.x, column);
  EXPECT_EQ(pc->body->head.y, row);
  EXPECT_EQ(pc->body->delay, 1);
  ASSERT_EQ(SwitchActivePCTemp(game, pc), 1);
  EXPECT_EQ(game->activeChar, pc);
  EXPECT_EQ(pc->flags, gameFlags);
  EXPECT_EQ(game->partyIcon, icon);
  EXPECT_EQ(game->partyColumn, column);
  EXPECT_EQ(game->autoTurns, 1);
}

// The split party's change of turn: each member's icon, delay, move and
// terrain effect state go with it and come back on its next turn.
TEST_F(PartyActiveTest, HandingOverTheTurnKeepsEachMembersTurnWithIt) {
  ASSERT_NO_FATAL_FAILURE(MakeParty());
  game->splitSlot = 1;  // the turn passes from member to member only in a split party
  CGPC* bo = Member(game->party, 2);
  bo->body->head.x = static_cast<int16_t>(game->partyColumn + 1);
  bo->body->head.facing = kFacingWest;
  bo->body->delay = 2;
  // In order, these values arrive in movedThisTurn, terrainEffectDelay, terrainEffectID,
  // bankedDelay and frequency. They differ from each other and from the game's own values set
  // below, so a mixed-up or skipped field is noticed.
  bo->turnState = {DirectionCode(kFacingSouth), 3, 7, 4, 5};
  const int column = game->partyColumn;
  SetPartyFacing(game, kFacingNorth);
  SetPartyIcon(game, 150);
  game->autoTurns = 1;
  SetMovedThisTurn(game, kMovedUp);
  game->terrainEffectDelay = 6, game->terrainEffectID = 9;
  game->terrainEffect.bankedDelay = 1, game->terrainEffect.frequency = 2;

  HandOverTurn(game, bo);
  EXPECT_EQ(game->activeChar, bo);
  EXPECT_EQ(game->partyColumn, column + 1);
  EXPECT_EQ(game->partyFacing, kFacingWest);
  EXPECT_EQ(game->partyIcon, 201);
  EXPECT_EQ(game->autoTurns, 2);
  EXPECT_EQ(game->movedThisTurn, DirectionCode(kFacingSouth));
  EXPECT_EQ(game->terrainEffectDelay, 3);
  EXPECT_EQ(game->terrainEffectID, 7);
  EXPECT_EQ(game->terrainEffect.bankedDelay, 4);
  EXPECT_EQ(game->terrainEffect.frequency, 5);
  // The icon in use is stored in the outgoing member's own definition. This is how 150 returns as
  // partyIcon when pc gets the turn back.
  EXPECT_EQ(pc->body->def->head.tile, 150);
  EXPECT_EQ(pc->body->delay, 1);

  HandOverTurn(game, pc);
  EXPECT_EQ(game->partyColumn, column);
  EXPECT_EQ(game->partyIcon, 150);
  EXPECT_EQ(game->autoTurns, 1);
  EXPECT_EQ(game->movedThisTurn, kMovedUp);
  EXPECT_EQ(game->terrainEffectDelay, 6);
  EXPECT_EQ(game->terrainEffectID, 9);
  EXPECT_EQ(game->terrainEffect.bankedDelay, 1);
  EXPECT_EQ(game->terrainEffect.frequency, 2);
  // Giving the turn back also writes the game's values into Bo's turnState, ready for Bo's next
  // turn.
  EXPECT_EQ(bo->turnState.moved, DirectionCode(kFacingSouth));
  EXPECT_EQ(bo->turnState.terrainEffect, 7);
}

TEST_F(PartyActiveTest, DelaysMergeIntoTheGamesAndMembersAreFoundByCell) {
  ASSERT_NO_FATAL_FAILURE(MakeParty());
  CGPC* bo = Member(game->party, 2);
  CGPC* cy = Member(game->party, 3);
  // The merge takes the longest delay and does not add them up: from 3 in the game, 5 for Bo and 2
  // for Cy it makes 5, not 10. The members' delays are then cleared so that they are not waited
  // out twice.
  bo->body->delay = 5;
  cy->body->delay = 2;
  cy->pcFlags |= kPCWaiting;
  game->autoTurns = 3;
  MergePartyDelays(game);
  EXPECT_EQ(game->autoTurns, 5);
  EXPECT_EQ(bo->body->delay, 0);
  EXPECT_EQ(cy->body->delay, 0);
  EXPECT_FALSE(cy->pcFlags & kPCWaiting);

  cy->body->head.x = 2, cy->body->head.y = 3;
  EXPECT_EQ(GetPartyMemberAt(game, 2, 3), cy);
  EXPECT_EQ(IsPartyMemberAt(game, 2, 3), 1);
  // Cy keeps the slot and the cell, but without hit points counts neither as standing there nor as
  // living.
  cy->body->hp = 0;
  EXPECT_EQ(IsPartyMemberAt(game, 2, 3), 0);
  EXPECT_EQ(GetLivingPartyMember(game, 3), nullptr);
  EXPECT_EQ(GetLivingPartyMember(game, 2), bo);
  // Bo still has hit points here; a nonzero state is enough to be left out. Slot 9, past the list,
  // gives null as well.
  bo->body->head.state = 1;
  EXPECT_EQ(GetLivingPartyMember(game, 2), nullptr);
  EXPECT_EQ(GetLivingPartyMember(game, 9), nullptr);
}

TEST_F(PartyActiveTest, TheGameIsOverOnlyWhenNobodyLives) {
  ASSERT_NO_FATAL_FAILURE(MakeParty());
  pc->body->hp = 0;
  EXPECT_EQ(CheckGameOverDead(game), 0);
  EXPECT_EQ(game->playing, 1);
  Member(game->party, 2)->body->hp = 0;
  // Hit points below zero count as dead just like zero. With this last member gone the check
  // clears playing, which it left at 1 while Bo and Cy lived.
  Member(game->party, 3)->body->hp = -1;
  QueueKeys("key SPACE\n");
  int result = -1;
  CaptureOutput([&] { result = CheckGameOverDead(game); });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(game->playing, 0);
}

TEST_F(PartyActiveTest, TheAmountAndDirectionPrompts) {
  struct AmountCase {
    const char* keys;
    int result;
    int amount;
  };
  // RETURN alone gives 0 and leaves the amount at its starting -7. The letter a, in either case,
  // takes the whole 12 passed as the limit, and a number too large for an int stops at 2147483647.
  const AmountCase amounts[] = {{"key RETURN\n", 0, -7},
                                {"text a\nkey RETURN\n", 1, 12},
                                {"text A\nkey RETURN\n", 1, 12},
                                {"text 5\nkey RETURN\n", 1, 5},
                                {"text 99999999999\nkey RETURN\n", 1, 2147483647}};
  for (const AmountCase& c : amounts) {
    SCOPED_TRACE(c.keys);
    QueueKeys(c.keys);
    int amount = -7;
    EXPECT_EQ(InputAmount(&amount, 12), c.result);
    EXPECT_EQ(amount, c.amount);
  }
  struct DirCase {
    const char* keys;
    int result;
    int direction;
    const char* printed;
  };
  // Another key such as Q prints NONE!, returns 0 and leaves the direction at -1, so a caller must
  // look at the result before using the direction.
  const DirCase directions[] = {{"key UP\n", 1, kSplitNorth, "NORTH\n"}, {"key RIGHT\n", 1, kSplitEast, "EAST\n"},
                                {"key DOWN\n", 1, kSplitSouth, "SOUTH\n"}, {"key LEFT\n", 1, kSplitWest, "WEST\n"},
                                {"key SPACE\n", 1, kSplitHere, "HERE\n"},  {"key Q\n", 0, -1, "NONE!\n"}};
  for (const DirCase& c : directions) {
    SCOPED_TRACE(c.keys);
    QueueKeys(c.keys);
    int direction = -1;
    int result = -1;
    EXPECT_EQ(CaptureOutput([&] { result = GetDirKey(&direction); }), c.printed);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(direction, c.direction);
  }
}

}  // namespace
