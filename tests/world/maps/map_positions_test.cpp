// Positions on the current map: edge regions, the return stack and the
// start strings of an entered map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "gamedata/maps/trigger_list.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "gamedata/records_support.h"
#include "world/game/game.h"
#include "world/maps/map_positions.h"

namespace {

TEST(MapPositionsTest, EdgeRegionsOfATwentyByTenMap) {
  CGame game;
  game.mapWidth = 20;
  game.mapHeight = 10;
  struct Case {
    int column, row, region;
  };
  const Case cases[] = {
      {5, 5, 0},  {5, -1, 1},  {20, -1, 2}, {25, 5, 3}, {25, 12, 4},
      {5, 10, 5}, {-1, 12, 6}, {-1, 5, 7},  {-1, -1, 8}, {19, 9, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetEdgeRegion(&game, c.column, c.row), c.region) << c.column << "," << c.row;
}

std::vector<int> StackMaps(const CGame& game) {
  return {game.exitPoints[0].map, game.exitPoints[1].map, game.exitPoints[2].map};
}

TEST(MapPositionsTest, TheReturnStackKeepsTheFirstTwoAndTheLastPushed) {
  CGame game;
  for (uint16_t map = 1; map <= 4; ++map) PushReturnPosition(&game, map, static_cast<int16_t>(map * 10), 7);
  EXPECT_EQ(StackMaps(game), (std::vector<int>{1, 2, 4}));
  uint16_t map = 0;
  int16_t column = 0, row = 0;
  GetReturnPosition(&game, &map, &column, &row);
  EXPECT_EQ(map, 4);
  EXPECT_EQ(column, 40);
  EXPECT_EQ(row, 7);

  PopReturnPosition(&game);
  GetReturnPosition(&game, &map, &column, &row);
  EXPECT_EQ(map, 2);
  PopReturnPosition(&game);
  PopReturnPosition(&game);
  EXPECT_EQ(StackMaps(game), (std::vector<int>{0, 0, 0}));
  PopReturnPosition(&game);  // changes nothing
  EXPECT_EQ(StackMaps(game), (std::vector<int>{0, 0, 0}));
  GetReturnPosition(&game, &map, &column, &row);
  EXPECT_EQ(map, 0);
}

// A 10 x 10 map with three creatures on their cells and trigger 4.
struct StartStringMap {
  void Build() {
    game.mapWidth = game.mapHeight = 10;
    game.objectMap = new CGQMap();
    ASSERT_EQ(game.objectMap->Create(10, 10, 16), 1);
    game.creatures = new CVPList();
    ASSERT_EQ(game.creatures->Init(4), 1);
    for (int slot = 1; slot <= 3; ++slot) {
      auto* creature = new CGCreature();
      creature->head.x = static_cast<int16_t>(slot);
      creature->head.y = 2;
      game.creatures->Set(slot, creature);
      ASSERT_NE(game.objectMap->AddObject(slot, 2, kQMapCreature, static_cast<uint16_t>(slot)), nullptr);
    }
    game.triggers = new CVPIList();
    ASSERT_EQ(game.triggers->Init(2, 0), 1);
    trigger = new CGTrigger();
    ASSERT_EQ(game.triggers->AddNext(4, trigger), 1);
  }
  int CreaturesLeft() const { return game.creatures->CountUsed(); }

  CGame game;
  CGTrigger* trigger = nullptr;
};

TEST(StartStringTest, OnlyTheMatchingArrivalActs) {
  struct Case {
    const char* text;
    uint8_t arrival;
    int creaturesLeft;
    int fired;
  };
  const Case cases[] = {
      {"N CRA", kArriveSouth, 3, 0},
      {"S CRA", kArriveSouth, 0, 0},
      {"S TD 4 N", kArriveSouth, 3, 1},
      {"N TD 4", kArriveSouth, 3, 0},
      {"O CRA", kArriveOther, 0, 0},
      {"U E S CRA", kArriveSouth, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    StartStringMap fresh;
    ASSERT_NO_FATAL_FAILURE(fresh.Build());
    EXPECT_EQ(ProcessMapStartString(&fresh.game, c.text, c.arrival), 1);
    EXPECT_EQ(fresh.CreaturesLeft(), c.creaturesLeft);
    EXPECT_EQ((fresh.trigger->flags & kTriggerFired) != 0, c.fired != 0);
    if (c.creaturesLeft == 0) {
      EXPECT_TRUE(fresh.game.objectMap->IsEmpty(1, 2));
    }
  }
}

TEST(StartStringTest, BadWordsAreRefused) {
  StartStringMap map;
  ASSERT_NO_FATAL_FAILURE(map.Build());
  CGame& game = map.game;
  std::string printed = CaptureOutput([&] {
    EXPECT_EQ(ProcessMapStartString(&game, "S BOGUS", kArriveSouth), 0);
    EXPECT_EQ(ProcessMapStartString(&game, "S TD", kArriveSouth), 0);
    EXPECT_EQ(ProcessMapStartString(&game, "S TD 9", kArriveSouth), 0);
  });
  EXPECT_NE(printed.find("ERROR (ProcessMapStartString): Invalid option: BOGUS"), std::string::npos) << printed;
  EXPECT_NE(printed.find("ERROR (ProcessMapStartString TD): Missing param"), std::string::npos) << printed;
  EXPECT_NE(printed.find("ERROR (ProcessMapStartString TD): Invalid trigger 9"), std::string::npos) << printed;
}

}  // namespace
