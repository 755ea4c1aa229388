// Entering a map of the demo through the game's own paths: the turn state
// its data and its map-set entry give, a party split on the map left that
// arrives together, and a member left behind on a map who rejoins after
// the game was saved and loaded; the overhead display holding a first-person
// map in play.
#include "world/maps/map_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/maps/map.h"
#include "framework/containers/vp_list.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/objects.h"
#include "world/game/game.h"
#include "world/game/saves/game_save.h"
#include "world/game/view/screen_lock.h"
#include "world/maps/map_switch.h"
#include "world/objects/creature_list.h"
#include "world/party/party_active.h"
#include "world/party/party_list.h"
#include "world/party/party_menu_members.h"
#include "world/party/party_split.h"
#include "world/talk/talk.h"
#include "world/turns/turn_cycle.h"
#include "world/turns/first_person_game_fixture.h"

namespace {

class MapEntryTest : public FirstPersonGameTest {
 protected:
  // The demo's file with the lines put in before its first line that
  // begins with `before`.
  void Insert(const std::string& name, const std::string& before, const std::string& lines) {
    std::string bytes = ReadBytes("DATA1/" + name);
    const size_t at = bytes.find("\n" + before);
    ASSERT_NE(at, std::string::npos) << before;
    bytes.insert(at + 1, lines);
    ASSERT_NO_FATAL_FAILURE(PutDataFile(name, bytes));
  }
  int Change(uint16_t map, int column = -1, int row = -1) {
    int result = 0;
    printed += Run([&] { result = ChangeMapPos(game, map, column, row, 1); });
    return result;
  }
  CGPC* Member(int slot) const { return GetPartyMemberByPos(game->party, slot); }
  // A party of three on the party's cell, walking as the first does.
  void MakeParty() {
    game->partySize = 4;
    ASSERT_EQ(CreateParty(game), 1);
    const uint16_t moveClass = game->activeChar->body->def->moveClass;
    CGPC* member = nullptr;
    ASSERT_NO_FATAL_FAILURE(AddPartyMember(2, "Bryn", &member));
    member->id = 12;
    member->body->def->moveClass = moveClass;
    ASSERT_NO_FATAL_FAILURE(AddPartyMember(3, "Cara", &member));
    member->id = 13;
    member->body->def->moveClass = moveClass;
  }
};

// Brookholm made a dungeon room (DR: map flags 1 and 2) that checks the
// triggers under the party on entry: what it gives the entering party.
TEST_F(MapEntryTest, AMapSetsTheTurnStateItsDataAndItsMapSetEntryGive) {
  ASSERT_NO_FATAL_FAILURE(Insert("map2.dat", "CLIST:", "DOTRIGGERS\n"));
  ASSERT_NO_FATAL_FAILURE(Insert("MAPSET.dat", "B: S SE SW; FILL 1; EXIT", "DR\n"));
  ASSERT_NO_FATAL_FAILURE(Start());
  game->terrainEffectDelay = 3;
  game->terrainEffect.bankedDelay = 1;
  game->partyOptionBits |= kPartyOptionCheckDeaths;
  // Into the square: the locked view of a dungeon room must hold the party.
  ASSERT_EQ(Change(2, 12, 9), 1) << printed;
  ASSERT_EQ(game->map->id, 2);
  EXPECT_NE(game->mapBits & kMapBitPositionTriggers, 0);
  EXPECT_EQ(game->terrainEffectDelay, 0);
  EXPECT_EQ(game->terrainEffect.bankedDelay, 4);
  EXPECT_EQ(game->partyOptionBits & kPartyOptionCheckDeaths, 0);
  EXPECT_EQ(game->mapGameData->partySplit, kSplitAlways);
  // The first prompt checks the triggers once.
  printed += Run([&] { EXPECT_EQ(ResumeTurnAndPrompt(game), 1); });
  EXPECT_EQ(game->mapBits & kMapBitPositionTriggers, 0);
  EXPECT_EQ(game->mapGameData->flags & kMapFlagDoTriggers, 0);
  // A move on the map banks the delay too; the Vale, no dungeon room,
  // keeps its own split mode and checks no triggers on entry.
  game->terrainEffectDelay = 2;
  ASSERT_EQ(Change(0, 12, 10), 1);
  EXPECT_EQ(game->terrainEffect.bankedDelay, 6);
  ASSERT_EQ(Change(1), 1);
  EXPECT_EQ(game->mapGameData->partySplit, 0);
  EXPECT_EQ(game->mapBits & kMapBitPositionTriggers, 0);
  EXPECT_EQ(demo_test::FaultLines(printed), std::vector<std::string>{}) << printed;
}

// A party split on the Vale goes down the mine's entrance one member at a
// time; the last one takes the party down, and the mine's first level has
// it together, on the cell it arrived at, free to walk.
TEST_F(MapEntryTest, ASplitPartyArrivesTogetherAndWalksOn) {
  ASSERT_NO_FATAL_FAILURE(Insert("map1.dat", "CLIST:", "PARTYSPLIT: ALWAYS\n"));
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_EQ(Change(0, 36, 17), 1);
  ASSERT_NO_FATAL_FAILURE(MakeParty());
  CGPC* leader = game->activeChar;
  printed += Run([&] { ASSERT_EQ(SplitParty(game, kSplitHere), kSplitDone); });
  ASSERT_NE(game->splitSlot, 0);
  for (int step = 0; step < 3 && game->map->id == 1; ++step) {
    printed += Run([&] { EXPECT_EQ(game->MoveStep(0, -1, "NORTH"), 1); });
  }
  ASSERT_EQ(game->map->id, 3) << printed;
  EXPECT_EQ(game->splitSlot, 0);
  EXPECT_EQ(game->activeChar, leader);
  printed.clear();
  printed += Run([&] { EXPECT_EQ(game->MoveFP(1, "ADVANCE"), 1); });
  EXPECT_EQ(printed.find("BLOCKED"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
  EXPECT_NE(printed.find("CMD: "), std::string::npos) << printed;
}

// The mine's first level is seen in the first person; the overhead display
// holds it all the same, on the party's cell, and not the Vale it showed
// before: a battle's screen lock is worked out on the map in play, and it
// does not keep the first-person view from the party's cell.
TEST_F(MapEntryTest, TheOverheadDisplayHoldsTheFirstPersonMapInPlay) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_EQ(Change(3), 1) << printed;
  ASSERT_EQ(game->displayType, kDisplayFirstPerson);
  EXPECT_EQ(display.GetMap(), game->map);
  int column = -1, row = -1, facing = -1;
  display.GetPos(&column, &row);
  EXPECT_EQ(column, game->partyColumn);
  EXPECT_EQ(row, game->partyRow);

  printed += Run([&] { EXPECT_EQ(SetScreenLockingByMap(game), 1); });
  EXPECT_EQ(game->viewLocked, 1);
  const int toColumn = game->partyColumn, toRow = game->partyRow > 0 ? game->partyRow - 1 : game->partyRow + 1;
  ASSERT_EQ(MoveViewLocked(game, toColumn, toRow), 1);
  firstPerson.GetPos(&column, &row, &facing);
  EXPECT_EQ(column, toColumn);
  EXPECT_EQ(row, toRow);
  ClearScreenLocking(game);

  ASSERT_EQ(Change(1), 1) << printed;
  EXPECT_EQ(game->displayType, kDisplayOverhead);
  EXPECT_EQ(display.GetMap(), game->map);
  EXPECT_EQ(demo_test::FaultLines(printed), std::vector<std::string>{}) << printed;
}

// The Vale keeps no split party: Enter at Brookholm's gate is refused and
// no turn passes.
TEST_F(MapEntryTest, EnterRefusedForASplitPartyKeepsTheTurn) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_EQ(Change(0, 10, 14), 1);
  ASSERT_NO_FATAL_FAILURE(MakeParty());
  printed += Run([&] { ASSERT_EQ(SplitParty(game, kSplitHere), kSplitDone); });
  game->movedThisTurn = 9;  // a world turn clears it
  printed = Run([&] { EXPECT_EQ(game->Enter(), 1); });
  EXPECT_EQ(game->map->id, 1);
  EXPECT_NE(printed.find("You may not exit here when the party is split\nCMD: "), std::string::npos) << printed;
  EXPECT_EQ(game->movedThisTurn, 9) << printed;
  EXPECT_NE(game->splitSlot, 0);
}

// Bryn is left at the inn's table as the hunter's kind of creature; the game
// is saved and loaded, and asked to join she comes back with what she had.
TEST_F(MapEntryTest, AMemberLeftOnAMapRejoinsAfterASaveAndALoad) {
  ASSERT_NO_FATAL_FAILURE(PutDataFile("script80.dat", "SCRIPT: 20\n10 Party -ADDPC SAVED 12\nEND\n"));
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_EQ(Change(2, 6, 5), 1);
  ASSERT_NO_FATAL_FAILURE(MakeParty());
  CGPC* bryn = Member(2);
  bryn->body->defID = 5;  // the townsfolk's creature, talking as Wren (NPC 9)
  bryn->body->npcID = 9;
  bryn->experience = 345;
  CGItem* torches = bryn->inventory->GetOrCreate(3, 3);
  ASSERT_NE(torches, nullptr);
  torches->quantity = 7;
  printed += Run([&] { ASSERT_EQ(LeaveMemberOnMap(game, 2), 1); });
  ASSERT_NE(GetCreatureAt(game, 6, 5, 0), nullptr);
  printed += Run([&] { ASSERT_EQ(SaveGame(game), 1); });

  printed += Run([&] { ASSERT_EQ(game->LoadGame(nullptr), GameLoad::kLoaded); });
  ASSERT_EQ(game->map->id, 2);
  CGCreature* carrier = GetCreatureAt(game, 6, 5, 0);
  ASSERT_NE(carrier, nullptr);
  printed += Run([&] { EXPECT_EQ(DoTalk(game, carrier), 1); });
  CGPC* back = nullptr;
  for (int slot = 1; slot <= game->party->GetSize() && !back; ++slot) {
    CGPC* member = Member(slot);
    if (member && member->id == 12) back = member;
  }
  ASSERT_NE(back, nullptr) << printed;
  ASSERT_NE(back->body, nullptr);
  EXPECT_STREQ(back->body->def->head.name, "Bryn");
  EXPECT_EQ(back->experience, 345);
  const CGItem* kept = back->inventory->GetChecked(3, 1);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->quantity, 7);
  EXPECT_EQ(demo_test::FaultLines(printed), std::vector<std::string>{}) << printed;
}

}  // namespace
