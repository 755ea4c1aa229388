// Whom a creature may attack on a cell, and the ring search of its surroundings.
#include "world/creatures/creature_targets.h"

#include <gtest/gtest.h>

#include "gamedata/definitions/ai_modes.h"
#include "world/creatures/creature_world.h"

namespace {

// Checks whom a searcher picks, first on a single cell with GetCreatureTargetAt and then over
// growing square rings with FindCreatureTarget. The outcome depends on both creatures' attack
// targets, modes, defender flags and groups, so the tests rewrite these fields on creatures
// already placed instead of building new ones. When the target is the party, the result is the
// active character's body and the isParty output is 1; for another creature or no target it is 0.
constexpr uint8_t kNoTargets = 0;

// What one creature brings to the rules. The cases fill it by position, so {kNoTargets,
// ai_mode::kAttack, false, 0, 5} means target group 5, and a field inserted in the middle would
// shift the later values.
struct Side {
  uint8_t targets = kNoTargets;
  uint8_t mode = ai_mode::kAttack;
  bool defender = false;
  uint8_t group = 0;
  uint8_t targetGroup = 0;
};

struct TargetCase {
  const char* rule;
  Side searcher;
  Side candidate;
  bool found;
};

class CreatureTargetsTest : public CreatureWorld {
 protected:
  void SetUp() override {
    CreatureWorld::SetUp();
    // The party stands in the far corner, (8, 8), out of reach of the searches that are meant to
    // find only creatures.
    ASSERT_NO_FATAL_FAILURE(MakeWorld(9, 9, {}, 8, 8));
    Def(1, "Searcher", ai_mode::kAttack);
    Def(2, "Other", ai_mode::kAttack);
  }
  static void Apply(CGCreature* creature, const Side& side) {
    creature->attackTargets = side.targets;
    creature->aiMode = side.mode;
    // Only ever sets the flag, so the caller must clear flags1 before applying the next case.
    if (side.defender) creature->flags1 |= kCreatureFlagDefender;
    creature->groupID = side.group;
    creature->targetGroup = side.targetGroup;
  }
};

TEST_F(CreatureTargetsTest, TheRulesOfACellDecideInTheirOrder) {
  // Several kStatic candidates are still found, by way of the all, defender, party's ally and
  // target group rules, while a kWander candidate that attacks all is refused to a searcher that
  // attacks the party. The test for peacefulness therefore has to come after those four rules.
  const TargetCase cases[] = {
      {"attacks all: any creature", {kTargetsAll}, {kNoTargets, ai_mode::kStatic}, true},
      {"attacks all: not one that attacks all too", {kTargetsAll}, {kTargetsAll}, false},
      {"attacks defenders: a defender, even a peaceful one", {kTargetsDefenders}, {kNoTargets, ai_mode::kStatic, true}, true},
      {"attacks the party: the party's ally", {kTargetsParty}, {kTargetsPartyEnemies, ai_mode::kStatic}, true},
      {"its target group, even peaceful", {kNoTargets, ai_mode::kAttack, false, 0, 5}, {kNoTargets, ai_mode::kStatic, false, 5}, true},
      {"another group's peaceful creature", {kNoTargets, ai_mode::kAttack, false, 0, 5}, {kNoTargets, ai_mode::kStatic, false, 4}, false},
      {"a peaceful creature is no target", {kTargetsParty}, {kTargetsAll, ai_mode::kWander}, false},
      {"a hostile creature that attacks all", {kTargetsParty}, {kTargetsAll}, true},
      {"a defender meets one that attacks defenders", {kNoTargets, ai_mode::kAttack, true}, {kTargetsDefenders}, true},
      {"the party's ally meets one that attacks the party", {kTargetsPartyEnemies}, {kTargetsParty}, true},
      {"two that attack the party leave each other alone", {kTargetsParty}, {kTargetsParty}, false},
      {"a creature with no targets attacks nobody", {kNoTargets}, {kTargetsParty}, false},
  };
  CGCreature* searcher = Place(1, 2, 2);
  CGCreature* candidate = Place(2, 3, 2);
  ASSERT_TRUE(searcher && candidate);
  for (const TargetCase& c : cases) {
    SCOPED_TRACE(c.rule);
    // The same two creatures serve every case; without this a defender flag from one case would
    // leak into those after it.
    searcher->flags1 = candidate->flags1 = 0;
    Apply(searcher, c.searcher);
    Apply(candidate, c.candidate);
    uint8_t isParty = 0;
    EXPECT_EQ(GetCreatureTargetAt(game, searcher, 3, 2, &isParty), c.found ? candidate : nullptr);
    EXPECT_EQ(isParty, 0);
  }
}

TEST_F(CreatureTargetsTest, ThePartysCellGivesItsBodyToThoseWhoAttackIt) {
  CGCreature* searcher = Place(1, 7, 8);
  ASSERT_TRUE(searcher);
  const struct {
    uint8_t targets;
    bool found;
  } cases[] = {{kTargetsParty, true}, {kTargetsAll, true}, {kTargetsPartyEnemies, false}, {kNoTargets, false}};
  for (const auto& c : cases) {
    searcher->attackTargets = c.targets;
    uint8_t isParty = 0;
    EXPECT_EQ(GetCreatureTargetAt(game, searcher, 8, 8, &isParty), c.found ? Body() : nullptr) << int{c.targets};
    EXPECT_EQ(isParty, c.found ? 1 : 0);
  }
}

TEST_F(CreatureTargetsTest, ACellBeyondTheEdgeCountsOnlyAcrossAWrap) {
  CGCreature* searcher = Place(1, 0, 4);
  CGCreature* across = Place(2, 8, 4);
  ASSERT_TRUE(searcher && across);
  searcher->attackTargets = kTargetsAll;
  // Without a wrap, x = -1 is no cell at all; with it, -1 becomes column 8 on this map 9 cells
  // wide, where the other creature stands.
  EXPECT_EQ(GetCreatureTargetAt(game, searcher, -1, 4, nullptr), nullptr);
  world_->Wrap(false, false, false, true);
  EXPECT_EQ(GetCreatureTargetAt(game, searcher, -1, 4, nullptr), across);
  EXPECT_EQ(GetCreatureTargetAt(game, searcher, 0, -1, nullptr), nullptr);
}

TEST_F(CreatureTargetsTest, TheRingSearchTakesTheStraightCellsFirstThenTheSidesClockwise) {
  CGCreature* searcher = Place(1, 4, 4);
  ASSERT_TRUE(searcher);
  searcher->attackTargets = kTargetsAll;
  // Two rings stop short of the party, which is four cells away diagonally; otherwise the last
  // search would return its body instead of nothing.
  game->findEnemyDistOnMap = 2;
  // Cells of ring 2 in search order, after ring 1's eight.
  const int order[][2] = {{4, 2}, {6, 4}, {4, 6}, {2, 4}, {2, 2}, {3, 2}, {5, 2}, {6, 2}, {6, 3}, {6, 5},
                          {6, 6}, {5, 6}, {3, 6}, {2, 6}, {2, 5}, {2, 3}};
  std::vector<CGCreature*> placed;
  for (const auto& cell : order) placed.push_back(Place(2, cell[0], cell[1]));
  // Each pass finds the first remaining creature in search order and then makes it ineligible, so
  // the next pass has to move on to the following cell.
  for (size_t i = 0; i < placed.size(); ++i) {
    SCOPED_TRACE(i);
    // Preset to 1 so that the search must clear it when it finds a creature.
    uint8_t isParty = 1;
    EXPECT_EQ(FindCreatureTarget(game, searcher, &isParty), placed[i]);
    EXPECT_EQ(isParty, 0);
    placed[i]->attackTargets = kTargetsAll;  // no target for a searcher that attacks all now
  }
  EXPECT_EQ(FindCreatureTarget(game, searcher, nullptr), nullptr);
  // A ring-1 cell beats every cell of ring 2.
  CGCreature* near = Place(2, 5, 5);
  // Makes all sixteen eligible again, so the creature at (5, 5) wins by its nearer ring and not
  // for want of rivals.
  for (CGCreature* c : placed) c->attackTargets = kTargetsParty;
  EXPECT_EQ(FindCreatureTarget(game, searcher, nullptr), near);
}

TEST_F(CreatureTargetsTest, TheSearchRadiusIsTheMapsDistanceOrAHostileCreaturesSmallerRange) {
  CGCreature* searcher = Place(1, 1, 1);
  CGCreature* far = Place(2, 4, 1);
  ASSERT_TRUE(searcher && far);
  searcher->attackTargets = kTargetsAll;
  // A distance of 0 searches no ring, although a valid target stands three columns away.
  game->findEnemyDistOnMap = 0;
  EXPECT_EQ(FindCreatureTarget(game, searcher, nullptr), nullptr);
  game->findEnemyDistOnMap = 3;
  EXPECT_EQ(FindCreatureTarget(game, searcher, nullptr), far);
  searcher->aiMode = ai_mode::kHostile;
  // The smaller of the two distances counts: min(3, 2) = 2 misses the creature three cells off,
  // while min(3, 5) = 3 reaches it.
  searcher->aiDist = 2;
  EXPECT_EQ(FindCreatureTarget(game, searcher, nullptr), nullptr);
  searcher->aiDist = 5;  // not smaller: the map's distance holds
  EXPECT_EQ(FindCreatureTarget(game, searcher, nullptr), far);
}

TEST_F(CreatureTargetsTest, TheSearchEndsAtTheMapsExtentHoweverFarItMayLook) {
  // Rings past the map find nothing: a distance of 32767 on a 9 x 9 map
  // searches 8 rings, and still reaches the party in the far corner.
  CGCreature* searcher = Place(1, 0, 0);
  ASSERT_NE(searcher, nullptr);
  searcher->attackTargets = kTargetsAll;
  // Ring r has 8r cells, so without the cap at the map's extent this distance would mean over four
  // billion cells to visit.
  game->findEnemyDistOnMap = 32767;
  uint8_t isParty = 0;
  EXPECT_NE(FindCreatureTarget(game, searcher, &isParty), nullptr);
  EXPECT_EQ(isParty, 1);
  // Lies on ring 5, so it is met before the party on ring 8, and isParty has to fall back from 1
  // to 0.
  CGCreature* nearer = Place(2, 5, 5);
  ASSERT_NE(nearer, nullptr);
  EXPECT_EQ(FindCreatureTarget(game, searcher, &isParty), nearer);
  EXPECT_EQ(isParty, 0);
}

}  // namespace
