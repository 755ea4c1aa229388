// Experience on the demo game: shared by the living party members on the
// map, the level check of the class, NOEVILXP and totals that cannot wrap.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "framework/containers/vp_list.h"
#include "gamedata/tables/classes.h"
#include "world/combat/combat_fixture.h"
#include "world/combat/experience.h"

namespace {

class ExperienceTest : public CombatTest {
 protected:
  // A party of the active character and three more: slots 2 and 3 alive on
  // the map, slot 4 dead.
  void MakeParty() {
    game->party = new CVPList;
    ASSERT_EQ(game->party->Init(4), 1);
    game->party->Set(1, pc);
    for (int slot = 2; slot <= 4; ++slot) {
      auto* member = new CGPC;
      ASSERT_EQ(member->InitNew(), 1);
      member->classDef = pc->classDef;
      member->body->hp = slot == 4 ? 0 : 10;
      member->body->head.state = 0;
      game->party->Set(slot, member);
    }
  }
  CGPC* Member(int slot) const { return static_cast<CGPC*>(game->party->Get(slot)); }
};

TEST_F(ExperienceTest, ThePartySharesEvenlyAndTheRemainderIsLost) {
  ASSERT_NO_FATAL_FAILURE(MakeParty());
  EXPECT_EQ(CaptureOutput([&] { EXPECT_EQ(ApplyPartyXP(game, 100), 1); }), "");
  EXPECT_EQ(Member(1)->experience, 33);
  EXPECT_EQ(Member(2)->experience, 33);
  EXPECT_EQ(Member(3)->experience, 33);
  EXPECT_EQ(Member(4)->experience, 0);
}

TEST_F(ExperienceTest, TheShortFormShowsTheAmount) {
  game->verbosity = 1;
  EXPECT_EQ(CaptureOutput([&] { ApplyPartyXP(game, 7); }), "--EXP.+07");
  EXPECT_EQ(pc->experience, 7);
}

TEST_F(ExperienceTest, EnoughExperienceRaisesTheLevel) {
  ASSERT_NE(pc->classDef, nullptr);
  const int level = pc->level;
  ASSERT_NO_FATAL_FAILURE(QueueKeys("key SPACE\n"));  // the level news waits for a key
  const std::string printed = CaptureOutput([&] { EXPECT_EQ(ApplyXP(game, pc, 100000), 1); });
  EXPECT_GT(pc->level, level);
  EXPECT_NE(printed.find("level"), std::string::npos) << printed;
}

TEST_F(ExperienceTest, ExperienceIsHeldWithinThirtyTwoBits) {
  pc->classDef = nullptr;  // no level check to run
  pc->experience = INT32_MAX - 5;
  EXPECT_EQ(CaptureOutput([&] { ApplyXP(game, pc, 100); }), "WARNING (ApplyXP): Could not check level up (no class)\n");
  EXPECT_EQ(pc->experience, INT32_MAX);
}

TEST_F(ExperienceTest, NoEvilXPGivesNothingForAProvokedPeacefulCreature) {
  CGCreature* goblin = Spawn(kDemoGoblin, 1, 0, 0);
  ASSERT_NE(goblin, nullptr);
  goblin->flags2 |= kCreaturePeaceful;
  game->optionBits |= kOptionNoEvilXP;
  EXPECT_EQ(ApplyKillXP(game, goblin), 1);
  EXPECT_EQ(pc->experience, 0);
  game->optionBits = 0;
  CaptureOutput([&] { EXPECT_EQ(ApplyKillXP(game, goblin), 1); });
  EXPECT_EQ(pc->experience, 15);
}

}  // namespace
