// A new game of the demo scenario: the default character, the start map
// loaded with its objects on the object map and the overlay, the first
// prompt; a start map that is missing, and a map change that fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/demo_data_dir.h"
#include "display/maps/map.h"
#include "display/maps/tile.h"
#include "display/overhead/map_display.h"
#include "framework/containers/array_set.h"
#include "framework/containers/vp_list.h"
#include "gamedata/character/character.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "gamedata/records_support.h"
#include "support/headless_fixture.h"
#include "world/game/demo_game_fixture.h"
#include "world/game/game.h"
#include "world/objects/object_tiles.h"

namespace {

// The demo's overhead display, as the UI builds it, and a game on it.
class GameStartTest : public DemoGameTest {
 protected:
  void SetUp() override {
    DemoGameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(gameDir.Open());
    ASSERT_NO_FATAL_FAILURE(MakeGame());
  }

  demo_test::GameDir gameDir;
};

TEST_F(GameStartTest, TheStartMapIsEnteredWithItsObjects) {
  printed += CaptureOutput([&] {
    ASSERT_EQ(game->NewGameDChar(), 1);
    ASSERT_EQ(game->StartGame(), 1);
  });
  EXPECT_EQ(demo_test::FaultLines(printed), std::vector<std::string>{});
  ASSERT_NE(game->map, nullptr);
  EXPECT_EQ(game->map->id, 1);
  EXPECT_EQ(game->displayType, 1);
  EXPECT_EQ(game->playing, 1);
  EXPECT_EQ(game->partyDrawn, 1);
  EXPECT_EQ(game->creaturesSkipTurn, 0);
  // Where the character file puts the character, one step south of the gate.
  EXPECT_EQ(game->partyColumn, 10);
  EXPECT_EQ(game->partyRow, 16);
  ASSERT_NE(game->activeChar, nullptr);
  EXPECT_EQ(game->activeChar->body->head.x, 10);
  EXPECT_EQ(game->activeChar->body->head.y, 16);
  EXPECT_STREQ(game->activeChar->body->def ? "body" : nullptr, "body");
  EXPECT_NE(game->partyIcon, 0);
  EXPECT_EQ(printed.substr(printed.size() - 5), "CMD: ");

  // Creature 1 stands at 20, 7 and shows its definition's tile there.
  ASSERT_NE(game->objectMap, nullptr);
  CGQMapEntry* top = game->objectMap->GetTop(20, 7, 0);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->kind, kQMapCreature);
  EXPECT_EQ(top->index, 1);
  auto* creature = static_cast<CGCreature*>(game->creatures->Get(1));
  ASSERT_NE(creature, nullptr);
  ASSERT_NE(creature->def, nullptr);
  ASSERT_NE(display.GetOverlayMap(), nullptr);
  const auto* overlay = reinterpret_cast<const uint16_t*>(display.GetOverlayMap()->GetBuffer());
  EXPECT_EQ(overlay[20 + 7 * game->mapWidth], FilterOverlayTile(game, creature->def->head.tile, 0));
  // The location of the gate of Brookholm, at 10, 14.
  top = game->objectMap->GetTop(10, 14, 0);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->kind, kQMapLocation);
}

TEST_F(GameStartTest, AMissingStartMapFailsWithoutAMap) {
  // A game without a loaded map starts on the start map.
  game->startMap = 99;
  printed += CaptureOutput([&] { EXPECT_EQ(game->StartGame(), 0); });
  EXPECT_EQ(game->map, nullptr);
  EXPECT_EQ(game->playing, 0);
  EXPECT_EQ(printed.find("CMD: "), std::string::npos) << printed;
}

TEST_F(GameStartTest, AFailedMapChangeKeepsThePreviousMap) {
  printed += CaptureOutput([&] {
    ASSERT_EQ(game->NewGameDChar(), 1);
    ASSERT_EQ(game->StartGame(), 1);
  });
  CGMap* before = game->map;
  CVPList* creaturesBefore = game->creatures;
  const int column = game->partyColumn, row = game->partyRow;
  printed = CaptureOutput([&] { EXPECT_EQ(game->ChangeMap(99), 0); });
  EXPECT_FALSE(printed.empty());  // the loader says why
  EXPECT_EQ(game->map, before);
  EXPECT_EQ(display.GetMap(), before);
  EXPECT_EQ(game->creatures, creaturesBefore);
  EXPECT_EQ(game->partyColumn, column);
  EXPECT_EQ(game->partyRow, row);
  EXPECT_EQ(game->RedrawAll(), 1);
}

TEST_F(GameStartTest, WithoutAnOverheadDisplayNothingStarts) {
  CGame bare;
  printed = CaptureOutput([&] {
    ASSERT_EQ(bare.Init(nullptr, nullptr, 1), 1);
    EXPECT_EQ(bare.StartGame(), 0);
  });
  EXPECT_NE(printed.find("ERROR: Map display undefined"), std::string::npos) << printed;
  EXPECT_EQ(bare.map, nullptr);
}

}  // namespace
