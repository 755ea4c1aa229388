// An encounter group on the battle map: where its rows and formations put
// the creatures, how cells outside the map or taken are moved in, the
// encounter state a placed group sets, the survivors counted and filed, and
// the escape roll of a retreat.
#include "world/zoom/zm_group.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/containers/linked_lists.h"
#include "framework/utilities/utilities.h"
#include "gamedata/definitions/ai_modes.h"
#include "gamedata/tables/classes.h"
#include "world/creatures/creature_world.h"
#include "world/zoom/zm_enc_info.h"
#include "world/zoom/zoom_encounter.h"

namespace {

using Cells = std::vector<CZMCell>;

// A row starts at the middle of its side, one cell in from the edge: on a 12 x 10 map 12 / 2 = 6
// and y = 8 for the bottom. The offsets 0, -1, 1, -2, 2 turn with the side, so -1 means left on
// the top, up on the right, right on the bottom and down on the left. The two end cells are left
// out, which makes rows of 10 on a width of 12 and of 4 on a width of 6.
TEST(ZMGroupCells, RowsAlternateAroundTheMiddleOfTheSide) {
  CZMRowOptions none;
  CZMRowOptions back;
  back.back = 1;
  CZMRowOptions narrow;
  narrow.widthAdjust = -4;
  CZMRowOptions negative;
  negative.widthAdjust = -6;
  // Five creatures on a 6 x 6 map need two rows. Normally the first goes to y = 2 and the last
  // creature stands behind it at y = 1; with back set they use y = 1 and y = 0. An adjustment of
  // -4 comes off both ends, 10 - 8 = 2 a row, so the third creature starts a second row. With -6
  // nothing would be left, and all go into one row.
  const struct {
    const char* what;
    int w, h, total, side;
    const CZMRowOptions* options;
    Cells cells;
  } cases[] = {
      {"seven along the bottom: offsets 0, -1, 1, -2, 2, -3, 3", 12, 10, 7, 2, nullptr,
       {{6, 8}, {7, 8}, {5, 8}, {8, 8}, {4, 8}, {9, 8}, {3, 8}}},
      {"three along the top", 12, 10, 3, 0, &none, {{6, 1}, {5, 1}, {7, 1}}},
      {"three along the right side", 12, 10, 3, 1, nullptr, {{10, 5}, {10, 4}, {10, 6}}},
      {"three along the left side", 12, 10, 3, 3, nullptr, {{1, 5}, {1, 6}, {1, 4}}},
      {"a second row: the first lies deeper in", 6, 6, 5, 0, nullptr,
       {{3, 2}, {2, 2}, {4, 2}, {1, 2}, {3, 1}}},
      {"ZMCBACK: the rows start from the edge", 6, 6, 5, 0, &back, {{3, 1}, {2, 1}, {4, 1}, {1, 1}, {3, 0}}},
      {"ZMCWOS narrows the rows", 12, 10, 3, 0, &narrow, {{6, 2}, {5, 2}, {6, 1}}},
      {"a negative width makes one long row", 12, 10, 3, 0, &negative, {{6, 1}, {5, 1}, {7, 1}}},
      {"a map below 4 x 4 takes none", 3, 10, 3, 0, nullptr, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ZMGroupRowCells(c.w, c.h, c.total, c.side, c.options), c.cells) << c.what;
}

// The formation is drawn for the top side and turned for the others. On 12 x 10 a cell (x, y)
// becomes (11 - y, x) on the right, (11 - x, 9 - y) at the bottom and (y, 9 - x) on the left, so
// (1, 2) turns into (9, 1), (10, 7) and (2, 8).
TEST(ZMGroupCells, AFormationTurnsWithItsSide) {
  const Cells formation = {{1, 2}, {0, 3}, {2, 2}};
  const struct {
    int side;
    Cells cells;
  } cases[] = {
      {0, {{1, 2}, {0, 3}, {2, 2}}},
      {1, {{9, 1}, {8, 0}, {9, 2}}},
      {2, {{10, 7}, {11, 6}, {9, 7}}},
      {3, {{2, 8}, {3, 9}, {2, 7}}},
  };
  for (const auto& c : cases) EXPECT_EQ(ZMGroupFormationCells(12, 10, formation, 3, c.side), c.cells) << c.side;
  EXPECT_EQ(ZMGroupFormationCells(12, 10, formation, 2, 0).size(), 2u) << "cut to the total";
}

// An 8 x 8 map with the party at (4, 6) and three hostile kinds, of which only the Ogre is
// fearless. The retreat setting of 25 percent is what the withdrawal counts of the placed groups
// are worked out from.
class ZMGroupTest : public CreatureWorld {
 protected:
  void SetUp() override {
    CreatureWorld::SetUp();
    ASSERT_NO_FATAL_FAILURE(MakeWorld(8, 8, {}, 4, 6));
    Def(1, "Wolf", ai_mode::kHostile);
    Def(2, "Goblin", ai_mode::kHostile);
    Def(3, "Ogre", ai_mode::kHostile)->behaviourFlags |= kCreatureFearless;
    game->groupRetreat = 25;
  }
  void TearDown() override {
    // The survivors' records are freed before the base class takes the game down, and the pointer
    // is cleared so that nothing reaches the freed list.
    FreeZMEncList(game->zmEncounters);
    game->zmEncounters = nullptr;
    CreatureWorld::TearDown();
  }

  int CountOf(uint16_t defID) const {
    int count = 0;
    for (int slot = 1; slot <= game->creatures->GetSize(); ++slot)
      if (InSlot(slot) && InSlot(slot)->defID == defID) ++count;
    return count;
  }
};

// A cell outside is first pulled to the nearest edge cell and then checked for being free. So (-1,
// -1) becomes (0, 0), which the wolf holds, and ends at (1, 0). The party's own cell counts as
// taken, and a diagonal step is as near as a straight one: (4, 6) moves to (3, 5).
TEST_F(ZMGroupTest, CellsOutsideTheMapOrTakenMoveToTheNearestFreeCell) {
  Place(1, 0, 0);
  const struct {
    CZMCell in, out;
  } cases[] = {
      {{3, 3}, {3, 3}},   {{-5, 2}, {0, 2}},  {{9, 9}, {7, 7}},
      {{0, 0}, {1, 0}},   {{4, 6}, {3, 5}},   {{-1, -1}, {1, 0}},
  };
  // Nothing is placed in the loop, so the cases do not depend on their order.
  for (const auto& c : cases) {
    CZMCell cell = c.in;
    ASSERT_EQ(FitZMCell(game, &cell), 1);
    EXPECT_EQ(cell, c.out) << c.in.x << ", " << c.in.y;
  }
}

// With neither an encounter group nor stored survivors, the number comes from zoomEnemies and all
// are of the definition passed in. The number placed becomes both the kills needed to win and the
// first total.
TEST_F(ZMGroupTest, AGroupWithoutAGroupFileRollsZoomEnemiesOfItsOwnKind) {
  game->zoomEnemies[0] = 2;  // bonus 2, no dice
  ASSERT_EQ(PlaceZoomMapGroup(game, 1, 1, 0, nullptr, nullptr), 1);
  EXPECT_EQ(CountOf(1), 2);
  EXPECT_EQ(game->encounterKillsToWin, 2);
  EXPECT_EQ(game->closestTarget, 1);
  EXPECT_EQ(game->findEnemyDistOnMap, 7);
  EXPECT_EQ(game->zmGroupKinds, 1);
  EXPECT_EQ(game->zmGroupInitialTotal, 2);
}

// Of the 200 asked for only 64 - 1 = 63 find a cell. The kills to win must follow those placed;
// with the number asked for, the fight could not be won.
TEST_F(ZMGroupTest, AGroupLargerThanTheMapFillsItAndIsWonByKillingThosePlaced) {
  game->zoomEnemies[0] = 200;
  printed = CaptureOutput([&] { ASSERT_EQ(PlaceZoomMapGroup(game, 1, 1, 0, nullptr, nullptr), 1); });
  EXPECT_EQ(CountOf(1), 63) << "every cell but the party's";
  EXPECT_EQ(game->encounterKillsToWin, 63);
  // Creatures moved in from outside must end on the map, so each position is checked as well as
  // the count.
  for (int slot = 1; slot <= game->creatures->GetSize(); ++slot) {
    const CGCreature* creature = InSlot(slot);
    if (!creature) continue;
    EXPECT_GE(creature->head.x, 0);
    EXPECT_LT(creature->head.x, 8);
    EXPECT_GE(creature->head.y, 0);
    EXPECT_LT(creature->head.y, 8);
  }
}

// Two wolves and a goblin are left of a group that began as five. The kills to win count the three
// who return, but the first total stays 5 and the kills to flee are worked from it: four is more
// than the three on the map could give.
TEST_F(ZMGroupTest, StoredSurvivorsComeBackAsTheyWereAndKeepTheFirstTotal) {
  CZMEncInfo stored;
  stored.initialTotal = 5;
  stored.specs = std::make_unique<CZMEncSpecList>(2);
  stored.specs->Add(1, 2);
  stored.specs->Add(2, 1);
  ASSERT_EQ(PlaceZoomMapGroup(game, 1, 1, 0, &stored, nullptr), 1);
  EXPECT_EQ(CountOf(1), 2);
  EXPECT_EQ(CountOf(2), 1);
  EXPECT_EQ(game->encounterKillsToWin, 3);
  EXPECT_EQ(game->zmGroupKinds, 2);
  EXPECT_EQ(game->zmGroupInitialTotal, 5);
  EXPECT_EQ(game->hostileKillsToFlee, 4) << "five at 25 percent";
  // The list is moved out of the record, so the same survivors cannot be placed from it a second
  // time.
  EXPECT_FALSE(stored.specs) << "the record gives its survivors to the map";
}

// For a fearless kind the kills to flee stay 0, which stands for no withdrawal, although
// groupRetreat is 25. A definition of 0 counts as success with nothing placed, while one that does
// not exist is a failure.
TEST_F(ZMGroupTest, AFearlessGroupNeverWithdraws) {
  game->zoomEnemies[0] = 5;
  ASSERT_EQ(PlaceZoomMapGroup(game, 3, 1, 0, nullptr, nullptr), 1);
  EXPECT_EQ(game->encounterKillsToWin, 5);
  EXPECT_EQ(game->hostileKillsToFlee, 0);
  EXPECT_EQ(PlaceZoomMapGroup(game, 0, 1, 0, nullptr, nullptr), 1) << "no definition: nothing to do";
  EXPECT_EQ(PlaceZoomMapGroup(game, 9, 1, 0, nullptr, nullptr), 0) << "no such definition";
}

// Of the five creatures three are survivors: two wolves and one goblin, listed in the order in
// which each kind is first met. The total is not the count of survivors but the 6 remembered from
// the start. The goblin gets its slot although zmGroupKinds says 1.
TEST_F(ZMGroupTest, SurvivorsAreCountedByKindAndFiledUnderTheirCreature) {
  Place(1, 0, 0);
  Place(2, 1, 0);
  Place(1, 2, 0);
  Place(2, 3, 0)->attackTargets = kTargetsPartyEnemies;  // an ally is no survivor
  Place(1, 4, 0)->aiMode = ai_mode::kWander;            // nor is a peaceful one
  game->zmGroupKinds = 1;
  game->zmGroupInitialTotal = 6;
  std::unique_ptr<CZMEncInfo> info = GetZMEncInfo(game);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->initialTotal, 6);
  ASSERT_TRUE(info->specs);
  EXPECT_EQ(info->specs->Total(), 3);
  EXPECT_EQ(info->specs->GetAt(1)->defID, 1);
  EXPECT_EQ(info->specs->GetAt(1)->count, 2);
  EXPECT_EQ(info->specs->GetAt(2)->defID, 2);
  // zmCreatureIndex is the key for both storing and fetching. Storing null for creature 2 succeeds
  // and files nothing.
  game->zmCreatureIndex = 4;
  ASSERT_EQ(StoreZMEncInfo(game, std::move(info)), 1);
  game->zmCreatureIndex = 2;
  ASSERT_EQ(StoreZMEncInfo(game, nullptr), 1);
  // Starts at -1 so that the 0 below shows the sum is written even when no record is found.
  int sum = -1;
  EXPECT_FALSE(GetGroupEncInfo(game, &sum)) << "nothing filed for creature 2";
  EXPECT_EQ(sum, 0);
  game->zmCreatureIndex = 4;
  // Fetching takes the record out of the list and hands it to the caller, so a second call for the
  // same creature comes back empty.
  std::unique_ptr<CZMEncInfo> back = GetGroupEncInfo(game, &sum);
  ASSERT_TRUE(back);
  EXPECT_EQ(sum, 3);
  EXPECT_FALSE(GetGroupEncInfo(game, &sum)) << "taken out of the list";
}

// With all attributes and the level at 0 the character adds nothing to the roll, so the modified
// roll equals the plain one.
class EscapeRollTest : public ZMGroupTest {
 protected:
  void SetUp() override {
    ZMGroupTest::SetUp();
    for (int16_t& value : game->activeChar->attributes) value = 0;
    game->activeChar->level = 0;
  }
};

TEST_F(EscapeRollTest, NoThreatMeansAnEscapeWithoutARoll) {
  Def(4, "Rock", ai_mode::kHostile)->moveClass = 0;  // can never enter the party's cell
  Place(4, 4, 5);
  Place(1, 0, 0)->aiMode = ai_mode::kWander;
  // The first draw after the seed is noted and the generator is seeded again. If the call drew a
  // number of its own, the next draw would no longer be the noted one.
  SeedRandomWith(5);
  const int next = RandomInt(1, 100);
  SeedRandomWith(5);
  EXPECT_EQ(RetreatEscapeRoll(game), 1);
  EXPECT_EQ(RandomInt(1, 100), next) << "no draw was made";
}

// In whole numbers 5 x 150 x 5 is 3750, / 100 is 37 and / 5 is 7; the weight is 5 + 7 = 12 and the
// target 22. A 1 fails and a 100 succeeds whatever the target is; any other roll escapes from 22
// up.
TEST_F(EscapeRollTest, TheRollMeetsTheTargetOfTheThreatsOrFails) {
  // One wolf beside the party on an 8 x 8 map: d 6, weight 5 plus
  // (6 - 1) x 150 x 5 / 100 / 5, the target 10 + 12.
  Place(1, 4, 5);
  game->verbosity = 3;
  bool escaped = false, caught = false;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SeedRandomWith(seed);
    // Drawing once with the same seed shows in advance the roll that the call will make.
    const int roll = RandomInt(1, 100);
    SeedRandomWith(seed);
    int result = -1;
    printed = CaptureOutput([&] { result = RetreatEscapeRoll(game); });
    const int expected = roll == 100 || (roll != 1 && roll >= 22);
    EXPECT_EQ(result, expected) << "roll " << roll;
    if (roll != 1 && roll != 100) {
      EXPECT_NE(printed.find("Retreat roll: " + std::to_string(roll) + "  Modified: " + std::to_string(roll) +
                             "  Target: 22"),
                std::string::npos)
          << printed;
      EXPECT_NE(printed.find(expected ? "You find an escape route" : "You fail to find an escape route"),
                std::string::npos)
          << printed;
    } else {
      EXPECT_NE(printed.find(roll == 100 ? "(critical success)" : "(critical failure)"), std::string::npos);
    }
    escaped |= expected == 1;
    caught |= expected == 0;
  }
  // Guards the loop itself: forty seeds that gave only one outcome would leave half of the rule
  // untested.
  EXPECT_TRUE(escaped);
  EXPECT_TRUE(caught);
  // A strong character: the same roll clears the target sooner.
  game->activeChar->attributes[kAttrWisdom] = 30;
  // The attribute and the level together add 10 + 6 = 16, so a roll of 6 is now enough for the
  // target of 22. A 1 still fails.
  game->activeChar->level = 3;
  game->verbosity = 2;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SeedRandomWith(seed);
    const int roll = RandomInt(1, 100);
    SeedRandomWith(seed);
    EXPECT_EQ(RetreatEscapeRoll(game), roll != 1 && (roll == 100 || roll + 10 + 6 >= 22)) << "roll " << roll;
  }
}

}  // namespace
