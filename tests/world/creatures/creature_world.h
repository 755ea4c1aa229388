// A game on a small open map (tile 1) with walls (tile 2, sight-blocking and
// of BLOCKED terrain), shown on an overhead display of the map's size, with
// an object map, creature definitions and a list, the map's game data and
// the active character's body on the party's cell: what a creature's turn
// needs, and nothing of a scenario's files.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "display/maps/tile.h"
#include "framework/containers/vp_list.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/attack_targets.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "gamedata/records_support.h"
#include "support/headless_fixture.h"
#include "world/game/view/map_view.h"
#include "world/objects/creature_list.h"
#include "world/turns/small_map_game.h"

inline constexpr uint16_t kWalkerClass = 2;  // UNBLOCKED: every terrain but BLOCKED
inline constexpr uint16_t kBlockedTerrain = 1;

class CreatureWorld : public HeadlessTest {
 protected:
  void TearDown() override {
    world_.reset();
    HeadlessTest::TearDown();
  }

  // The world of width x height cells with the party on (px, py).
  void MakeWorld(int width, int height, const std::vector<std::pair<int, int>>& walls, int px, int py) {
    world_ = std::make_unique<SmallMapGame>(width, height, walls);
    world_->tiles->Find(kWallTile)->terrain = kBlockedTerrain;
    ASSERT_NO_FATAL_FAILURE(world_->Show(width, height, px, py));
    game = world_->game.get();
    game->displayType = 1;
    ASSERT_EQ(CreateDisplayOverlayMap(game), 1);
    game->objectMap = new CGQMap;
    ASSERT_EQ(game->objectMap->Create(width, height, 64), 1);
    game->creatureDefs = new CVPList;
    ASSERT_EQ(game->creatureDefs->Init(16), 1);
    game->creatures = new CVPList;
    ASSERT_EQ(game->creatures->Init(16), 1);
    game->mapGameData = new CGMapGameData;
    game->activeChar = new CGPC;
    ASSERT_EQ(game->activeChar->InitNew(), 1);
    Body()->def->head.SetName("Hero");
    Body()->hp = 30;
    Body()->def->hpMax = 30;
    Body()->def->ac = 200;  // nothing hits it unless a test asks
    Body()->head.x = static_cast<int16_t>(px);
    Body()->head.y = static_cast<int16_t>(py);
    game->playing = 1;
  }

  CGCreature* Body() const { return game->activeChar->body; }

  // A creature definition at its ID: walks on open ground, strikes for no damage.
  CGCreatureDef* Def(uint16_t id, const char* name, uint8_t aiMode) {
    auto* def = new CGCreatureDef;
    def->head.id = id;
    def->head.SetName(name);
    def->head.tile = kOpenTile;
    def->aiMode = aiMode;
    def->moveClass = kWalkerClass;
    def->hpMax = 10;
    def->range = 1;
    EXPECT_EQ(game->creatureDefs->Set(id, def), 1);
    return def;
  }

  // A creature of the definition placed on (x, y), in the list and on the map.
  CGCreature* Place(uint16_t defID, int x, int y) {
    CGCreature* creature = nullptr;
    printed += CaptureOutput([&] { creature = CreateApplyCreature(game, defID, x, y, 0); });
    EXPECT_NE(creature, nullptr) << printed;
    return creature;
  }

  CGCreature* InSlot(int slot) const { return static_cast<CGCreature*>(game->creatures->GetAt(slot - 1)); }

  std::unique_ptr<SmallMapGame> world_;
  CGame* game = nullptr;
  std::string printed;
};
