// The group retreat's threshold and its rout, and a creature that fled off the map.
#include "world/creatures/creature_retreat.h"

#include <gtest/gtest.h>

#include "gamedata/definitions/ai_modes.h"
#include "world/creatures/creature_world.h"

namespace {

// Follows a group retreat from the count of hostile creatures, through the kill threshold worked
// out from that count and the game's percentage, to the change of mode once the kills reach it.
// The tests write the game's counters and AI bits directly between calls, and they rely on
// creatures filling the list in the order they are placed, the first in slot 1. A creature that
// has fled goes through CreatureRetreated, which feeds the same kill counter and so can set off
// the rout itself.
class CreatureRetreatTest : public CreatureWorld {
 protected:
  void SetUp() override {
    CreatureWorld::SetUp();
    ASSERT_NO_FATAL_FAILURE(MakeWorld(8, 8, {}, 7, 7));
    Def(1, "Orc", ai_mode::kHostile);
    Def(2, "Troll", ai_mode::kHostile)->behaviourFlags |= kCreatureFearless;
    Def(3, "Villager", ai_mode::kWander);
  }
};

TEST_F(CreatureRetreatTest, TheThresholdIsTheExactPercentRoundedUpFromAHundredth) {
  const struct {
    uint8_t percent;
    int count;
    int16_t threshold;
  } cases[] = {
      {25, 4, 3}, {25, 1, 1},   {25, 0, 0},   {100, 1, 0}, {100, 50, 0}, {100, 1000, 0},
      {99, 101, 2}, {99, 100, 1}, {99, 1, 1}, {0, 3, 3}, {50, 7, 4},  {101, 5, 0},  {255, 300, 0},
  };
  // The expected values are the share left after the percentage, plus 0.99, cut to a whole number.
  // 99 percent of 101 leaves 1.01, which makes 2.00 and gives 2; of 100 it leaves 1.00, which
  // makes 1.99 and gives 1. A percentage above 100 gives 0, not a negative threshold.
  for (const auto& c : cases) {
    game->groupRetreat = c.percent;
    EXPECT_EQ(HostileKillsToFlee(game, c.count), c.threshold) << int{c.percent} << " x " << c.count;
  }
  game->groupRetreat = 0;
  EXPECT_EQ(HostileKillsToFlee(game, 40000), INT16_MAX) << "held within 16 bits";
}

TEST_F(CreatureRetreatTest, HostileCreaturesAreCountedUpToTheFirstEmptySlot) {
  Place(1, 0, 0);
  Place(2, 1, 0);
  Place(3, 2, 0);  // peaceful
  CGCreature* ally = Place(1, 3, 0);
  ally->attackTargets = kTargetsPartyEnemies;
  // Stands in slot 5, behind the gap made next; a scan that skipped empty slots would count it and
  // give 3.
  Place(1, 4, 0);
  game->creatures->Set(4, nullptr);  // the ally's slot emptied: the count stops there
  // Starting at -1 shows that both results are written by the call, even when the answer is 0.
  int count = -1, allFearless = -1;
  CountHostileCreatures(game, &count, &allFearless);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(allFearless, 0);
  delete ally;
  InSlot(1)->aiMode = ai_mode::kStatic;
  CountHostileCreatures(game, &count, &allFearless);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(allFearless, 1) << "the troll alone";
}

TEST_F(CreatureRetreatTest, EnoughKillsRoutEveryoneButTheFearlessAndThePeaceful) {
  for (int x = 0; x < 4; ++x) Place(1, x, 0);
  CGCreature* troll = Place(2, 4, 0);
  CGCreature* villager = Place(3, 5, 0);
  game->groupRetreat = 25;
  SetGroupRetreatThreshold(game);
  EXPECT_EQ(game->hostileKillsToFlee, 4) << "five hostile: 3.74 + 0.99";
  game->hostileKills = 3;
  DoGroupRetreat(game);
  EXPECT_EQ(InSlot(1)->aiMode, ai_mode::kHostile);
  // The kills now equal the threshold, so the cleared AI bit alone holds the rout back.
  game->hostileKills = 4;
  game->aiBits = 0;
  DoGroupRetreat(game);
  EXPECT_EQ(InSlot(1)->aiMode, ai_mode::kHostile) << "AIDOGROUPRETREAT off";
  game->aiBits = kAIGroupRetreat;
  DoGroupRetreat(game);
  for (int slot = 1; slot <= 4; ++slot) EXPECT_EQ(InSlot(slot)->aiMode, ai_mode::kRetreat) << slot;
  EXPECT_EQ(troll->aiMode, ai_mode::kHostile);
  EXPECT_EQ(villager->aiMode, ai_mode::kWander);
}

TEST_F(CreatureRetreatTest, AllFearlessKeepsTheThresholdAsItWas) {
  Place(2, 0, 0);
  game->hostileKillsToFlee = 0;
  SetGroupRetreatThreshold(game);
  EXPECT_EQ(game->hostileKillsToFlee, 0);
}

TEST_F(CreatureRetreatTest, ACreatureThatFledIsCountedAsAKillAndLeavesTheMap) {
  CGCreature* orc = Place(1, 0, 3);
  CGCreature* other = Place(1, 5, 5);
  ASSERT_TRUE(orc && other);
  orc->aiMode = ai_mode::kFled;
  game->groupRetreat = 0;
  // Set by hand so that the fled orc, counted as one kill, is enough to rout the other within the
  // same call.
  game->hostileKillsToFlee = 1;
  game->aiBits = kAIGroupRetreat;
  EncounterResult result = EncounterResult::kFailed;
  const std::string out = CaptureOutput([&] { result = CreatureRetreated(game, orc); });
  EXPECT_EQ(result, EncounterResult::kGoOn);
  EXPECT_NE(out.find("Orc retreated!"), std::string::npos) << out;
  EXPECT_EQ(InSlot(1), nullptr);
  EXPECT_TRUE(game->objectMap->IsEmpty(0, 3));
  EXPECT_EQ(game->hostileKills, 1);
  EXPECT_EQ(other->aiMode, ai_mode::kRetreat) << "the kill reached the threshold";
  EXPECT_EQ(game->redrawNeeded, 1);
}

TEST_F(CreatureRetreatTest, APeacefulCreatureThatLeftIsNoKill) {
  CGCreature* villager = Place(3, 2, 2);
  ASSERT_TRUE(villager);
  EncounterResult result = EncounterResult::kFailed;
  CaptureOutput([&] { result = CreatureRetreated(game, villager); });
  EXPECT_EQ(result, EncounterResult::kGoOn);
  EXPECT_EQ(game->hostileKills, 0);
  EXPECT_EQ(InSlot(1), nullptr);
}

}  // namespace
