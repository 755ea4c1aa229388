// The tile commands on the demo's Vale (40 x 30, wrapping east-west; a new
// game stands on the road at (10, 16)): which cells a fill or replacement
// changes, that a refused statement changes none, the party's tile, and
// which way the tile, terrain and object tests jump.
#include "script/commands/tiles/tile_commands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "display/maps/map.h"
#include "gamedata/character/character.h"
#include "gamedata/objects/objects.h"
#include "script/commands/demo_script_fixture.h"
#include "world/game/game.h"

namespace {

// Runs the tile commands on new games and reads the result from the map's tile array, the
// display's overlay, the party's icon or the lines a script prints. The constants are tile numbers
// the tables compare with. Tables of independent statements go through RunFresh, one new game for
// each row; tests that must set or read something between start and run call Restart and Run
// themselves. In the fill table a refused statement is judged like a successful one, by the cells
// it leaves, with its message checked besides.
constexpr uint16_t kGrass = 1, kForest = 2, kRoad = 7, kBridge = 8, kWall = 9;

struct Cell {
  int x, y;
  uint16_t tile;
};

class TileCommandsTest : public DemoScriptTest {
 protected:
  // Cells lie row by row, so on the Vale (10, 16) is entry 16 * 40 + 10 = 650. The coordinates
  // must be on the map: x = 40 in row 4 would read (0, 5), as nothing wraps here.
  uint16_t Tile(int x, int y) const { return game->mapTiles[y * game->mapWidth + x]; }
  // Returns 0 both for a cell that holds 0 and when there is no overlay, so a test that expects 0
  // must first make sure the overlay exists.
  uint16_t Overlay(int x, int y) const {
    const CBArray* overlay = display.GetOverlayMap();
    return overlay ? reinterpret_cast<const uint16_t*>(overlay->GetBuffer())[y * game->mapWidth + x] : 0;
  }
  int Count(uint16_t tile) const {
    int n = 0;
    for (int i = 0; i < game->mapWidth * game->mapHeight; ++i) n += game->mapTiles[i] == tile;
    return n;
  }
};

struct FillCase {
  const char* script;
  std::vector<Cell> cells;  // as they must stand afterwards
  const char* error;        // the first line printed, or null
};

// Both corners belong to the rectangle: 10 15 12 16 covers columns 10 to 12 in rows 15 and 16 and
// leaves (13, 16) alone. AlterTiles and CAlterTiles accept a start past the end and change
// nothing, while ReplaceTile refuses it. Bounds are tested before a cell is written, which is why
// 10 16 11 30 leaves (10, 16) a road.
TEST_F(TileCommandsTest, FillsAndReplacementsChangeTheirCellsOnly) {
  // -OFFSET with two numbers shifts one cell; with four it shifts two corners separately, so 0 0
  // -OFFSET 2 2 4 4 fills (2, 2) to (4, 4). Three numbers are an underrun.
  const FillCase cases[] = {
      {"10 AlterTiles 9 3 4\n", {{3, 4, kWall}, {4, 4, kForest}, {3, 3, kGrass}}, nullptr},
      {"10 AlterTiles 9 10 15 12 16\n", {{10, 15, kWall}, {12, 16, kWall}, {13, 16, kRoad}, {10, 14, 12}}, nullptr},
      {"10 AlterTiles 9 12 16 10 16\n", {{10, 16, kRoad}, {12, 16, kRoad}}, nullptr},
      {"10 AlterTiles 9 40 4\n", {}, "SCRIPT ERROR (AlterTiles): Width out of range (40, width 40)"},
      {"10 AlterTiles 9 10 16 11 30\n", {{10, 16, kRoad}, {11, 16, kRoad}},
       "SCRIPT ERROR (AlterTiles): Height out of range (30, height 30)"},
      {"10 ReplaceTile 7 8 10 16 12 16\n", {{10, 16, kBridge}, {12, 16, kBridge}, {13, 16, kRoad}, {10, 15, kRoad}},
       nullptr},
      {"10 ReplaceTile 7 8 12 0 10\n", {{12, 16, kRoad}}, "SCRIPT ERROR (ReplaceTile): End X 10 less than start X 12"},
      {"10 ReplaceTile 7 8 0 5 39 4\n", {{12, 16, kRoad}}, "SCRIPT ERROR (ReplaceTile): End Y 4 less than start Y 5"},
      {"10 ReplaceTile 7 8 0 0 39 30\n", {}, "SCRIPT ERROR (ReplaceTile): End Y 30 out of range (height 30)"},
      {"10 ReplaceTile 7 8 -1\n", {}, "SCRIPT ERROR (ReplaceTile): Start X -1 out of range (width 40)"},
      {"10 ReplaceTile 7 8 0 30\n", {}, "SCRIPT ERROR (ReplaceTile): Start Y 30 out of range (height 30)"},
      {"10 ReplaceTile 7 8 0 0 40\n", {}, "SCRIPT ERROR (ReplaceTile): End X 40 out of range (width 40)"},
      // The party's cell and the one east of it; at the east edge the
      // shifted corner is clamped back onto the party's column.
      {"10 CAlterTiles 9 PC\n", {{10, 16, kWall}, {11, 16, kRoad}}, nullptr},
      {"10 CAlterTiles 9 PC -OFFSET 1 0\n", {{10, 16, kRoad}, {11, 16, kWall}}, nullptr},
      {"10 Teleport 0 39 16\n20 CAlterTiles 9 PC -OFFSET 1 0\n", {{39, 16, kWall}, {0, 16, kGrass}}, nullptr},
      {"10 CAlterTiles 9 0 0 -OFFSET 2 2 4 4\n", {{2, 2, kWall}, {4, 4, kWall}, {5, 5, kForest}, {1, 1, 4}}, nullptr},
      {"10 CAlterTiles 9 0 0 -OFFSET 2 2 -OL\n", {{2, 2, kWall}, {3, 3, kGrass}}, nullptr},
      {"10 CAlterTiles 9 10 15 12 16\n", {{10, 15, kWall}, {12, 16, kWall}, {13, 16, kRoad}}, nullptr},
      {"10 CAlterTiles 9 12 16 10 16\n", {{10, 16, kRoad}, {12, 16, kRoad}}, nullptr},
      {"10 CAlterTiles 9 -OL 4\n", {}, "SCRIPT ERROR (CAlterTiles): Arg must be X coordinate, invalid: -OL"},
      {"10 CAlterTiles 9 3 -OL\n", {}, "SCRIPT ERROR (CAlterTiles): Arg must be Y coordinate, invalid: -OL"},
      {"10 CAlterTiles 9 -5 4\n", {}, "SCRIPT ERROR (CAlterTiles): Width out of range (-5, width 40)"},
      {"10 CAlterTiles 9 3 30\n", {}, "SCRIPT ERROR (CAlterTiles): Height out of range (30, height 30)"},
      {"10 CAlterTiles 9 10 16 11\n", {{10, 16, kRoad}}, "SCRIPT ERROR (CAlterTiles): Argument underrun"},
      {"10 CAlterTiles 9 3\n", {}, "SCRIPT ERROR (CAlterTiles): Argument underrun"},
      {"10 CAlterTiles 9 PC -OFFSET 1\n", {{10, 16, kRoad}}, "SCRIPT ERROR (CAlterTiles -OFFSET): Argument underrun"},
      {"10 CAlterTiles 9 PC -OFFSET 1 0 2\n", {{10, 16, kRoad}},
       "SCRIPT ERROR (CAlterTiles -OFFSET): Argument underrun"},
      {"10 CAlterTiles 9 PC -FOO\n", {{10, 16, kRoad}}, "SCRIPT ERROR (CAlterTiles): Invalid option: -FOO"},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.script);
    const std::vector<std::string> lines = RunFresh(c.script);
    // RunFresh hands back a list, so a fatal failure inside it is picked up here, before the cells
    // of a game that did not start are read.
    ASSERT_FALSE(HasFatalFailure());
    for (const Cell& cell : c.cells) EXPECT_EQ(Tile(cell.x, cell.y), cell.tile) << cell.x << "," << cell.y;
    if (c.error) {
      EXPECT_EQ(result, 0);
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines[0], c.error);
    } else {
      EXPECT_EQ(result, 1);
      EXPECT_EQ(lines, std::vector<std::string>{});
    }
  }
}

TEST_F(TileCommandsTest, ReplaceTileWithoutARectangleReplacesOverTheWholeMap) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  const int roads = Count(kRoad), bridges = Count(kBridge);
  // With no road on the map the checks below would hold even if the command did nothing.
  ASSERT_GT(roads, 20);
  ASSERT_NO_FATAL_FAILURE(Run("10 ReplaceTile 7 8\n"));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Count(kRoad), 0);
  EXPECT_EQ(Count(kBridge), roads + bridges);
}

TEST_F(TileCommandsTest, TheOverlayLayerIsWrittenOnlyWithOL) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  ASSERT_NE(display.GetOverlayMap(), nullptr);
  // -OL writes the wall to the overlay in addition to the map, not in its place, which is why (3,
  // 4) is checked in both layers.
  ASSERT_NO_FATAL_FAILURE(Run("10 CAlterTiles 9 3 4 -OL\n20 CAlterTiles 9 5 4\n"));
  EXPECT_EQ(Tile(3, 4), kWall);
  EXPECT_EQ(Overlay(3, 4), kWall);
  EXPECT_EQ(Tile(5, 4), kWall);
  EXPECT_EQ(Overlay(5, 4), 0);
}

// x and y are the script target. For a refusal the cell is the edge cell that clamping would have
// written: a target in column 45 must leave (39, 4) as grass.
struct TargetCase {
  int16_t x, y;
  const char* script;
  Cell cell;
  const char* error;
};

// An offset of 0 0 shifts nothing, yet its presence turns the refusal into clamping: column 45
// becomes 39, the last one on the map.
TEST_F(TileCommandsTest, TargetOffTheMapIsRefusedUnlessAnOffsetClampsIt) {
  const TargetCase cases[] = {
      {3, 4, "10 CAlterTiles 9 TARGET\n", {3, 4, kWall}, nullptr},
      {45, 4, "10 CAlterTiles 9 TARGET\n", {39, 4, kGrass}, "SCRIPT ERROR (CAlterTiles): Width out of range (45, width 40)"},
      {3, -2, "10 CAlterTiles 9 TARGET\n", {3, 0, 4}, "SCRIPT ERROR (CAlterTiles): Height out of range (-2, height 30)"},
      {45, 4, "10 CAlterTiles 9 TARGET -OFFSET 0 0\n", {39, 4, kWall}, nullptr},
  };
  for (const TargetCase& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_NO_FATAL_FAILURE(Restart());
    // Set after Restart, which makes the game that holds these fields, and before Run; RunFresh
    // would start another game and lose them.
    game->scriptTargetX = c.x;
    game->scriptTargetY = c.y;
    ASSERT_NO_FATAL_FAILURE(Run(c.script));
    EXPECT_EQ(Tile(c.cell.x, c.cell.y), c.cell.tile);
    const std::vector<std::string> lines = script_test::Lines(printed);
    if (c.error) {
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines[0], c.error);
    } else {
      EXPECT_EQ(lines, std::vector<std::string>{});
    }
  }
}

// The icon the party shows and the tile in its definition are separate values: 111 alone changes
// the icon, 110 -SETDEF changes both, and BASE takes the icon back to the character's baseTile.
TEST_F(TileCommandsTest, AlterPCTileSetsThePartyTileAndBaseRestoresIt) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  const int16_t base = static_cast<int16_t>(game->activeChar->baseTile);
  const uint16_t defTile = game->activeChar->body->def->head.tile;
  ASSERT_NE(base, 111);
  ASSERT_NO_FATAL_FAILURE(Run("10 AlterPCTile 111\n"));
  EXPECT_EQ(game->partyIcon, 111);
  EXPECT_EQ(game->activeChar->body->def->head.tile, defTile);
  ASSERT_NO_FATAL_FAILURE(Run("10 AlterPCTile 110 -SETDEF\n"));
  EXPECT_EQ(game->partyIcon, 110);
  EXPECT_EQ(game->activeChar->body->def->head.tile, 110);
  ASSERT_NO_FATAL_FAILURE(Run("10 AlterPCTile BASE\n"));
  EXPECT_EQ(game->partyIcon, base);
  printed.clear();
  ASSERT_NO_FATAL_FAILURE(Run("10 AlterPCTile 12 -X\n"));
  EXPECT_EQ(result, 0);
  // The tile number 12 stands before the bad option, so this shows that the options are read
  // before the icon is set.
  EXPECT_EQ(game->partyIcon, base);
  EXPECT_EQ(script_test::Lines(printed)[0], "SCRIPT ERROR (AlterPCTile): Invalid option: -X");
}

// The map is drawn again only when the party's tile changes: a turn script
// that gives the party the tile it already has asks for no redraw.
TEST_F(TileCommandsTest, AlterPCTileAsksForARedrawOnlyForAChange) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  const int base = game->activeChar->baseTile;
  const int defTile = game->activeChar->body->def->head.tile;
  ASSERT_NE(base, 111);
  ASSERT_NE(defTile, 111);
  // The rows share one game and depend on their order. The third finds the icon at 111 already but
  // still changes the definition, so it asks for a redraw; the fourth finds both set. BASE then
  // changes the icon back, and naming the base tile by its number changes nothing more.
  const struct Case {
    std::string statement;
    int redraw;
  } cases[] = {
      {"AlterPCTile 111", 1},         {"AlterPCTile 111", 0},  {"AlterPCTile 111 -SETDEF", 1},
      {"AlterPCTile 111 -SETDEF", 0}, {"AlterPCTile BASE", 1}, {"AlterPCTile " + std::to_string(base), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    // No redraw after each command, and none asked for before the statement.
    ASSERT_NO_FATAL_FAILURE(Run("10 SetRedraw 0\n20 NeedRedraw 0\n30 " + c.statement + "\n"));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(game->redrawNeeded, c.redraw);
  }
  EXPECT_EQ(game->partyIcon, base);
  // BASE and the base number act on the icon alone; the definition keeps the 111 that -SETDEF gave
  // it.
  EXPECT_EQ(game->activeChar->body->def->head.tile, 111);
}

// A test statement at tag 10 that may jump to tag 30; what is printed shows the way.
struct JumpCase {
  const char* before;  // statements run first, or ""
  const char* test;
  std::vector<std::string> lines;
};

const std::vector<std::string> kJumped = {"jumped"};
const std::vector<std::string> kWentOn = {"went on"};

TEST_F(TileCommandsTest, TestsJumpOrGoOn) {
  // An empty list means that the run ended at the test without an error and printed nothing. Tag
  // 99 does not exist, but that goes unreported because the road under the party is not tile 1 and
  // the jump is not taken.
  const JumpCase cases[] = {
      {"", "CheckTile 7 PC 30", kJumped},
      {"", "CheckTile 1 PC 30", kWentOn},
      {"", "CheckTile 1 PC 30 -NOT", kJumped},
      {"", "CheckTile 7 10 15 30", kJumped},
      {"", "CheckTile 1 PC 30 -XOS -1", kJumped},
      {"", "CheckTile 7 PC 30 -XOS 1 -YOS -1 -XOS -1", kJumped},
      // Beyond the east edge the wrap shows the forest of column 0.
      {"5 Teleport 0 39 18\n", "CheckTile 2 PC 30 -XOS 1", kJumped},
      {"", "CheckTile 2 40 18 30", kJumped},
      {"", "CheckTile 4 10 -1 30", kJumped},
      {"", "CheckTile 1 40 18 30 -NB", {"INC", "went on"}},
      {"", "CheckTile 1 10 17 30 -EMPTY", {"INC", "went on"}},
      {"", "CheckTile 1 12 17 30 -EMPTY", {"jumped"}},
      {"", "CheckTile 7 PC N30", {}},
      {"", "CheckTile 7 PC 0", {}},
      {"", "CheckTile 1 PC 99", kWentOn},
      {"", "CheckCollision EMPTY 10 17 30", kJumped},
      {"", "CheckCollision EMPTY 12 17 30", kWentOn},
      {"", "CheckCollision EMPTY 40 17 30", kJumped},
      {"", "CheckCollision EMPTY 12 -1 30", kJumped},
      {"", "CheckPCTerrain LAND 30", kJumped},
      {"", "CheckPCTerrain 5 30", kJumped},
      {"", "CheckPCTerrain WATER 30", kWentOn},
      {"", "CheckPCTerrain WATER 30 -XOS 17 -YOS -10", kJumped},
      {"", "CheckPCTerrain 101 30 -XOS -8 -YOS -11", kJumped},
      {"", "CheckPCTerrainCollision 4 N30", kJumped},
      {"", "CheckPCTerrainCollision 1 30", kWentOn},
      {"", "CheckPCTerrainCollision 5 30", kJumped},
  };
  for (const JumpCase& c : cases) {
    SCOPED_TRACE(c.test);
    // Tag 15 skips the INC line unless that state is set, so INC before went on tells two ways of
    // not jumping apart. BREAK ends the script ahead of tag 30; without it a test that went on
    // would print jumped as well.
    const std::string script = std::string(c.before) + "10 " + c.test +
                               "\n15 CheckState !INC 20\n16 M INC\n20 M \"went on\"\n25 BREAK\n30 M jumped\n";
    const std::vector<std::string> lines = RunFresh(script);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(result, 1);
    EXPECT_EQ(lines, c.lines);
  }
}

// The rows with tag 77 use tests that hold, so that the jump is really tried: the party stands on
// road, and CheckTile 7 PC 77 therefore looks for a tag the script does not have.
TEST_F(TileCommandsTest, TestsRefuseBadStatements) {
  const ScriptRefusal cases[] = {
      {"10 CheckTile 7 PC 77\n30 M x\n", "SCRIPT ERROR (CheckTile): Invalid tag 77"},
      {"10 CheckTile 7 PC\n", "SCRIPT ERROR (CheckTile): Argument underrun"},
      {"10 CheckTile 7 10 16\n", "SCRIPT ERROR (CheckTile): Argument underrun"},
      {"10 CheckTile 7 PC 30 -XOS\n", "SCRIPT ERROR (CheckTile -XOS): Argument underrun"},
      {"10 CheckTile 7 PC 30 -YOS\n", "SCRIPT ERROR (CheckTile -YOS): Argument underrun"},
      {"10 CheckTile 7 PC 30 -NOT -X\n", "SCRIPT ERROR (CheckTile): Invalid option: -X"},
      {"10 CheckCollision FULL 1 1 30\n", "SCRIPT ERROR (CheckCollision): Invalid type \"FULL\""},
      {"10 CheckCollision EMPTY 10 17 77\n", "SCRIPT ERROR (CheckCollision): Invalid tag 77"},
      {"10 CheckCollision EMPTY 10 17\n", "SCRIPT ERROR (CheckCollision): Argument underrun"},
      {"10 CheckPCTerrain LAND 77\n", "SCRIPT ERROR (CheckPCTerrain): Invalid tag 77"},
      {"10 CheckPCTerrain LAND\n", "SCRIPT ERROR (CheckPCTerrain): Argument underrun"},
      {"10 CheckPCTerrain LAND 30 -XOS\n", "SCRIPT ERROR (CheckPCTerrain -XOS): Argument underrun"},
      {"10 CheckPCTerrain LAND 30 -ZOS 1\n", "SCRIPT ERROR (CheckPCTerrain): Invalid option: -ZOS"},
      {"10 CheckPCTerrainCollision 4 77\n", "SCRIPT ERROR (CheckPCTerrainCollision): Invalid tag 77"},
      {"10 CheckPCTerrainCollision 4 P30\n30 M x\n", "SCRIPT ERROR (CheckPCTerrainCollision): Invalid tag P30"},
      {"10 CheckPCTerrainCollision 4\n", "SCRIPT ERROR (CheckPCTerrainCollision): Argument underrun"},
      {"10 AlterPCTile\n", "SCRIPT ERROR (AlterPCTile): Argument underrun"},
      {"10 AlterTiles 9 3\n", "SCRIPT ERROR (AlterTiles): Argument underrun"},
      {"10 ReplaceTile 7\n", "SCRIPT ERROR (ReplaceTile): Argument underrun"},
  };
  ExpectRefusals(cases);
}

}  // namespace
