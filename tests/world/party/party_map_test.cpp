// The party among the demo's creatures: who flanks a defender in an attack,
// which creatures count as danger nearby, and the split party's icons.
#include "world/party/party_map.h"

#include <gtest/gtest.h>

#include <string>

#include "display/overhead/map_display.h"
#include "gamedata/definitions/ai_modes.h"
#include "gamedata/objects/attack_targets.h"
#include "world/combat/combat_fixture.h"
#include "world/combat/hostility.h"
#include "world/party/party_active.h"
#include "world/party/party_members_fixture.h"

namespace {

class PartyMapTest : public CombatTest {
 protected:
  // A goblin that wanders and attacks nobody.
  CGCreature* Peaceful(int dx, int dy) {
    CGCreature* goblin = Spawn(kDemoGoblin, dx, dy, 10);
    if (goblin) {
      goblin->aiMode = ai_mode::kWander;
      goblin->attackTargets = 0;
    }
    return goblin;
  }
  CGCreature* Hostile(int dx, int dy) {
    CGCreature* goblin = Spawn(kDemoGoblin, dx, dy, 10);
    if (goblin) ProvokeCreature(game, goblin);
    return goblin;
  }
  // A split party: the demo's character active in slot 1, "Bo" in slot 2 at
  // the offset from it.
  CGPC* SplitWithMemberAt(int dx, int dy) {
    game->partySize = 3;
    EXPECT_EQ(CreateParty(game), 1);
    MemberSpec bo{"Bo", 10, static_cast<int16_t>(game->partyColumn + dx), static_cast<int16_t>(game->partyRow + dy),
                  1, 7};
    CGPC* member = MakeMember(bo);
    game->party->Set(2, member);
    game->splitSlot = 1;
    return member;
  }
  CGCreature* Flank(int ax, int ay, int dx, int dy) {
    const int x = game->partyColumn, y = game->partyRow;
    return CheckFlanking(game, x + ax, y + ay, x + dx, y + dy);
  }
};

TEST_F(PartyMapTest, ACreatureFlanksThePartyWhenItWouldAttackItToo) {
  ASSERT_NE(Hostile(-1, 0), nullptr);  // the attacker, west of the party
  EXPECT_EQ(Flank(-1, 0, 0, 0), nullptr);
  CGCreature* partner = Peaceful(1, 0);
  ASSERT_NE(partner, nullptr);
  EXPECT_EQ(Flank(-1, 0, 0, 0), nullptr);  // a peaceful goblin does not join in
  ProvokeCreature(game, partner);
  EXPECT_EQ(Flank(-1, 0, 0, 0), partner);
  EXPECT_EQ(Flank(-1, 1, 0, 0), nullptr);  // not in a row or column
  EXPECT_EQ(Flank(-2, 0, 0, 0), nullptr);  // not beside
}

TEST_F(PartyMapTest, APartyMemberFlanksAnEnemyFromTheFarSide) {
  CGCreature* goblin = Peaceful(1, 0);
  ASSERT_NE(goblin, nullptr);
  EXPECT_EQ(Flank(0, 0, 1, 0), nullptr);  // nobody beyond it
  CGPC* bo = SplitWithMemberAt(2, 0);
  EXPECT_EQ(Flank(0, 0, 1, 0), nullptr);  // the goblin is peaceful
  ProvokeCreature(game, goblin);
  EXPECT_EQ(Flank(0, 0, 1, 0), bo->body);
  bo->body->hp = 0;
  EXPECT_EQ(Flank(0, 0, 1, 0), nullptr);
  // Unsplit, the party itself stands beyond an enemy another creature attacks.
  game->splitSlot = 0;
  EXPECT_EQ(Flank(2, 0, 1, 0), game->activeChar->body);
}

TEST_F(PartyMapTest, DangerIsAnEnemyInSightCloserThanTheRadius) {
  EXPECT_EQ(IsDangerNearby(game, 0), 0);
  CGCreature* goblin = Peaceful(3, 0);
  ASSERT_NE(goblin, nullptr);
  EXPECT_EQ(IsDangerNearby(game, 0), 0);  // peaceful
  ProvokeCreature(game, goblin);
  EXPECT_EQ(IsDangerNearby(game, 0), 1);  // within 11
  EXPECT_EQ(IsDangerNearby(game, 4), 1);
  EXPECT_EQ(IsDangerNearby(game, 3), 0);  // not below the radius
  goblin->hp = 0;
  goblin->head.state = 1;
  EXPECT_EQ(IsDangerNearby(game, 0), 0);
}

TEST_F(PartyMapTest, TheSplitPartysMembersAreDrawnOnTheirCells) {
  CGPC* bo = SplitWithMemberAt(1, 1);
  ASSERT_EQ(game->RedrawAll(), 1);
  int column = 0, row = 0;
  ASSERT_EQ(display.MapToScreen(&column, &row, bo->body->head.x, bo->body->head.y), 1);
  EXPECT_EQ(display.GetScreenTile(column, row), 7);
  ASSERT_EQ(display.MapToScreen(&column, &row, game->partyColumn, game->partyRow), 1);
  EXPECT_EQ(display.GetScreenTile(column, row), game->partyIcon);

  // On a shared cell the earlier slot shows; off the map nobody is drawn.
  MemberSpec cy{"Cy", 10, bo->body->head.x, bo->body->head.y, 1, 8};
  game->party->Set(3, MakeMember(cy));
  ASSERT_EQ(game->RedrawAll(), 1);
  ASSERT_EQ(display.MapToScreen(&column, &row, bo->body->head.x, bo->body->head.y), 1);
  EXPECT_EQ(display.GetScreenTile(column, row), 7);
  bo->body->head.state = 1;
  ASSERT_EQ(game->RedrawAll(), 1);
  EXPECT_EQ(display.GetScreenTile(column, row), 8);
  game->splitSlot = 0;
  ASSERT_EQ(game->RedrawAll(), 1);
  EXPECT_NE(display.GetScreenTile(column, row), 8);
}

}  // namespace
