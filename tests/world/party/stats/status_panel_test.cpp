// The status panel's number forms and the facing step.
#include <gtest/gtest.h>

#include <string>

#include "world/game/game.h"
#include "world/party/stats/status_panel.h"

namespace {

// Checks the number text, the facing offset and the update and clear calls on a bare CGame.
// Numbers are padded with zeros to four digits, the sign coming on top, and from 100000 on they
// show whole thousands and a K, so 123456 becomes 0123K.
TEST(StatusPanelTest, NumbersHaveFourDigitsAndThousandsAboveFiveDigits) {
  struct Case {
    int32_t value;
    const char* text;
  };
  const Case cases[] = {{0, "0000"}, {42, "0042"}, {9999, "9999"}, {99999, "99999"}, {100000, "0100K"},
                        {123456, "0123K"}, {-5, "-0005"}};
  for (const Case& c : cases) {
    char text[16];
    FormatStatusNumber(text, sizeof text, c.value);
    EXPECT_EQ(std::string(text), c.text) << c.value;
  }
}

TEST(StatusPanelTest, TheFacingGivesTheStep) {
  CGame game;
  struct Case {
    uint8_t facing;
    int dx, dy;
  };
  const Case cases[] = {{0, 0, -2}, {1, 2, 0}, {2, 0, 2}, {3, -2, 0}, {7, 0, 0}};
  for (const Case& c : cases) {
    game.partyFacing = c.facing;
    // The 9s let facing 7 pass only if the function itself writes zeros.
    int dx = 9, dy = 9;
    GetFacingOffset(&game, &dx, &dy, 2);
    EXPECT_EQ(dx, c.dx) << int(c.facing);
    EXPECT_EQ(dy, c.dy) << int(c.facing);
  }
}

TEST(StatusPanelTest, WithoutSidebarNothingIsDrawnAndNothingBreaks) {
  CGame game;
  EXPECT_EQ(DrawStatusPanel(&game), 0);
  EXPECT_EQ(UpdateStatusValue(&game, kStatusGold, 5), 1);
  EXPECT_EQ(ClearStatusLine(&game, kStatusGold), 0);
  game.statusField4 = kStatusSP;
  game.statusBits = 1;
  // Nothing is drawn, yet the call returns 1 and drops bit 0.
  EXPECT_EQ(ClearStatusLine(&game, kStatusSP), 1);
  EXPECT_EQ(game.statusBits & 1, 0);
}

}  // namespace
