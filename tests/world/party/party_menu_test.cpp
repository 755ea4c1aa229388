// The party command on a new demo game with a party of three: the refusals
// of splitting and joining, the items moved between members (gather and
// share), the sidebar's slot marks, and a member left behind on the map
// inside a creature, saved with the game, and that removal rolled back.
#include "world/party/party_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/containers/vp_list.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/objects.h"
#include "support/temp_dir.h"
#include "world/game/saves/game_save.h"
#include "world/objects/creature_list.h"
#include "world/party/party_active.h"
#include "world/party/stats/party_display.h"
#include "world/party/party_inventory.h"
#include "world/party/party_list.h"
#include "world/party/party_map.h"
#include "world/party/party_menu_members.h"
#include "world/party/party_split.h"
#include "world/turns/turn_game_fixture.h"
#include "framework/text_test_fixture.h"

namespace {

constexpr uint16_t kTorch = 3;   // demo item: LIGHT
constexpr uint16_t kDagger = 5;  // demo item: WEAPON
constexpr uint16_t kGoblin = 2;  // demo creature definition
constexpr uint8_t kModeNever = 1, kModeAllowed = 2, kModeAlways = 3, kModeECheck = 4;

class PartyMenuTest : public TurnGameTest {
 protected:
  void SetUp() override {
    TurnGameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    QuietWorld();
    game->partySize = 4;
    ASSERT_EQ(CreateParty(game), 1);
    ASSERT_NO_FATAL_FAILURE(AddMember(2, "Bryn"));
    ASSERT_NO_FATAL_FAILURE(AddMember(3, "Cara"));
    ASSERT_NE(game->mapGameData, nullptr);
  }
  void AddMember(int slot, const char* name) {
    CGPC* member = nullptr;
    ASSERT_NO_FATAL_FAILURE(AddPartyMember(slot, name, &member));
    member->id = static_cast<uint16_t>(10 + slot);
  }
  CGPC* Member(int slot) const { return GetPartyMemberByPos(game->party, slot); }
  // The member's stack of the item, made when missing, set to the quantity.
  CGItem* Give(int slot, uint16_t item, int quantity) {
    CGItem* stack = Member(slot)->inventory->GetOrCreate(item, item);
    EXPECT_NE(stack, nullptr);
    if (stack) stack->quantity = quantity;
    return stack;
  }
  int Held(int slot, uint16_t item) const {
    const CGItem* stack = Member(slot)->inventory->GetChecked(item, 1);
    return stack ? stack->quantity : 0;
  }
  // The party command with the keys it will read.
  std::string Command(const char* keys) {
    QueueKeys(keys);
    return Run([&] { result = PartyCommand(game); });
  }
  // The stack number of an item in the active character's numbered list.
  int ListedNumber(uint16_t item) {
    for (int n = 1; n < 64; ++n) {
      const CGItem* listed = GetNthInventoryItem(game->activeChar->inventory, 0, n, game->invOrder);
      if (!listed) break;
      if (listed->defID == item) return n;
    }
    ADD_FAILURE() << "item " << item << " is not listed";
    return 0;
  }
  int result = -1;
};

TEST_F(PartyMenuTest, SplittingIsRefusedWhereTheMapOrTheVehicleForbidsIt) {
  ASSERT_EQ(IsDangerNearby(game, 0), 0) << "the demo's start must be quiet";
  struct Case {
    const char* what;
    uint8_t closest;
    uint8_t mode;
    int aboard;
    const char* answer;
  };
  const Case cases[] = {
      {"not the closest-target map", 0, kModeAllowed, 0, "NOT HERE!"},
      {"a map that never splits", 1, kModeNever, 0, "NOT HERE!"},
      {"no mode and no danger", 1, 0, 0, "NOT HERE!"},
      {"danger check and no danger", 1, kModeECheck, 0, "NOT HERE!"},
      {"aboard a vehicle", 1, kModeAllowed, 1, "NOT IN VEHICLE!"},
  };
  CGVehicle ride;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game->closestTarget = c.closest;
    game->mapGameData->partySplit = c.mode;
    game->activeChar->vehicle = c.aboard ? &ride : nullptr;
    const std::string out = Command("key S\n");
    game->activeChar->vehicle = nullptr;
    EXPECT_NE(out.find(std::string("SPLIT -- \n") + c.answer + "\n"), std::string::npos) << out;
    EXPECT_EQ(game->splitSlot, 0);
    EXPECT_EQ(result, 1);
  }
  // Where it is allowed, the direction key splits the party.
  game->closestTarget = 1;
  game->mapGameData->partySplit = kModeAllowed;
  const std::string out = Command("key S\nkey UP\n");
  EXPECT_NE(out.find("SPLIT -- NORTH"), std::string::npos) << out;
  EXPECT_NE(game->splitSlot, 0);
}

TEST_F(PartyMenuTest, JoiningIsRefusedOnAMapThatKeepsThePartySplitOrWhileMembersAreApart) {
  game->closestTarget = 1;
  game->mapGameData->partySplit = kModeAllowed;
  // Split in place without the flash, whose wait would play the keys out.
  Run([&] { ASSERT_EQ(SplitParty(game, kSplitHere), kSplitDone); });
  ASSERT_NE(game->splitSlot, 0);

  game->mapGameData->partySplit = kModeAlways;
  std::string out = Command("key S\n");
  EXPECT_NE(out.find("UNSPLIT\nNOT HERE!\n"), std::string::npos) << out;
  EXPECT_NE(game->splitSlot, 0);

  game->mapGameData->partySplit = kModeAllowed;
  Member(3)->body->head.x = static_cast<int16_t>(game->partyColumn + 6);
  out = Command("key S\n");
  EXPECT_NE(out.find("UNSPLIT\nYou must gather your party before you can unsplit\n"), std::string::npos) << out;
  EXPECT_NE(game->splitSlot, 0);

  // Set and gather and share are refused while split, whatever the slot.
  out = Command("key 1\n");
  EXPECT_NE(out.find("SET\nNot when party is split\n"), std::string::npos) << out;
  out = Command("key G\n");
  EXPECT_NE(out.find("GATHER ITEM\nNot when party is split\n"), std::string::npos) << out;
}

TEST_F(PartyMenuTest, GatherTakesEveryOtherMembersStackButOneThatIsInUse) {
  Give(2, kDagger, 2);
  Give(3, kDagger, 1);
  Member(2)->equipment.weapon = kDagger;  // Bryn holds one ready
  const int before = Held(1, kDagger);
  // The dagger is picked from Cara's list: her only stack, number 1.
  const std::string out = Command("key G\ntext 3\nkey RETURN\ntext 1\nkey RETURN\n");
  EXPECT_NE(out.find("Bryn has 2\nIn use!  You must leave 1 of this item.\n"), std::string::npos) << out;
  EXPECT_NE(out.find("You are only able to take 1\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Cara has 1\n"), std::string::npos) << out;
  EXPECT_EQ(Held(1, kDagger), before + 2);
  EXPECT_EQ(Held(2, kDagger), 1);
  EXPECT_EQ(Held(3, kDagger), 0);
  EXPECT_NE(out.find("gains 2 (total " + std::to_string(before + 2) + ")"), std::string::npos) << out;
}

TEST_F(PartyMenuTest, ShareGivesEachReceiverARoundedShareAndVerifyCanStopHalfWay) {
  struct Case {
    const char* what;
    const char* keys;  // after the item's number
    int bryn, cara, kept;
  };
  const Case cases[] = {
      // 10 torches, 3 sharing: 10 / 3 rounds to 3 for each receiver.
      {"plain", "key C\n", 3, 3, 4},
      {"verify, yes then quit", "key V\nkey C\nkey Y\nkey Q\n", 3, 0, 7},
      {"a new amount", "key A\ntext 1\nkey RETURN\nkey C\n", 1, 1, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Give(1, kTorch, 10);
    Give(2, kTorch, 0);
    Give(3, kTorch, 0);
    const std::string keys = "key H\ntext " + std::to_string(ListedNumber(kTorch)) + "\nkey RETURN\n" + c.keys;
    const std::string out = Command(keys.c_str());
    EXPECT_NE(out.find("The other(s) will each gain about 3\n"), std::string::npos) << out;
    EXPECT_EQ(Held(2, kTorch), c.bryn) << out;
    EXPECT_EQ(Held(3, kTorch), c.cara) << out;
    EXPECT_EQ(Held(1, kTorch), c.kept) << out;
  }
}

TEST_F(PartyMenuTest, AMemberWhoCannotReceiveIsNamedAndPassed) {
  Give(1, kTorch, 4);
  Member(3)->body->asleep = 3;
  const std::string keys = "key H\ntext " + std::to_string(ListedNumber(kTorch)) + "\nkey RETURN\nkey C\n";
  const std::string out = Command(keys.c_str());
  EXPECT_NE(out.find("Cara is unable to receive items\n"), std::string::npos) << out;
  EXPECT_EQ(Held(2, kTorch), 2);  // 4 / 2 for the one receiver
  EXPECT_EQ(Held(3, kTorch), 0);
  EXPECT_NE(out.find("now has 2\n"), std::string::npos) << out;
}

TEST_F(PartyMenuTest, TakingMoreThanFitsMovesWhatFits) {
  CGItem* theirs = Give(2, kTorch, 12);
  CGItem* mine = game->activeChar->inventory->GetOrCreate(kTorch, kTorch);
  mine->quantity = 0;
  const uint32_t oldMax = mine->def->max;
  mine->def->max = 3;
  theirs->charges = 7;
  const std::string out =
      Command(("key T\ntext 2\nkey RETURN\ntext " + std::to_string(1) + "\nkey RETURN\ntext 5\nkey RETURN\n").c_str());
  mine->def->max = oldMax;
  EXPECT_NE(out.find("There are 12; move how many (A=ALL)\n"), std::string::npos) << out;
  EXPECT_NE(out.find("You are only able to take 3\n"), std::string::npos) << out;
  EXPECT_EQ(Held(1, kTorch), 3);
  EXPECT_EQ(Held(2, kTorch), 9);
}

TEST_F(PartyMenuTest, TheSidebarMarksSlotsAboveNineWithLetters) {
  game->party->Resize(12);
  for (int slot = 4; slot <= 12; ++slot) ASSERT_NO_FATAL_FAILURE(AddMember(slot, slot == 11 ? "Longername" : "Extra"));
  CTextDisplay sidebar;
  sidebar.Attach(GetMainWindow(), 0, 0);
  sidebar.SetSize(11, 12);
  ASSERT_EQ(sidebar.InitBuffer(12), 1);
  ASSERT_EQ(sidebar.SetDefaultFont(1, nullptr), 1);
  ASSERT_EQ(sidebar.CreateAttributeBuffer(), 1);
  game->partyText = &sidebar;
  SetPartyDisplayOn(game, 1);
  EXPECT_EQ(UpdatePartyDisplay(game), 1);
  game->partyText = nullptr;
  const struct {
    int line;
    const char* shown;
  } rows[] = {{0, "1 Aldric"}, {1, "2 Bryn"}, {8, "9 Extra"}, {9, "A Extra"}, {10, "B Longerna"}, {11, "C Extra"}};
  for (const auto& row : rows) EXPECT_EQ(RingLine(sidebar, row.line), row.shown) << row.line;
  // Switched off, nothing is drawn.
  sidebar.Clear();
  game->partyText = &sidebar;
  SetPartyDisplayOn(game, 0);
  UpdatePartyDisplay(game);
  game->partyText = nullptr;
  EXPECT_EQ(RingLine(sidebar, 0), "");
}

// A member left on the map: a creature on the party's cell whose own copy
// of the definition holds the character; the game frees it once.
TEST_F(PartyMenuTest, ARemovedMemberStaysOnTheMapInsideACreature) {
  Member(2)->body->defID = kGoblin;
  CGPC* bryn = Member(2);
  Run([&] { ASSERT_EQ(LeaveMemberOnMap(game, 2), 1); });
  CGCreature* carrier = GetCreatureAt(game, game->partyColumn, game->partyRow, 0);
  ASSERT_NE(carrier, nullptr);
  EXPECT_EQ(carrier->def->pc, bryn);
  EXPECT_NE(carrier->def->defFlags & kDefOwnsCharacter, 0);
  EXPECT_NE(carrier->flags2 & kCreatureOwnsDef, 0);
  EXPECT_NE(carrier->flags2 & kCreatureMet, 0);
  EXPECT_NE(game->partyOptionBits & kPartyOptionSaveFiles, 0);
  EXPECT_EQ(Member(2)->body->def->head.name, std::string("Cara"));  // the gap closed
  EXPECT_EQ(Member(3), nullptr);
}

// The saved game keeps the character a creature of the map carries in the
// file of its ID.
TEST_F(PartyMenuTest, AMemberLeftOnTheMapIsSavedWithTheGame) {
  const char* carried = "save/Default1/pcid12.dat";
  std::string printed = Run([&] { EXPECT_EQ(SaveGame(game), 1); });
  EXPECT_FALSE(std::filesystem::exists(carried)) << "no creature carries a character yet";
  Member(2)->body->defID = kGoblin;
  printed += Run([&] { ASSERT_EQ(LeaveMemberOnMap(game, 2), 1); });
  printed += Run([&] { EXPECT_EQ(SaveGame(game), 1); });
  EXPECT_NE(ReadBytes(carried).find("NAME: Bryn"), std::string::npos) << printed;
}

// The removal undone half-way: the member is the party's again and the
// creature is gone, so the character is freed once, with the party (the
// sanitizer build catches a second free).
TEST_F(PartyMenuTest, ARemovalRolledBackLeavesTheCharacterToThePartyAlone) {
  Member(2)->body->defID = kGoblin;
  CGPC* bryn = Member(2);
  Run([&] { ASSERT_EQ(LeaveMemberOnMap(game, 2), 1); });
  CGCreature* carrier = GetCreatureAt(game, game->partyColumn, game->partyRow, 0);
  ASSERT_NE(carrier, nullptr);
  Run([&] { EXPECT_EQ(ReturnRemovedMember(game, carrier, bryn, 3), 1); });
  EXPECT_EQ(Member(3), bryn);
  EXPECT_EQ(GetCreatureAt(game, game->partyColumn, game->partyRow, 0), nullptr);
  EXPECT_EQ(GetPartyPosition(game->party, bryn), 3);
}

TEST_F(PartyMenuTest, RemoveRefusesMainActiveAndDyingMembers) {
  game->closestTarget = 1;
  game->mapGameData->save = 1;
  struct Case {
    const char* what;
    int slot;
    const char* answer;
  };
  Member(1)->id = 0;
  Member(3)->body->defID = kGoblin;
  Member(3)->body->poisoned = 4;
  const Case cases[] = {
      {"the main character", 1, "You may not remove a main character\n"},
      {"no creature kind", 2, "This character cannot be removed from the party (missing creature type ID)\n"},
      {"poisoned", 3, "This character is dead or going to die without help"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string out = Command(("key O\nkey R\ntext " + std::to_string(c.slot) + "\nkey RETURN\n").c_str());
    EXPECT_NE(out.find(c.answer), std::string::npos) << out;
    EXPECT_EQ(CountPartyMembers(game->party, kCountPresent), 3);
  }
}

TEST_F(PartyMenuTest, DisbandNeedsTheLastMemberAloneAndMarksThePartyFilesStale) {
  std::string out = Command("key O\nkey D\n");
  EXPECT_NE(out.find("You must first remove or delete all but one character\n"), std::string::npos) << out;
  // (With no display, the warning's key wait takes no key.)
  out = Command("key O\nkey X\ntext 2\nkey RETURN\nkey Y\n");
  EXPECT_NE(out.find("Done\n"), std::string::npos) << out;
  out = Command("key O\nkey X\ntext 2\nkey RETURN\nkey Y\n");  // Cara moved up to slot 2
  EXPECT_EQ(CountPartyMembers(game->party, kCountPresent), 1);
  out = Command("key O\nkey D\nkey Y\n");
  EXPECT_NE(out.find("Done\n"), std::string::npos) << out;
  EXPECT_EQ(game->party, nullptr);
  EXPECT_NE(game->partyOptionBits & kPartyOptionDisbanded, 0);
  ASSERT_NE(game->activeChar, nullptr);
}

TEST_F(PartyMenuTest, LeftFromTheFirstSlotAsksForSlotZero) {
  const std::string out = Command("key LEFT\n");
  EXPECT_NE(out.find("SET INVALID\n"), std::string::npos) << out;
  EXPECT_EQ(result, 1);
}

}  // namespace
