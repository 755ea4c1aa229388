// The initial party of the title menu: made on the first character, filled
// slot by slot up to the smaller of PARTY and PARTYCC, and refused in a
// scenario without a party.
#include "world/party/party_setup.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/containers/vp_list.h"
#include "gamedata/records_support.h"
#include "world/game/game.h"
#include "world/party/party_members_fixture.h"

namespace {

TEST(PartySetup, TheInitialPartyTakesAsManyAsTheScenarioGathers) {
  struct Case {
    uint8_t party, gathered;
    int allowed;  // GetInitialPartySize, and how many the list takes
    const char* refusal;
  };
  const Case cases[] = {
      {4, 3, 3, "ERROR: Could not add new party member; max initial exceeded (3/3)\n"},
      {2, 3, 2, "ERROR: Could not add new party member; max initial exceeded (2/2)\n"},
      {4, 0, 0, "ERROR: Initial party not allowed in this scenario\n"},
      {0, 3, 0, "ERROR (UIPartyAddChar): Party not allowed in this scenario\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.party) + "/" + std::to_string(c.gathered));
    CGame game;
    game.partySize = c.party;
    game.partyCreateCount = c.gathered;
    EXPECT_EQ(GetInitialPartySize(&game), c.allowed);
    CVPList* initial = nullptr;
    for (int i = 0; i < c.allowed; ++i) {
      CGPC* pc = MakeMember("Hero");
      std::string out = CaptureOutput([&] { EXPECT_EQ(UIPartyAddChar(&game, &initial, pc), 1); });
      EXPECT_EQ(out, "");
    }
    CGPC* extra = MakeMember("Extra");
    const std::string out = CaptureOutput([&] { EXPECT_EQ(UIPartyAddChar(&game, &initial, extra), 0); });
    EXPECT_EQ(out, c.refusal);
    delete extra;  // refused: still the caller's
    if (c.allowed) {
      ASSERT_NE(initial, nullptr);
      EXPECT_EQ(initial->GetSize(), c.party);
      EXPECT_EQ(initial->CountUsed(), c.allowed);
    }
    FreeParty(initial);
  }
}

}  // namespace
