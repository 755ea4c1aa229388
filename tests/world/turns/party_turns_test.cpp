// A party of three on a new demo game: the split party's turn order (a
// member stacked on an able one has no turn, a sleeper passes), everybody
// waiting at the wrap, the quiet option for hindered members, a member who
// dies in the world turn, and the unsplit party's switch away from a dead
// active character.
#include "world/turns/party_turns.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "display/overhead/map_display.h"
#include "framework/containers/vp_list.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "platform/timers.h"
#include "world/party/party_active.h"
#include "world/party/party_list.h"
#include "world/turns/turn_cycle.h"
#include "world/turns/turn_game_fixture.h"
#include "world/turns/turn_timers.h"

namespace {

constexpr uint16_t kVenom = 4;  // a POWER effect of the demo's effects.dat
constexpr int kRations = 2;

class PartyTurnsTest : public TurnGameTest {
 protected:
  void SetUp() override {
    TurnGameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    QuietWorld();
    game->partySize = 3;
    ASSERT_EQ(CreateParty(game), 1);
    ASSERT_NO_FATAL_FAILURE(AddMember(2, "Bryn"));
    ASSERT_NO_FATAL_FAILURE(AddMember(3, "Cara"));
  }
  void AddMember(int slot, const char* name) {
    CGPC* member = nullptr;
    ASSERT_NO_FATAL_FAILURE(AddPartyMember(slot, name, &member));
    member->body->def->head.tile = 100;
  }
  CGPC* Member(int slot) const { return GetPartyMemberByPos(game->party, slot); }
  void Place(int slot, int column, int row) {
    Member(slot)->body->head.x = static_cast<int16_t>(column);
    Member(slot)->body->head.y = static_cast<int16_t>(row);
  }
  // Split with the member of the slot on turn, at its body's cell.
  void SplitWith(int slot) {
    game->splitSlot = static_cast<uint8_t>(slot);
    game->activeSlotAtSplit = 1;
    if (Member(slot) != game->activeChar) ChangeActiveMember(game, Member(slot));
    game->partyColumn = game->activeChar->body->head.x;
    game->partyRow = game->activeChar->body->head.y;
  }
  // The "TURN: " lines and the other lines about members, in order.
  static std::vector<std::string> TurnLines(const std::string& printed) {
    static const std::regex line("TURN: [A-Za-z]+|[A-Za-z]+ is (asleep|delayed|dead)!|[A-Za-z]+:\n");
    std::vector<std::string> lines;
    for (auto it = std::sregex_iterator(printed.begin(), printed.end(), line); it != std::sregex_iterator(); ++it)
      lines.push_back(it->str());
    return lines;
  }
};

// Bryn stands on Aldric's cell and has no turn while Aldric can act; once
// Aldric sleeps, Bryn plays and Aldric's turns pass.
TEST_F(PartyTurnsTest, AMemberStackedOnAnAbleOneHasNoTurnOfItsOwn) {
  Place(3, game->partyColumn + 1, game->partyRow);
  SplitWith(1);
  struct Step {
    bool aldricSleeps;
    std::vector<std::string> lines;
  };
  const std::vector<Step> steps = {
      {false, {"TURN: Cara"}},
      {false, {"TURN: Aldric"}},
      {true, {"TURN: Bryn"}},
      {true, {"TURN: Cara"}},
      {true, {"TURN: Aldric", "Aldric is asleep!", "TURN: Bryn"}},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "turn " << i + 1);
    if (steps[i].aldricSleeps) {
      Member(1)->body->asleep = kVenom;
      Member(1)->body->sleep[1] = 255;
      Member(1)->pcFlags |= kPCSleepEx;
    }
    const std::string printed = Run([&] { EXPECT_EQ(EndPlayerTurn(game), 1); });
    EXPECT_EQ(TurnLines(printed), steps[i].lines) << printed;
    EXPECT_EQ(Count(printed, "CMD: "), 1);
    EXPECT_EQ(game->splitSlot, GetPartyPosition(game->party, game->activeChar));
  }
}

TEST_F(PartyTurnsTest, WhenEverybodyWaitsAtTheWrapTheWaitEndsAndTheFirstMemberIsShown) {
  Place(2, game->partyColumn + 2, game->partyRow);
  Place(3, game->partyColumn + 4, game->partyRow);
  const int column = game->partyColumn, row = game->partyRow;
  SplitWith(3);
  for (int slot = 1; slot <= 3; ++slot) Member(slot)->pcFlags |= kPCWaiting;
  const std::string printed = Run([&] { EXPECT_EQ(EndPlayerTurn(game), 1); });
  EXPECT_EQ(TurnLines(printed), std::vector<std::string>{"TURN: Aldric"}) << printed;
  for (int slot = 1; slot <= 3; ++slot) EXPECT_EQ(Member(slot)->pcFlags & kPCWaiting, 0) << slot;
  EXPECT_EQ(game->activeChar, Member(1));
  EXPECT_EQ(Count(printed, "CMD: "), 1);
  int x = -1, y = -1;
  display.GetPos(&x, &y);
  EXPECT_EQ(x, column);
  EXPECT_EQ(y, row);
}

// The change to a member is shown by moving the view there and flashing its
// cell for 250 ms; with option 8 a delayed member's turn is not shown.
TEST_F(PartyTurnsTest, WithOptionEightADelayedMembersTurnPassesUnseen) {
  for (uint8_t quiet : {0, 8}) {
    SCOPED_TRACE(testing::Message() << "party options " << int(quiet));
    Place(1, 10, 16);
    Place(2, 12, 16);
    Place(3, 14, 16);
    game->splitSlot = 0;
    SplitWith(1);
    game->partyOptionBits = quiet;
    Member(2)->body->delay = 1;
    const uint64_t before = plat::TickCount();
    const std::string printed = Run([&] { EXPECT_EQ(EndPlayerTurn(game), 1); });
    EXPECT_EQ(TurnLines(printed), (std::vector<std::string>{"TURN: Bryn", "Bryn is delayed!", "TURN: Cara"}))
        << printed;
    EXPECT_EQ(plat::TickCount() - before, quiet ? 250u : 500u) << "one flash for each change shown";
    EXPECT_EQ(game->activeChar, Member(3));
    EXPECT_EQ(Member(2)->body->delay, 0);
    ChangeActiveMember(game, Member(1));
  }
}

TEST_F(PartyTurnsTest, AMemberWhoDiesInTheWorldTurnHandsTheTurnToTheNextLivingOne) {
  Place(2, game->partyColumn + 2, game->partyRow);
  Place(3, game->partyColumn + 4, game->partyRow);
  // A meal is due at the wrap; Aldric has nothing to eat and starves.
  game->foodPeriodOnMap = 1;
  game->foodCounter = 0;
  game->noFoodDamage = 0;
  game->activeChar->inventory->Get(kRations)->quantity = 0;
  for (int slot : {2, 3}) Member(slot)->inventory->GetOrCreate(kRations, kRations)->quantity = 5;
  SplitWith(3);
  const std::string printed = Run([&] { EXPECT_EQ(EndPlayerTurn(game), 1); });
  EXPECT_EQ(TurnLines(printed), (std::vector<std::string>{"TURN: Aldric", "Aldric is dead!", "TURN: Bryn"}))
      << printed;
  EXPECT_EQ(game->activeChar, Member(2));
  EXPECT_EQ(game->splitSlot, 2);
  EXPECT_EQ(Member(1)->body->head.state, 1) << "taken off the map";
  EXPECT_EQ(game->playing, 1);
  EXPECT_EQ(Count(printed, "CMD: "), 1);
}

TEST_F(PartyTurnsTest, AnUnsplitPartyHandsTheActiveRoleOnWhenTheActiveCharacterDies) {
  game->activeChar->body->hp = 0;
  const std::string printed = Run([&] { EXPECT_EQ(EndPlayerTurn(game), 1); });
  EXPECT_EQ(TurnLines(printed), (std::vector<std::string>{"Aldric is dead!", "Bryn:\n"})) << printed;
  EXPECT_EQ(game->activeChar, Member(2));
  EXPECT_EQ(game->playing, 1);
  EXPECT_EQ(Count(printed, "CMD: "), 1);
  // The last of them dying ends the game.
  Member(2)->body->hp = 0;
  Member(3)->body->hp = 0;
  const std::string last = Run([&] { EXPECT_EQ(EndPlayerTurn(game), 1); });
  EXPECT_EQ(game->playing, 0);
  EXPECT_EQ(Count(last, "CMD: "), 0);
}

}  // namespace
