// The targeting prompt offers the cell picked last again, from wherever the
// party stands now, and a cancel keeps the last pick.
#include "world/combat/targeting.h"

#include <gtest/gtest.h>

#include "framework/text_test_fixture.h"
#include "world/turns/small_map_game.h"

namespace {

TEST(TargetingTest, TheLastPickIsOfferedAgainFromThePartysNewCell) {
  RunText("key RIGHT\nkey RIGHT\nkey RIGHT\nkey UP\nkey RETURN\n"  // (13, 9)
          "key RETURN\n"                                           // the same cell from (11, 10)
          "key LEFT\nkey ESCAPE\n"                                 // cancelled: the pick stays
          "key RETURN\n",
          [](CTextDisplay&, CTextInput&) {
            SmallMapGame world(20, 20, {});
            ASSERT_NO_FATAL_FAILURE(world.Show(9, 9, 10, 10));
            CGame* game = world.game.get();
            int16_t x = 0, y = 0;
            uint8_t cancelled = 9;
            ASSERT_EQ(SelectTargetKeepLast(game, &x, &y, &cancelled, 5), 1);
            EXPECT_EQ(cancelled, 0);
            EXPECT_EQ(x, 13);
            EXPECT_EQ(y, 9);
            ASSERT_NO_FATAL_FAILURE(world.Show(9, 9, 11, 10));
            ASSERT_EQ(SelectTargetKeepLast(game, &x, &y, &cancelled, 5), 1);
            EXPECT_EQ(x, 13);
            EXPECT_EQ(y, 9);
            x = y = 0;
            ASSERT_EQ(SelectTargetKeepLast(game, &x, &y, &cancelled, 5), 1);
            EXPECT_EQ(cancelled, 1);
            EXPECT_EQ(x, 0);
            EXPECT_EQ(game->lastTargetColumn, 13);
            EXPECT_EQ(game->lastTargetRow, 9);
            // Out of range now: the cursor starts on the party.
            ASSERT_EQ(SelectTargetKeepLast(game, &x, &y, &cancelled, 1), 1);
            EXPECT_EQ(x, 11);
            EXPECT_EQ(y, 10);
            EXPECT_EQ(SelectTargetKeepLast(game, nullptr, &y, &cancelled, 1), 0);
          });
}

}  // namespace
