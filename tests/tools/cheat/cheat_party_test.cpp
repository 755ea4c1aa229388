// The party's maximum size: it may grow, or shrink down to the highest slot
// a member holds, never below it, so no member (the active one least of
// all) is dropped from the list.
#include "tools/cheat/cheat_party.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/containers/vp_list.h"
#include "gamedata/character/character.h"
#include "gamedata/records_support.h"
#include "platform/startup.h"
#include "support/headless_fixture.h"
#include "world/game/game.h"

namespace {

class PartyMaxSizeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(InitQuietHeadless(), 1);
    game.partySize = 6;
    game.party = new CVPList;
    ASSERT_EQ(game.party->Init(6), 1);
    active = new CGPC;
    ASSERT_EQ(game.party->Set(1, active), 1);
    ASSERT_EQ(game.party->Set(4, new CGPC), 1);
    game.activeChar = active;
  }
  void TearDown() override { plat::Shutdown(); }
  CGame game;
  CGPC* active = nullptr;
};

TEST_F(PartyMaxSizeTest, ShrinksOnlyDownToTheLastMember) {
  struct Row {
    int size;
    int result;
    int sizeAfter;
  };
  const Row rows[] = {{8, 1, 8}, {4, 1, 4}, {3, 0, 4}, {1, 0, 4}, {0, 0, 4}, {256, 0, 4}, {5, 1, 5}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.size);
    std::string printed = CaptureOutput([&] { EXPECT_EQ(SetPartyMaxSize(&game, row.size), row.result); });
    EXPECT_EQ(game.partySize, row.sizeAfter);
    EXPECT_EQ(game.party->GetSize(), row.sizeAfter);
    EXPECT_EQ(game.party->GetAt(0), active);
    EXPECT_NE(game.party->GetAt(3), nullptr);
    EXPECT_EQ(game.activeChar, active);
    if (row.result == 0 && row.size >= 1 && row.size <= 255) {
      EXPECT_EQ(printed, "Party members stand in slots up to 4: remove them first\n");
    }
  }
}

}  // namespace
