// The party-list helpers on members made in memory: the search that wraps
// past the last slot, members stacked on an able member's cell, the count
// and find modes, the top member, deaths, gaps and the class's skill table.
#include "world/party/party_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gamedata/objects/byte_lists.h"
#include "gamedata/objects/objects.h"
#include "gamedata/records_support.h"
#include "gamedata/tables/classes.h"
#include "world/party/party_members_fixture.h"

namespace {

// Checks the party-list helpers against small parties built in memory, with slots counted from 1
// and null leaving a slot empty. The tests set hit points, map state and hindrances directly on
// the members' bodies, call a helper, and compare its result, its out parameters and, through
// CaptureOutput, the exact text it prints. Several tests keep changing one party step by step, so
// the order of their statements matters. PartyPtr frees the members together with the list, so a
// member handed to a party must have no other owner.
TEST(PartyListTest, GetPartyMemberWrapsPastTheLastSlot) {
  PartyPtr party = MakeParty(4, {MakeMember("Ada"), MakeMember("Bo"), MakeMember("Cy", 0), MakeMember("Di", -3)});
  CGPC* found = nullptr;
  int slot = -1, wrapped = 0;
  // The search tries slots 3 and 4, whose hit points are 0 and -3, then goes round to slot 1 and
  // reports the wrap.
  ASSERT_EQ(GetPartyMember(party.get(), 3, &found, &slot, &wrapped), 1);
  EXPECT_EQ(found, Member(party.get(), 1));
  EXPECT_EQ(slot, 1);
  EXPECT_EQ(wrapped, 1);

  // The 1 left by the search above is cleared first, so the check holds whether the helper writes
  // 0 or leaves the variable alone.
  wrapped = 0;
  ASSERT_EQ(GetPartyMember(party.get(), 2, &found, &slot, &wrapped), 1);
  EXPECT_EQ(slot, 2);
  EXPECT_EQ(wrapped, 0);

  // Off the map or dead: nobody is found, and that is no error.
  Member(party.get(), 1)->body->head.state = kObjectOffMap;
  Member(party.get(), 2)->body->hp = 0;
  // Slots 3 and 4 were dead from the start, so the full circle now meets nobody able to act. The
  // call still returns 1, with slot 0 as the sign of no member, and it accepts null for the wrap
  // result.
  ASSERT_EQ(GetPartyMember(party.get(), 1, &found, &slot, nullptr), 1);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(slot, 0);
}

TEST(PartyListTest, GetPartyMemberRefusesWhatItCannotSearch) {
  PartyPtr empty = MakeParty(0, {});
  PartyPtr party = MakeParty(2, {MakeMember("Ada")});
  struct Case {
    const CVPList* party;
    int start;
    const char* printed;
  };
  const Case cases[] = {
      {nullptr, 1, "ERROR (GetPartyMember): Missing param(s)\n"},
      {party.get(), 0, "ERROR (GetPartyMember): Invalid party position 0\n"},
      {empty.get(), 1, "ERROR (GetPartyMember): Invalid party size 0\n"},
  };
  for (const Case& c : cases) {
    int result = -1;
    // Starts as a real member, so the null expected below shows that a refused search also clears
    // the caller's pointer.
    CGPC* found = Member(party.get(), 1);
    EXPECT_EQ(CaptureOutput([&] { result = GetPartyMember(c.party, c.start, &found, nullptr, nullptr); }), c.printed);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(found, nullptr);
  }
}

TEST(PartyListTest, AMemberOnAnAbleEarlierMembersCellIsStacked) {
  struct Case {
    const char* name;
    void (*change)(CVPList*);
    int slot;
    StackCheck result;
    const char* printed;
  };
  const Case cases[] = {
      {"slot 3 on slot 1's cell", [](CVPList*) {}, 3, StackCheck::kStacked, ""},
      {"slot 2 on its own cell", [](CVPList*) {}, 2, StackCheck::kAlone, ""},
      {"slot 1 asleep", [](CVPList* p) { Member(p, 1)->body->asleep = 2; }, 3, StackCheck::kAlone, ""},
      {"slot 1 off the map", [](CVPList* p) { Member(p, 1)->body->head.state = kObjectOffMap; }, 3, StackCheck::kAlone, ""},
      {"slot 1 dead", [](CVPList* p) { Member(p, 1)->body->hp = 0; }, 3, StackCheck::kAlone, ""},
      {"slot 1 asleep, slot 2 able on the cell",
       [](CVPList* p) {
         // Slot 1 shares the cell but is asleep. Bo moves from x 5 to x 4, so the check must go on
         // past the hindered member to find slot 2 on the same cell.
         Member(p, 1)->body->asleep = 1;
         Member(p, 2)->body->head.x = 4;
       },
       3, StackCheck::kStacked, ""},
      {"the first slot", [](CVPList*) {}, 1, StackCheck::kAlone, ""},
      {"an empty slot", [](CVPList*) {}, 4, StackCheck::kFailed, "ERROR (CheckStackedPM): Could not get char 4\n"},
      {"past the list", [](CVPList*) {}, 6, StackCheck::kFailed, "ERROR (CheckStackedPM): Invalid pos 6 greater than list size 5\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each case, because the changes would otherwise add up. Ada and Cy stand on
    // (4, 4) and Bo on (5, 4); slot 4 is empty and slot 5 is the last.
    PartyPtr party = MakeParty(5, {MakeMember("Ada", 10, 4, 4), MakeMember("Bo", 10, 5, 4), MakeMember("Cy", 10, 4, 4),
                                   nullptr, MakeMember("Di")});
    c.change(party.get());
    StackCheck result = StackCheck::kAlone;
    EXPECT_EQ(CaptureOutput([&] { result = CheckStackedPM(party.get(), c.slot); }), c.printed);
    EXPECT_EQ(result, c.result);
  }
  StackCheck result = StackCheck::kAlone;
  EXPECT_EQ(CaptureOutput([&] { result = CheckStackedPM(nullptr, 2); }), "ERROR (CheckStackedPM): Missing param(s)\n");
  EXPECT_EQ(result, StackCheck::kFailed);
}

// Slot 1 able, 2 waiting, 3 off the map and alive, 4 dead, 5 asleep and
// delayed, 6 empty, 7 paralysed (class 3).
PartyPtr MixedParty() {
  PartyPtr party = MakeParty(7, {MakeMember("Able"), MakeMember("Waiting"), MakeMember("Away"), MakeMember("Dead", 0),
                                 MakeMember("Sleeper"), nullptr, MakeMember("Stiff")});
  Member(party.get(), 2)->pcFlags |= kPCWaiting;
  Member(party.get(), 3)->body->head.state = kObjectOffMap;
  Member(party.get(), 5)->body->asleep = 3;
  Member(party.get(), 5)->body->delay = 1;
  // Paralysed legs count as a hindrance like sleep, but the member stays on the map and alive.
  Member(party.get(), 7)->body->legsParalysed = 2;
  Member(party.get(), 7)->classID = 3;
  return party;
}

TEST(PartyListTest, CountAndFindFollowTheirModes) {
  PartyPtr party = MixedParty();
  struct CountCase {
    int mode;
    int count;
  };
  // 1 present, 2 alive (off the map too), 3 ready (not waiting), other: on the map and alive.
  const CountCase counts[] = {{kCountPresent, 6}, {kCountAlive, 5}, {kCountReady, 3}, {kCountOnMap, 4}, {0, 4}};
  // Of seven slots, six hold a member. Leaving out Dead gives 5 alive, leaving out Away as well
  // gives 4 on the map, and leaving out Waiting gives 3 ready. Sleep and paralysis do not lower
  // the ready count.
  for (const CountCase& c : counts) EXPECT_EQ(CountPartyMembers(party.get(), c.mode), c.count) << c.mode;
  EXPECT_EQ(CountPartyMembers(nullptr, kCountPresent), 0);

  struct FindCase {
    int mode;
    int value;
    const char* name;  // null: none
  };
  // Where several members fit, the lowest slot wins: Sleeper in slot 5 is found as hindered before
  // Stiff in slot 7.
  const FindCase finds[] = {
      {kFindOffMap, 0, "Away"},   {kFindClass, 3, "Stiff"},   {kFindClass, 8, nullptr},
      {kFindAble, 0, "Able"},     {kFindHindered, 0, "Sleeper"}, {kFindDead, 0, "Dead"},
      {kFindSkill, 4, nullptr},   {kFindOnMap, 0, "Able"},
  };
  for (const FindCase& c : finds) {
    const CGPC* found = FindPartyMember(party.get(), c.mode, c.value);
    if (!c.name) {
      EXPECT_EQ(found, nullptr) << c.mode;
    } else {
      // Asserted rather than expected, since the next line reads through the pointer.
      ASSERT_NE(found, nullptr) << c.mode;
      EXPECT_STREQ(found->body->def->head.name, c.name) << c.mode;
    }
  }
  // Able skips the waiting member only through the turn cycle: waiting is no hindrance.
  Member(party.get(), 1)->body->asleep = 1;
  EXPECT_STREQ(FindPartyMember(party.get(), kFindAble, 0)->body->def->head.name, "Waiting");
  // Ada's place in slot 1 now comes before Sleeper in slot 5, so the same change moves both
  // answers.
  EXPECT_STREQ(FindPartyMember(party.get(), kFindHindered, 0)->body->def->head.name, "Able");
}

TEST(PartyListTest, TheTopMemberIsAMainCharacterBeforeAnyOther) {
  MemberSpec joined{"Joined", 10, 0, 0, 9};
  MemberSpec main{"Main", 10, 0, 0, 3};
  MemberSpec twin{"Twin", 10, 0, 0, 3};
  PartyPtr party = MakeParty(4, {MakeMember(joined), nullptr, MakeMember(main), MakeMember(twin)});
  // The id sets this member apart from the main characters, so its level 9 does not count against
  // their level 3.
  Member(party.get(), 1)->id = 5;
  // Main and Twin are both level 3, and the earlier slot wins the tie.
  EXPECT_STREQ(FindTopPartyMember(party.get())->body->def->head.name, "Main");
  // At level 4 Twin passes Main in spite of its later slot, while Joined at level 9 still loses to
  // both.
  Member(party.get(), 4)->level = 4;
  EXPECT_STREQ(FindTopPartyMember(party.get())->body->def->head.name, "Twin");
  EXPECT_EQ(FindPartyMemberByID(party.get(), 5), Member(party.get(), 1));
  EXPECT_EQ(FindPartyMemberByID(party.get(), 6), nullptr);
  EXPECT_EQ(GetPartyPosition(party.get(), Member(party.get(), 4)), 4);
  EXPECT_EQ(GetPartyMemberByPos(party.get(), 0), nullptr);
  EXPECT_EQ(GetPartyMemberByPos(party.get(), 5), nullptr);
}

TEST(PartyListTest, GetCheckPMNWStepsToTheNextNamedMember) {
  PartyPtr party = MakeParty(5, {MakeMember("Ada"), nullptr, MakeMember("Bo"), MakeMember("Cy"), nullptr});
  // Slot 3 now holds a member without a name, which the stepping must pass over just like an empty
  // slot.
  Member(party.get(), 3)->body->def->head.SetName(nullptr);
  struct Case {
    int start;
    int downward;
    int slot;
  };
  // Stepping starts beside the given slot. Upward from 2 it passes unnamed 3 and stops at 4;
  // downward from 0 it enters at the end, passes empty 5 and stops at 4. Upward from the last slot
  // gives 0, and a start beyond the list, such as 7, comes back unchanged with no member.
  const Case cases[] = {{0, 0, 1}, {2, 0, 4}, {0, 1, 4}, {3, 1, 1}, {5, 0, 0}, {7, 0, 7}};
  for (const Case& c : cases) {
    CGPC* found = Member(party.get(), 1);
    int slot = -1;
    ASSERT_EQ(GetCheckPMNW(party.get(), c.start, c.downward, &found, &slot), 1);
    EXPECT_EQ(slot, c.slot) << c.start << " " << c.downward;
    EXPECT_EQ(found, c.slot >= 1 && c.slot <= 5 ? Member(party.get(), c.slot) : nullptr) << c.start;
  }
  int slot = 0;
  EXPECT_EQ(CaptureOutput([&] { EXPECT_EQ(GetCheckPMNW(nullptr, 1, 0, nullptr, &slot), 0); }),
            "ERROR (GetCheckPMNW): Missing param(s)\n");
}

TEST(PartyListTest, DeathsAreMarkedAndTheResultSaysWhoIsLeft) {
  PartyPtr party = MakeParty(3, {MakeMember("Ada"), MakeMember("Bo", -2), MakeMember("Cy")});
  Member(party.get(), 2)->body->poisoned = 4;
  Member(party.get(), 2)->body->legsParalysed = 1;
  int result = -1;
  // A death raises the hit points from -2 to 0, takes the body off the map and clears its poison
  // and paralysis.
  EXPECT_EQ(CaptureOutput([&] { result = CheckPartyDeaths(party.get()); }), "Bo is dead!\n");
  EXPECT_EQ(result, kPartySomeoneHere);
  const CGCreature* dead = Member(party.get(), 2)->body;
  EXPECT_EQ(dead->hp, 0);
  EXPECT_EQ(dead->head.state, kObjectOffMap);
  EXPECT_EQ(dead->poisoned, 0);
  EXPECT_EQ(dead->legsParalysed, 0);

  // Ada and Cy are off the map but alive, which must give a different result from a party that is
  // dead.
  Member(party.get(), 1)->body->head.state = kObjectOffMap;
  Member(party.get(), 3)->body->head.state = kObjectOffMap;
  EXPECT_EQ(CaptureOutput([&] { result = CheckPartyDeaths(party.get()); }), "");  // the dead die once
  EXPECT_EQ(result, kPartyAllLeft);
  // Only the living come back: Ada returns to state 0, while Bo with 0 hit points stays off the
  // map.
  ReturnLivingMembers(party.get());
  EXPECT_EQ(Member(party.get(), 1)->body->head.state, 0);
  EXPECT_EQ(Member(party.get(), 2)->body->head.state, kObjectOffMap);

  // Both are on the map again after the return above, so these are new deaths, printed in slot
  // order without Bo.
  Member(party.get(), 1)->body->hp = 0;
  Member(party.get(), 3)->body->hp = 0;
  EXPECT_EQ(CaptureOutput([&] { result = CheckPartyDeaths(party.get()); }), "Ada is dead!\nCy is dead!\n");
  EXPECT_EQ(result, kPartyAllDead);
  EXPECT_EQ(CheckPartyDeaths(nullptr), kPartyAllDead);
}

TEST(PartyListTest, WaitingDelaysAndGaps) {
  PartyPtr party = MakeParty(5, {MakeMember("Ada"), nullptr, MakeMember("Bo"), MakeMember("Cy"), nullptr});
  CGPC* ada = Member(party.get(), 1);
  CGPC* bo = Member(party.get(), 3);
  CGPC* cy = Member(party.get(), 4);
  SetPartyWaiting(party.get(), bo, kWaitingAllButOne);
  EXPECT_TRUE(ada->pcFlags & kPCWaiting);
  EXPECT_FALSE(bo->pcFlags & kPCWaiting);
  bo->body->delay = 3;
  // Clears the waiting flags as well as the delay, so Ada is ready again without a separate call.
  ClearPartyDelays(party.get());
  EXPECT_FALSE(ada->pcFlags & kPCWaiting);
  EXPECT_EQ(bo->body->delay, 0);
  // Null is accepted as the member in both modes, and the clearing call leaves all three members
  // ready.
  SetPartyWaiting(party.get(), nullptr, kWaitingAllButOne);
  SetPartyWaiting(party.get(), nullptr, kWaitingClearAll);
  EXPECT_EQ(CountPartyMembers(party.get(), kCountReady), 3);

  // The gap is given as an index from 0, unlike the slots: index 0 is Ada's slot 1, and index 5 is
  // one past the last of five.
  ClosePartyGap(party.get(), 0);  // not a gap
  ClosePartyGap(party.get(), 5);  // past the list
  EXPECT_EQ(Member(party.get(), 3), bo);
  // Index 1 is the empty slot 2. Bo and Cy each move down one slot and keep their order.
  ClosePartyGap(party.get(), 1);
  EXPECT_EQ(Member(party.get(), 1), ada);
  EXPECT_EQ(Member(party.get(), 2), bo);
  EXPECT_EQ(Member(party.get(), 3), cy);
  // Cy's old slot must be emptied after the move, or the list would hold the same member twice and
  // free it twice.
  EXPECT_EQ(Member(party.get(), 4), nullptr);
  EXPECT_EQ(Member(party.get(), 5), nullptr);
}

TEST(PartyListTest, OnlyAnAbleUndelayedBodyReceivesItems) {
  struct Case {
    const char* name;
    void (*change)(CGCreature*);
    int flag;
    int result;
  };
  // Apart from the first, each case departs from an able body with flag 1 in one point only, so a
  // wrong result names its cause.
  const Case cases[] = {
      {"able", [](CGCreature*) {}, 1, 1},
      {"flag 0", [](CGCreature*) {}, 0, 0},
      {"flag 2", [](CGCreature*) {}, 2, 0},
      {"off the map", [](CGCreature* b) { b->head.state = kObjectOffMap; }, 1, 0},
      {"dead", [](CGCreature* b) { b->hp = 0; }, 1, 0},
      {"delayed", [](CGCreature* b) { b->delay = 1; }, 1, 0},
      {"asleep", [](CGCreature* b) { b->asleep = 1; }, 1, 0},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CGPC> member(MakeMember("Ada"));
    c.change(member->body);
    EXPECT_EQ(CanReceiveItems(member->body, c.flag), c.result) << c.name;
  }
  EXPECT_EQ(CanReceiveItems(nullptr, 1), 0);
}

TEST(PartyListTest, SkillValuesAndRatingsComeFromTheClass) {
  // Declared before the members that point to it, so it outlives them.
  CGClassDef rogue;
  // Skill 7: value 5 per 3 levels; skill 9: 5 at any level; skill 4 cut short.
  const uint8_t table[] = {7, 5, 3, 9, 5, 0, 4, 2};
  rogue.skills.reset(new uint8_t[sizeof table]);
  memcpy(rogue.skills.get(), table, sizeof table);
  // The length bounds the walk over three-byte entries: eight bytes hold two whole entries and two
  // bytes of a third, which must not be read as complete.
  rogue.skillBytes = sizeof table;
  rogue.traps = 2;
  std::unique_ptr<CGPC> member(MakeMember("Ada"));
  member->classDef = &rogue;
  struct Case {
    uint16_t skill;
    int32_t level;
    int value;
  };
  // The level is divided rounding down: for skill 7, level 8 gives 8 / 3 = 2 steps of 5, so 10,
  // and level 2 gives none. A step of 0 means a flat value and must not be divided by. Skills 2
  // and 5 occur in the table only as value bytes, so they give 0.
  const Case cases[] = {{7, 2, 0},  {7, 3, 5},  {7, 5, 5}, {7, 6, 10}, {7, 8, 10}, {9, 1, 5},
                        {9, 20, 5}, {4, 10, 0}, {2, 5, 0}, {5, 5, 0}};
  for (const Case& c : cases) {
    member->level = c.level;
    EXPECT_EQ(GetPMSkillValue(c.skill, member.get()), c.value) << c.skill << " at level " << c.level;
  }
  member->level = 4;
  member->attributes[kAttrIntelligence] = 17;
  member->attributes[kAttrAgility] = 14;
  EXPECT_EQ(GetPMRating(member.get()), 2 * 4 + 1 + 2);
  // Ownership passes to the party here. From now on the member is reached through slot 2, because
  // the unique_ptr is null.
  PartyPtr party = MakeParty(2, {MakeMember("Bo"), member.release()});
  EXPECT_EQ(FindPartyMember(party.get(), kFindSkill, 7), Member(party.get(), 2));
  // A member without a class has no skills, and neither it nor a null member is an error.
  Member(party.get(), 2)->classDef = nullptr;
  EXPECT_EQ(GetPMSkillValue(7, Member(party.get(), 2)), 0);
  EXPECT_EQ(GetPMSkillValue(7, nullptr), 0);
}

TEST(PartyListTest, SwapPMDataExchangesTheFlagsLists) {
  std::unique_ptr<CGPC> a(MakeMember("Ada"));
  std::unique_ptr<CGPC> b(MakeMember("Bo"));
  a->flags = new CBList;
  CBList* gameFlags = a->flags;
  // The pointers change hands and no list is copied, so Ada is left with the null that Bo had.
  SwapPMData(a.get(), b.get());
  EXPECT_EQ(a->flags, nullptr);
  EXPECT_EQ(b->flags, gameFlags);
  // Swapping a member with itself must not lose the list.
  SwapPMData(b.get(), b.get());
  EXPECT_EQ(b->flags, gameFlags);
}

}  // namespace
