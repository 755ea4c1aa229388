// The game's own state check allows what the rules of play allow and no more:
// a stack past its maximum only where the rules leave one, hit points past
// the maximum only where the scenario can give them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/containers/vp_list.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "world/checks/state_check.h"
#include "world/items/ground_items.h"
#include "world/stores/store_fixture.h"
#include "world/stores/store_visit.h"

namespace {

constexpr uint16_t kDemoArrows = 14;  // MAX 40

class StateCheckTest : public StoreTest {
 protected:
  bool Reports(const std::string& rule) const {
    for (const std::string& failure : CheckGameState(game))
      if (failure.find(rule) != std::string::npos) return true;
    return false;
  }
};

}  // namespace

TEST_F(StateCheckTest, AStackPastItsMaximumOnlyWhereTheRulesLeaveOne) {
  CGItem* arrows = game->GetInvItemObj(kDemoArrows);
  ASSERT_NE(arrows, nullptr);
  ASSERT_EQ(arrows->def->max, 40u);
  const struct {
    const char* name;
    int32_t packArrows;
    bool declared;      // the pack's file said so
    int32_t onTheGround;
    bool reported;
  } rows[] = {
      {"a pack's stack at its maximum", 40, false, 0, false},
      {"a pack's stack past it that no file declared", 41, false, 0, true},
      {"a pack's stack past it as its file declared", 50, true, 0, false},
      {"a purchase's excess on the ground as one stack", 40, false, 60, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    arrows->quantity = row.packArrows;
    arrows->declaredPastMaximum = row.declared;
    if (row.onTheGround) { ASSERT_EQ(CreateGroundItemAtParty(game, kDemoArrows, row.onTheGround), 1); }
    EXPECT_EQ(Reports("past the stack maximum"), row.reported);
  }
}

// A blessing of XHP has no upper bound: a scenario that sells or gives one may
// leave a character past the maximum; one that does not, may not.
TEST_F(StateCheckTest, HitPointsPastTheMaximumOnlyWhereTheScenarioGivesThem) {
  auto* npc = static_cast<CGNPCDef*>(game->npcDefs ? game->npcDefs->GetAt(0) : nullptr);
  ASSERT_NE(npc, nullptr);
  ASSERT_EQ(npc->give, nullptr);
  const int hpMax = body->def->hpMax;
  body->hp = static_cast<int16_t>(hpMax + 50);
  EXPECT_TRUE(Reports("HP outside"));
  npc->give = new CGNPCGive;
  npc->give->kind = kResultXHP;
  npc->give->amount = 50;
  EXPECT_FALSE(Reports("HP outside"));
  // Only a character is given them.
  body->hp = static_cast<int16_t>(hpMax);
  CGCreature* goblin = Spawn(kDemoGoblin, 1, 0, 0);
  ASSERT_NE(goblin, nullptr);
  goblin->hp = static_cast<int16_t>(goblin->def->hpMax + 50);
  EXPECT_TRUE(Reports("past its maximum"));
}
