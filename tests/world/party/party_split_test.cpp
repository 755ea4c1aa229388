// Splitting the party on a small open map: the members fan out across the
// direction, a side that meets a wall or the map's edge keeps its later
// members on the party's cell, the refusals, the hand-over to a member who
// can act, and the joining again when the members stand in an unbroken line.
#include "world/party/party_split.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "gamedata/objects/byte_lists.h"
#include "gamedata/records_support.h"
#include "world/party/party_members_fixture.h"
#include "world/turns/passability.h"
#include "world/turns/small_map_game.h"

namespace {

using Cell = std::pair<int, int>;

class PartySplitTest : public ::testing::Test {
 protected:
  // A 9 x 9 map, walls at the cells given (they block the members' class).
  void MakeWorld(const std::vector<Cell>& walls) {
    world = std::make_unique<SmallMapGame>(9, 9, walls);
    world->tiles->Find(kWallTile)->terrain = kTerrainBlocked;
    game = world->game.get();
  }
  // `members` members in the first slots of a list of `slots`, all at the
  // party's cell (column, row), slot 1 active with the game's flags.
  void MakeParty(int slots, int members, int column = 4, int row = 4) {
    if (!world) MakeWorld({});
    game->party = new CVPList;
    ASSERT_EQ(game->party->Init(slots), 1);
    for (int slot = 1; slot <= members; ++slot) {
      const std::string name = "M" + std::to_string(slot);
      CGPC* member = MakeMember(name.c_str(), 10, static_cast<int16_t>(column), static_cast<int16_t>(row));
      member->body->def->moveClass = kTerrainUnblocked;
      member->body->def->head.tile = static_cast<uint16_t>(100 + slot);
      game->party->Set(slot, member);
    }
    game->partySize = static_cast<uint8_t>(slots);
    game->activeChar = Member(game->party, 1);
    game->activeChar->flags = new CBList;
    game->partyColumn = column;
    game->partyRow = row;
  }
  Cell At(int slot) const {
    const CGCreature* body = Member(game->party, slot)->body;
    return {body->head.x, body->head.y};
  }
  int Split(int direction) {
    int result = -1;
    printed += CaptureOutput([&] { result = SplitParty(game, direction); });
    return result;
  }

  std::unique_ptr<SmallMapGame> world;
  CGame* game = nullptr;
  std::string printed;
};

TEST_F(PartySplitTest, MembersFanOutAcrossTheDirection) {
  struct Case {
    int direction;
    std::vector<Cell> cells;  // of slots 2 to 5
  };
  const Case cases[] = {
      {kSplitNorth, {{3, 4}, {5, 4}, {2, 4}, {6, 4}}},
      {kSplitSouth, {{5, 4}, {3, 4}, {6, 4}, {2, 4}}},
      {kSplitEast, {{4, 3}, {4, 5}, {4, 2}, {4, 6}}},
      {kSplitWest, {{4, 5}, {4, 3}, {4, 6}, {4, 2}}},
      {kSplitHere, {{4, 4}, {4, 4}, {4, 4}, {4, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    world.reset();
    ASSERT_NO_FATAL_FAILURE(MakeParty(5, 5));
    ASSERT_EQ(Split(c.direction), kSplitDone);
    EXPECT_EQ(game->splitSlot, 1);
    EXPECT_EQ(game->activeSlotAtSplit, 1);
    EXPECT_EQ(At(1), Cell(4, 4));
    for (int slot = 2; slot <= 5; ++slot) EXPECT_EQ(At(slot), c.cells[slot - 2]) << "slot " << slot;
  }
  EXPECT_EQ(printed, "");
}

TEST_F(PartySplitTest, ASideThatMeetsAWallOrTheEdgeKeepsItsLaterMembersHome) {
  // A wall one cell west: slot 2 and every later odd member stay.
  MakeWorld({{3, 4}});
  ASSERT_NO_FATAL_FAILURE(MakeParty(6, 6));
  ASSERT_EQ(Split(kSplitNorth), kSplitDone);
  const std::vector<Cell> walled = {{4, 4}, {4, 4}, {5, 4}, {4, 4}, {6, 4}, {4, 4}};
  for (int slot = 1; slot <= 6; ++slot) EXPECT_EQ(At(slot), walled[slot - 1]) << "slot " << slot;

  // Next to the west edge: slot 2 still fits, slot 4 would leave the map.
  world.reset();
  ASSERT_NO_FATAL_FAILURE(MakeParty(6, 6, 1, 4));
  ASSERT_EQ(Split(kSplitNorth), kSplitDone);
  const std::vector<Cell> edged = {{1, 4}, {0, 4}, {2, 4}, {1, 4}, {3, 4}, {1, 4}};
  for (int slot = 1; slot <= 6; ++slot) EXPECT_EQ(At(slot), edged[slot - 1]) << "slot " << slot;
}

TEST_F(PartySplitTest, SplittingIsRefusedWhereItCannotBe) {
  struct Case {
    const char* name;
    int slots;
    void (*change)(CGame*);
  };
  const Case cases[] = {
      {"already split", 3, [](CGame* g) { g->splitSlot = 2; }},
      {"aboard a vehicle", 3, [](CGame* g) { g->activeChar->vehicle = new CGVehicle; }},
      {"one slot", 1, [](CGame*) {}},
      {"nobody on the map alive",
       3,
       [](CGame* g) {
         for (int slot = 1; slot <= 3; ++slot) Member(g->party, slot)->body->hp = 0;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.reset();
    ASSERT_NO_FATAL_FAILURE(MakeParty(c.slots, c.slots));
    c.change(game);
    const uint8_t splitBefore = game->splitSlot;
    EXPECT_EQ(Split(kSplitNorth), kSplitRefused);
    EXPECT_EQ(game->splitSlot, splitBefore);
    EXPECT_EQ(game->activeSlotAtSplit, 0);
  }
  world.reset();
  MakeWorld({});
  EXPECT_EQ(Split(kSplitNorth), kSplitRefused);  // no party at all
}

TEST_F(PartySplitTest, TheFirstLivingMemberTakesTheTurnAndTheOriginalComesBack) {
  ASSERT_NO_FATAL_FAILURE(MakeParty(4, 4));
  CBList* gameFlags = game->activeChar->flags;
  Member(game->party, 1)->body->hp = 0;
  // The third member leads when the party splits.
  game->activeChar = Member(game->party, 3);
  std::swap(Member(game->party, 1)->flags, Member(game->party, 3)->flags);
  ASSERT_EQ(Split(kSplitNorth), kSplitDone);
  EXPECT_EQ(game->activeChar, Member(game->party, 2));
  EXPECT_EQ(game->activeChar->flags, gameFlags);
  EXPECT_EQ(game->partyIcon, 102);
  EXPECT_EQ(game->splitSlot, 2);
  EXPECT_EQ(game->activeSlotAtSplit, 3);

  game->partyColumn = 7;
  game->partyRow = 1;
  EXPECT_EQ(UnsplitParty(game), 1);
  EXPECT_EQ(game->splitSlot, 0);
  EXPECT_EQ(game->activeSlotAtSplit, 0);
  EXPECT_EQ(game->activeChar, Member(game->party, 3));
  EXPECT_EQ(game->activeChar->flags, gameFlags);
  EXPECT_EQ(At(3), Cell(7, 1));
  EXPECT_EQ(game->partyIcon, 103);
}

TEST_F(PartySplitTest, ASleepingLeaderHandsTheTurnToAMemberWhoCanAct) {
  ASSERT_NO_FATAL_FAILURE(MakeParty(3, 3));
  Member(game->party, 1)->body->asleep = 4;
  ASSERT_EQ(Split(kSplitNorth), kSplitDone);
  EXPECT_EQ(game->activeChar, Member(game->party, 2));
  EXPECT_EQ(game->splitSlot, 2);
  EXPECT_EQ(game->activeSlotAtSplit, 1);
  EXPECT_EQ(Cell(game->partyColumn, game->partyRow), Cell(3, 4));

  // Nobody able: the party stays together under its leader.
  world.reset();
  ASSERT_NO_FATAL_FAILURE(MakeParty(3, 3));
  for (int slot = 1; slot <= 3; ++slot) Member(game->party, slot)->body->asleep = 4;
  EXPECT_EQ(Split(kSplitNorth), kSplitRefused);
  EXPECT_EQ(game->splitSlot, 0);
  EXPECT_EQ(game->activeSlotAtSplit, 0);
  EXPECT_EQ(game->activeChar, Member(game->party, 1));
}

TEST_F(PartySplitTest, UnsplitWarnsWhenNoMemberCanTakeTheRoleBack) {
  ASSERT_NO_FATAL_FAILURE(MakeParty(3, 3));
  ASSERT_EQ(Split(kSplitNorth), kSplitDone);
  game->activeSlotAtSplit = 3;
  for (int slot = 1; slot <= 3; ++slot) Member(game->party, slot)->body->hp = 0;
  printed.clear();
  printed += CaptureOutput([&] { EXPECT_EQ(UnsplitParty(game), 1); });
  EXPECT_EQ(printed, "WARNING: Could not restore original active character 3\n");
  EXPECT_EQ(game->splitSlot, 0);
  EXPECT_EQ(game->activeSlotAtSplit, 0);
}

TEST_F(PartySplitTest, ThePartyJoinsWhenItsMembersStandInAnUnbrokenLine) {
  struct Case {
    const char* name;
    int slots;
    std::vector<Cell> others;  // offsets of the living members after the active one
    int valid;
  };
  const Case cases[] = {
      {"1 and 2 north", 4, {{0, -1}, {0, -2}}, 1},
      {"1 and 3 north, 1 east", 4, {{0, -1}, {0, -3}, {1, 0}}, 0},
      {"1, 3 and 2 north", 4, {{0, -1}, {0, -3}, {0, -2}}, 1},
      {"one member beyond the reach", 3, {{0, 3}}, 0},
      {"two members far for their number", 4, {{3, 0}}, 0},
      {"two members close", 4, {{1, 1}}, 1},
      {"a line westward", 4, {{-2, 0}, {-1, 0}, {-3, 0}}, 1},
      {"all on the leader's cell", 3, {{0, 0}, {0, 0}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.reset();
    ASSERT_NO_FATAL_FAILURE(MakeParty(c.slots, 1 + static_cast<int>(c.others.size())));
    for (size_t i = 0; i < c.others.size(); ++i) {
      CGCreature* body = Member(game->party, static_cast<int>(i) + 2)->body;
      body->head.x = static_cast<int16_t>(4 + c.others[i].first);
      body->head.y = static_cast<int16_t>(4 + c.others[i].second);
    }
    EXPECT_EQ(UnsplitPartyValid(game), c.valid);
  }
}

TEST_F(PartySplitTest, NextToAWrappingEdgeThePartyMayAlwaysJoin) {
  MakeWorld({});
  ASSERT_NO_FATAL_FAILURE(MakeParty(4, 2, 6, 4));
  CGCreature* far = Member(game->party, 2)->body;
  far->head.x = 0;  // across the east edge from the leader
  EXPECT_EQ(UnsplitPartyValid(game), 0);
  world->Wrap(false, true, false, false);
  game->map->borders[kBorderE]->action = kCrossWrap;
  EXPECT_EQ(UnsplitPartyValid(game), 1);
  game->activeChar->body->head.x = 5;  // 3 cells from the edge: out of reach
  EXPECT_EQ(UnsplitPartyValid(game), 0);

  CVPList* kept = game->party;
  CVPList empty;
  game->party = &empty;
  printed += CaptureOutput([&] { EXPECT_EQ(UnsplitPartyValid(game), 0); });
  game->party = kept;
  EXPECT_EQ(printed, "ERROR (UnsplitPartyValid): Could not get party size\n");
}

}  // namespace
