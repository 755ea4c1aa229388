// The dynamic battle map: its definitions file and the grid the builder
// draws for each kind of world tile, and the side chosen when one is walled.
#include "world/zoom/dyn_map_builder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "framework/files/data_file.h"
#include "gamedata/records_support.h"
#include "world/zoom/dyn_map_defs.h"

namespace {

// 7 x 5 of floor 20 and wall 19. World tiles: 1 open, 2 a wall with a door
// 9 in it, 3 a single feature 8, 4 a square of 7, 5 a corridor (feature 6),
// 6 open ground of floor 21, 10 a wide square.
constexpr const char* kDefs =
    "DEFS: 7 7 5\nFLOOR: 20\nWALL: 19\n"
    "E:\nTILE: 1\nDTYPE: 5\n"
    "E:\nTILE: 2\nDTYPE: 2\nDTILE: 9\n"
    "E:\nTILE: 3\nDTYPE: 1\nDTILE: 8\n"
    "E:\nTILE: 4\nDTYPE: 4\nDTILE: 7\nWPARAM: 1\n"
    "E:\nTILE: 5\nDTYPE: 3\nDTILE: 6\n"
    "E:\nTILE: 6\nDTYPE: 5\nEFLOOR: 21\n"
    "E:\nTILE: 10\nDTYPE: 4\nDTILE: 7\nWPARAM: 9\n";

// Reads the definitions from memory instead of a file. What the loader prints is captured and
// dropped, so a caller learns only whether the text was accepted: a refused one comes back as
// null, and a test of a good text asserts the pointer before using it.
std::unique_ptr<CDynMapDefs> ReadDefs(const char* text) {
  CDataFile file;
  EXPECT_EQ(file.OpenMemory(text, strlen(text)), 1);
  std::unique_ptr<CDynMapDefs> defs;
  CaptureOutput([&] { defs = LoadDynamicMapDefs(file); });
  return defs;
}

// A 3 x 3 world: the centre and its four neighbours (north, east, south, west).
std::unique_ptr<CGMap> World(uint16_t centre, uint16_t north, uint16_t east, uint16_t south, uint16_t west) {
  auto map = std::make_unique<CGMap>();
  map->CreateArray();
  // Three columns by three rows at two bytes a cell, which is why the buffer can be written as
  // uint16_t. Cells run row by row, so (x, y) lies at y * 3 + x: the centre (1, 1) is 4, north (1,
  // 0) is 1, east (2, 1) is 5, south (1, 2) is 7 and west (0, 1) is 3.
  map->GetArray()->Create(3, 3, 2);
  auto* cells = reinterpret_cast<uint16_t*>(map->GetArray()->GetBuffer());
  // Every cell starts as open ground, so the four diagonal cells, which are not set below, stay
  // tile 1 in each world.
  std::fill_n(cells, 9, uint16_t{1});
  cells[4] = centre;
  cells[1] = north;
  cells[5] = east;
  cells[7] = south;
  cells[3] = west;
  return map;
}

// Turns the built map into one string per row, so a failed case prints both grids as pictures. The
// 7 x 5 is that of kDefs; a builder made from other definitions would be read with the wrong
// bounds.
std::vector<std::string> Grid(const CDynMapBuilder& builder) {
  static const std::map<uint16_t, char> kShown = {{20, '.'}, {19, '#'}, {21, ','}, {9, 'D'},
                                                  {8, 'f'},  {7, 's'},  {6, 'c'}};
  std::vector<std::string> rows;
  for (int y = 0; y < 5; ++y) {
    std::string row;
    for (int x = 0; x < 7; ++x) {
      auto found = kShown.find(builder.GetTile(x, y));
      // A tile missing from the table shows as '?', which no expected grid contains, so a stray
      // tile fails the comparison.
      row += found == kShown.end() ? '?' : found->second;
    }
    rows.push_back(row);
  }
  return rows;
}

// DEFS carries the number of entry slots first, then width and height. All seven slots are used by
// kDefs. The last two texts have one slot each: the first opens a second entry, the other ends
// where the number after TILE should stand, and both must give null instead of a partly filled
// result.
TEST(DynMapDefs, TheFileGivesSizeTilesAndEntries) {
  auto defs = ReadDefs(kDefs);
  ASSERT_TRUE(defs);
  EXPECT_EQ(defs->width, 7);
  EXPECT_EQ(defs->height, 5);
  EXPECT_EQ(defs->floor, 20);
  EXPECT_EQ(defs->wall, 19);
  ASSERT_EQ(defs->entries.size(), 7u);
  const CDynMapEntry* square = FindDynMapEntry(defs.get(), 4);
  ASSERT_NE(square, nullptr);
  EXPECT_EQ(square->kind, kDynSquare);
  EXPECT_EQ(square->featureTile, 7);
  EXPECT_EQ(square->size, 1);
  EXPECT_EQ(FindDynMapEntry(defs.get(), 6)->floor, 21);
  EXPECT_EQ(FindDynMapEntry(defs.get(), 77), nullptr);
  EXPECT_FALSE(ReadDefs("DEFS: 1 7 5\nE:\nE:\n")) << "more entries than slots";
  EXPECT_FALSE(ReadDefs("DEFS: 1 7 5\nE:\nTILE:")) << "a value missing at the end";
}

TEST(DynMapDefs, TilesPastTheirFieldNameNothingAndTheKindKeepsItsLowByte) {
  // Each number misses its field in a different way, to show that the fields do not share one
  // rule. Plain wrapping to 16 bits would make 70000 into 4464 and -5 into 65531. DTYPE 258 is 256
  // + 2, so its low byte leaves kind 2.
  auto defs = ReadDefs("DEFS: 1 7 -5\nFLOOR: 70000\nWALL: -1\nE:\nTILE: 65536\nDTYPE: 258\nDTILE: -1\n");
  ASSERT_TRUE(defs);
  EXPECT_EQ(defs->height, 0);    // held at 0, not 65531
  EXPECT_EQ(defs->floor, 0);  // names no tile: not 4464, nor 65535
  EXPECT_EQ(defs->wall, 65535);  // -1 keeps its bits
  ASSERT_EQ(defs->entries.size(), 1u);
  EXPECT_EQ(defs->entries[0].worldTile, 0);  // 65536 names no tile
  EXPECT_EQ(defs->entries[0].kind, 2);  // stored in a byte: the low byte
  EXPECT_EQ(defs->entries[0].featureTile, 65535);
}

// The cap applies to each side by itself and 4096 is still allowed, 4097 not. The number must be
// compared before it is narrowed: 65543 is 65536 + 7 and would otherwise pass as a width of 7. The
// slot count has its own limit, the largest 16-bit value.
TEST(DynMapDefs, TheMapsSidesStayWithinTheDimensionCap) {
  struct Row {
    const char* text;
    bool read;
    const char* printed;
  };
  const Row rows[] = {
      {"DEFS: 1 4096 4096\n", true, ""},
      {"DEFS: 1 65535 65535\n", false, "ERROR (LoadDynamicMapDefs): DEFS: width count 65535 is above the limit of 4096\n"},
      {"DEFS: 1 7 4097\n", false, "ERROR (LoadDynamicMapDefs): DEFS: height count 4097 is above the limit of 4096\n"},
      // Read whole: past 16 bits a side is too large, not the size it wraps to.
      {"DEFS: 1 65543 5\n", false, "ERROR (LoadDynamicMapDefs): DEFS: width count 65543 is above the limit of 4096\n"},
      {"DEFS: 65536 7 5\n", false, "ERROR (LoadDynamicMapDefs): DEFS: count 65536 is above the limit of 65535\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    CDataFile file;
    ASSERT_EQ(file.OpenMemory(row.text, strlen(row.text)), 1);
    std::unique_ptr<CDynMapDefs> defs;
    // The whole output is compared, so an accepted size must print nothing and a refused one
    // exactly one line.
    EXPECT_EQ(CaptureOutput([&] { defs = LoadDynamicMapDefs(file); }), row.printed);
    EXPECT_EQ(defs != nullptr, row.read);
  }
}

// Each case builds the centre cell of a 3 x 3 world and compares the picture and the blocked
// sides. The top row shows what lies ahead in the facing direction: with facing 1 a wall in the
// east is drawn along the top, while with facing 0 the same wall runs down the right side. The
// square with WPARAM 1 covers columns 2 to 4 and rows 1 to 3 around the middle cell (3, 2).
TEST(DynMapBuilder, EachKindOfWorldTileDrawsItsGrid) {
  auto defs = ReadDefs(kDefs);
  ASSERT_TRUE(defs);
  const struct {
    const char* what;
    // Neighbours are named by compass direction in the world, but the bits in blocked follow the
    // sides of the drawn map. Only the two corridors lying between walls expect any bits.
    uint16_t centre, north, east, south, west;
    int facing;
    std::vector<std::string> grid;
    uint8_t blocked;
  } cases[] = {
      {"in the open: only the corners", 1, 1, 1, 1, 1, 0,
       {"#.....#", ".......", ".......", ".......", "#.....#"}, 0},
      {"a wall ahead: the top row, its door in the middle", 1, 2, 1, 1, 1, 0,
       {"###D###", ".......", ".......", ".......", "#.....#"}, 0},
      {"the same wall to the east, facing east", 1, 1, 2, 1, 1, 1,
       {"###D###", ".......", ".......", ".......", "#.....#"}, 0},
      {"the wall to the east, facing north: the right side", 1, 1, 2, 1, 1, 0,
       {"#.....#", "......#", "......D", "......#", "#.....#"}, 0},
      {"a single feature in the middle", 3, 1, 1, 1, 1, 0,
       {"#.....#", ".......", "...f...", ".......", "#.....#"}, 0},
      {"a square of half side 1", 4, 1, 1, 1, 1, 0,
       {"#.....#", "..sss..", "..sss..", "..sss..", "#.....#"}, 0},
      {"a square wider than the map fills it to its edges", 10, 1, 1, 1, 1, 0,
       {"sssssss", "sssssss", "sssssss", "sssssss", "sssssss"}, 0},
      {"a corridor between walls left and right: walled across", 5, 1, 2, 1, 2, 0,
       {"#.....#", "#.....#", "D#####D", "#.....#", "#.....#"}, kSideRightBit | kSideLeftBit},
      {"a corridor between walls ahead and behind: walled along", 5, 2, 1, 2, 1, 0,
       {"###D###", "...#...", "...#...", "...#...", "###D###"}, kSideTopBit | kSideBottomBit},
      {"a corridor with features beside it: walls with its feature", 5, 3, 1, 1, 1, 0,
       {"###c###", ".......", ".......", ".......", "#.....#"}, 0},
      {"own floor, unknown tiles around: their sides the common floor", 6, 99, 99, 99, 99, 0,
       {"#.....#", ".,,,,,.", ".,,,,,.", ".,,,,,.", "#.....#"}, 0},
  };
  for (const auto& c : cases) {
    std::unique_ptr<CGMap> world = World(c.centre, c.north, c.east, c.south, c.west);
    // A new builder for each case, so neither tiles nor blocked sides can carry over from the one
    // before.
    CDynMapBuilder builder;
    ASSERT_EQ(builder.Init(defs.get(), 1, world.get()), 1) << c.what;
    ASSERT_EQ(builder.Build(1, 1, c.facing), 1) << c.what;
    EXPECT_EQ(Grid(builder), c.grid) << c.what;
    EXPECT_EQ(builder.blockedSides(), c.blocked) << c.what;
  }
}

// A width of 2 is accepted by the loader; it is the builder that needs three cells. Init returns
// 0, and a Build called after the failed Init has to return 0 as well instead of drawing.
TEST(DynMapBuilder, AMapBelowThreeCellsCannotBeBuilt) {
  auto defs = ReadDefs("DEFS: 1 2 5\nFLOOR: 20\nWALL: 19\n");
  ASSERT_TRUE(defs);
  std::unique_ptr<CGMap> world = World(1, 1, 1, 1, 1);
  CDynMapBuilder builder;
  EXPECT_EQ(builder.Init(defs.get(), 1, world.get()), 0);
  EXPECT_EQ(builder.Build(1, 1, 0), 0);
}

TEST(DynMapBuilder, AWalledSideGivesWayToAFreeOne) {
  auto defs = ReadDefs(kDefs);
  ASSERT_TRUE(defs);
  std::unique_ptr<CGMap> world = World(5, 1, 2, 1, 2);  // left and right blocked
  CDynMapBuilder builder;
  ASSERT_EQ(builder.Init(defs.get(), 1, world.get()), 1);
  ASSERT_EQ(builder.Build(1, 1, 0), 1);
  const struct {
    // Sides count clockwise: 0 top, 1 right, 2 bottom, 3 left. This world blocks 1 and 3. With an
    // enemy the new side is the one opposite other, (other + 2) % 4, so other 2 gives 0; without
    // one it is the next side round, (side + 1) % 4, so 3 gives 0. A side that is not blocked is
    // kept.
    int side, other, enemy, result;
  } cases[] = {
      {2, 0, 1, 2},  // free: stays
      {1, 0, 1, 2},  // enemy on top: opposite it
      {3, 2, 1, 0},  // enemy at the bottom: the top
      {1, 0, 0, 2},  // no enemy: (side + 1) is 2
      {3, 0, 0, 0},  // no enemy: (side + 1) is 0
  };
  for (const auto& c : cases) {
    // The side is both input and output of the call, so each case works on its own copy.
    int side = c.side;
    ASSERT_EQ(DynamicZMAdjustPos(&builder, &side, c.other, c.enemy), 1);
    EXPECT_EQ(side, c.result) << c.side << " against " << c.other;
  }
  // The steps run in order: Build draws the grid, FinishMap adds the start and the borders for the
  // given side, and TakeMap hands the map over to the caller. For the bottom side of a 7 x 5 map
  // the start is the middle column, 7 / 2 = 3, and row 3, one in from the edge row 4.
  ASSERT_EQ(builder.FinishMap(2), 1);
  std::unique_ptr<CGMap> made = builder.TakeMap();
  ASSERT_TRUE(made);
  EXPECT_EQ(made->startX, 3);
  EXPECT_EQ(made->startY, 3);
  EXPECT_EQ(made->borders[kBorderN]->action, kCrossExit);
  // Side 4 is one past the last. It is reported and answered with 0, the same value as a side that
  // is not blocked, so only the message tells the two apart.
  std::string printed = CaptureOutput([&] { EXPECT_EQ(builder.CheckBlocked(4), 0); });
  EXPECT_NE(printed.find("ERROR (CheckBlocked): Invalid position 4"), std::string::npos);
}

}  // namespace
