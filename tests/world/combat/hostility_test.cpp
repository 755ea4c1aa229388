// Provoking creatures and groups, the peaceful and enemy tests, the map's
// reputation and the attack modes of a map.
#include "world/combat/hostility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "gamedata/definitions/ai_modes.h"
#include "world/creatures/creature_world.h"

namespace {

// Checks how provoking changes a creature and how its state then decides whether it counts as
// peaceful or as an enemy. Tests place creatures of definition 1, which start in the static mode,
// then set modes, targets and groups directly and call the function under test. Provoking acts on
// the creature's mode, targets and peaceful mark and on the game's count of kills to win, so tests
// that provoke repeatedly must put the mode back first.
class HostilityTest : public CreatureWorld {
 protected:
  void SetUp() override {
    CreatureWorld::SetUp();
    ASSERT_NO_FATAL_FAILURE(MakeWorld(6, 6, {}, 5, 5));
    Def(1, "Guard", ai_mode::kStatic);
  }
};

// The enemies by mode: the five hostile ones and a creature that fled (left
// the map fleeing, taken off by the turn cycle), which is no friend either.
TEST_F(HostilityTest, EveryModeButTheHostileOnesAndFlightIsPeaceful) {
  CGCreature* guard = Place(1, 1, 1);
  ASSERT_TRUE(guard);
  const uint8_t enemies[] = {ai_mode::kHostile, ai_mode::kRetreat, ai_mode::kEnraged,
                             ai_mode::kAttack,  ai_mode::kFled,    ai_mode::kCornered};
  // Runs on to kCount + 1, so that values past the ordinary modes are tested too: they must count
  // as peaceful unless they stand in the list above.
  for (uint8_t mode = 0; mode < ai_mode::kCount + 2; ++mode) {
    guard->aiMode = mode;
    const bool enemy = std::find(std::begin(enemies), std::end(enemies), mode) != std::end(enemies);
    EXPECT_EQ(IsCreaturePeaceful(guard), enemy ? 0 : 1) << int{mode};
  }
}

TEST_F(HostilityTest, ProvokingTurnsEveryModeToAttackButFlightAndRage) {
  const struct {
    uint8_t from, to;
    // The mark records that the creature was peaceful when provoked. It can no longer be told from
    // the mode, which is kAttack for a former guard and a former enemy alike.
    bool markedPeaceful;
  } cases[] = {
      {ai_mode::kStatic, ai_mode::kAttack, true},    {ai_mode::kWander, ai_mode::kAttack, true},
      {ai_mode::kMerchant, ai_mode::kAttack, true},  {ai_mode::kHostile, ai_mode::kAttack, false},
      {ai_mode::kRetreat, ai_mode::kRetreat, false}, {ai_mode::kEnraged, ai_mode::kEnraged, false},
      {ai_mode::kCornered, ai_mode::kEnraged, false},
  };
  CGCreature* guard = Place(1, 1, 1);
  ASSERT_TRUE(guard);
  for (const auto& c : cases) {
    // The call changes the mode, flags and targets, so they are set anew for each row; a mark left
    // by an earlier row would otherwise spoil the hostile ones.
    guard->aiMode = c.from;
    guard->flags2 = 0;
    guard->attackTargets = kTargetsPartyEnemies;
    EXPECT_EQ(ProvokeCreature(game, guard), 1);
    EXPECT_EQ(guard->aiMode, c.to) << int{c.from};
    EXPECT_EQ((guard->flags2 & kCreaturePeaceful) != 0, c.markedPeaceful) << int{c.from};
    // Holds for the rows whose mode does not change as well: a fleeing or enraged creature still
    // turns its targets to the party.
    EXPECT_EQ(guard->attackTargets, kTargetsParty) << "attacks the party, no longer its ally";
  }
}

TEST_F(HostilityTest, AProvokedPeacefulCreatureRaisesTheKillsAnEncounterNeeds) {
  CGCreature* guard = Place(1, 1, 1);
  ASSERT_TRUE(guard);
  ProvokeCreature(game, guard);
  EXPECT_EQ(game->encounterKillsToWin, 0) << "no encounter runs";
  // Peaceful again, since only the step from peaceful to hostile adds a kill: 3 becomes 4 here,
  // and provoking it once more leaves 4.
  guard->aiMode = ai_mode::kStatic;
  game->encounterKillsToWin = 3;
  ProvokeCreature(game, guard);
  EXPECT_EQ(game->encounterKillsToWin, 4);
  ProvokeCreature(game, guard);  // hostile by now
  EXPECT_EQ(game->encounterKillsToWin, 4);
  guard->aiMode = ai_mode::kStatic;
  // One more would wrap a signed 16-bit count to a negative number.
  game->encounterKillsToWin = INT16_MAX;
  ProvokeCreature(game, guard);
  EXPECT_EQ(game->encounterKillsToWin, INT16_MAX) << "held at the field's top";
}

TEST_F(HostilityTest, AGroupIsProvokedByItsKeyAndDefendersOnlyInMode0) {
  CGCreature* a = Place(1, 0, 0);
  CGCreature* b = Place(1, 1, 0);
  CGCreature* ungrouped = Place(1, 2, 0);
  CGCreature* defender = Place(1, 3, 0);
  ASSERT_TRUE(a && b && ungrouped && defender);
  a->groupID = b->groupID = 3;
  // The defender gets no group, so only the last argument of ProvokeGroup can bring it in.
  defender->flags1 |= kCreatureFlagDefender;
  EXPECT_EQ(ProvokeGroup(game, 0, 1), 1);
  EXPECT_TRUE(IsCreaturePeaceful(ungrouped)) << "key 0 matches nobody";
  // With 1 as the last argument only the group's members are provoked, and the defender stays out.
  ProvokeGroup(game, 3, 1);
  EXPECT_FALSE(IsCreaturePeaceful(a));
  EXPECT_FALSE(IsCreaturePeaceful(b));
  EXPECT_TRUE(IsCreaturePeaceful(defender));
  // No creature here has key 9, so the 0 alone provokes the defender; the ungrouped one is still
  // left in peace.
  ProvokeGroup(game, 9, 0);
  EXPECT_FALSE(IsCreaturePeaceful(defender));
  EXPECT_TRUE(IsCreaturePeaceful(ungrouped));
}

TEST_F(HostilityTest, InClosestTargetModeOnlyThoseAfterThePartyAreItsEnemies) {
  CGCreature* c = Place(1, 0, 0);
  ASSERT_TRUE(c);
  // With closest at 0 the mode alone decides. With it at 1 the targets must include the party too:
  // an attacker after defenders only is no enemy, while one after all targets is.
  const struct {
    uint8_t mode, targets, closest;
    int notEnemy;
  } cases[] = {
      {ai_mode::kStatic, kTargetsParty, 0, 1}, {ai_mode::kAttack, kTargetsParty, 0, 0},
      {ai_mode::kAttack, kTargetsDefenders, 0, 0}, {ai_mode::kAttack, kTargetsDefenders, 1, 1},
      {ai_mode::kAttack, kTargetsAll, 1, 0},       {ai_mode::kAttack, kTargetsParty, 1, 0},
  };
  for (const auto& k : cases) {
    c->aiMode = k.mode;
    c->attackTargets = k.targets;
    game->closestTarget = k.closest;
    EXPECT_EQ(IsCreatureNotEnemy(game, c), k.notEnemy) << int{k.mode} << " " << int{k.targets} << " " << int{k.closest};
  }
}

TEST_F(HostilityTest, ReputationChangesUnlessTheGroupIsExemptAndStaysWithin16Bits) {
  game->mapGameData->pcRep = 10;
  AdjustMapReputation(game, 2, -100);
  EXPECT_EQ(game->mapGameData->pcRep, -90);
  // Group 2 is now exempt, so the same call that took 10 down to -90 changes nothing.
  game->mapGameData->noRepGroup = 2;
  AdjustMapReputation(game, 2, -100);
  EXPECT_EQ(game->mapGameData->pcRep, -90);
  // Another group still counts: -90 - 40000 = -40090 lies below the 16-bit range and is held at
  // -32768.
  AdjustMapReputation(game, 1, -40000);
  EXPECT_EQ(game->mapGameData->pcRep, INT16_MIN);
}

TEST_F(HostilityTest, TheMapsAttackTypeWinsOverTheScenarios) {
  // A map value of 0 leaves the choice to the scenario; any other replaces it. Type 2 turns on
  // closest targets, 3 zoom attacks and 1 neither, so {2, 1} ends with both off.
  const struct {
    uint8_t scenario, map, closest, zoom;
  } cases[] = {{0, 0, 0, 0}, {2, 0, 1, 0}, {3, 0, 0, 1}, {3, 2, 1, 0}, {2, 1, 0, 0}, {1, 3, 0, 1}};
  for (const auto& c : cases) {
    game->attackType = c.scenario;
    game->mapGameData->aiAttackType = c.map;
    // Must write both modes, also when turning one off: the row {3, 0} leaves zoom on, and {3, 2}
    // right after it expects zoom off.
    SetAttackTypeModes(game);
    EXPECT_EQ(game->closestTarget, c.closest) << int{c.scenario} << int{c.map};
    EXPECT_EQ(game->zoomAttack, c.zoom) << int{c.scenario} << int{c.map};
  }
}

}  // namespace
