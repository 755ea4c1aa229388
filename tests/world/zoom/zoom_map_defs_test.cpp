// The battle-map table: its reader and the choice of an entry, the start of
// a side and the borders a static battle map gets.
#include "world/zoom/zoom_map_defs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "display/maps/map.h"
#include "framework/files/data_file.h"
#include "gamedata/records_support.h"
#include "gamedata/rules/dice.h"
#include "framework/utilities/utilities.h"

namespace {

// Parses a table from text in memory. The result is null when the loader gives up, so a test can
// tell a refused load from one that merely skipped lines. What the loader prints is captured on
// each call and handed over only if the caller asks for it.
std::unique_ptr<CZoomMapDefTable> Read(const char* text, std::string* printed = nullptr) {
  CDataFile file;
  // ASSERT_EQ cannot stand here: it needs a function returning void, and this one returns the
  // table.
  EXPECT_EQ(file.OpenMemory(text, strlen(text)), 1);
  std::unique_ptr<CZoomMapDefTable> table;
  const std::string out = CaptureOutput([&] { table = LoadZoomMapDefs(file); });
  if (printed) *printed = out;
  return table;
}

// Order matters: the last entry sets no condition, so it would hide whatever came after it. Each
// entry has its own map number (7, 8, 9, 5), which lets a test tell from the map alone which entry
// was chosen.
constexpr const char* kTable =
    "DEFS: 4\n"
    "# a forest fight against definition 2, the enemy on water\n"
    "E:\nEDEF: 2\nETERRAIN: WATER\nEBMCOL\nMAP: 7\nDEDEF: 9\n"
    "E:\nPTILE: 4\nVTYPE: 3\nMAP: 8\n"
    "E:\nPTERRAIN: 12\nETYPE: 5\nTTILE: 30\nMAP: 9\n"
    "E:\nMAP: 5\n";

TEST(ZoomMapDefs, EveryKeywordLandsInItsField) {
  auto table = Read(kTable);
  ASSERT_TRUE(table);
  ASSERT_EQ(table->entries.size(), 4u);
  const CZoomMapDef& first = table->entries[0];
  EXPECT_EQ(first.enemyDef, 2);
  EXPECT_EQ(first.enemyTerrain, 6) << "WATER";
  EXPECT_EQ(first.flags, kZoomDefEnemyBlocked);
  EXPECT_EQ(first.map, 7);
  EXPECT_EQ(first.groupDef, 9);
  EXPECT_EQ(table->entries[1].vehicleType, 3);
  EXPECT_EQ(table->entries[2].partyTerrain, 12);
  EXPECT_EQ(table->entries[2].enemyType, 5);
  EXPECT_EQ(table->entries[2].targetTile, 30);
}

// A 16-bit name past its field names nothing; a byte code keeps its
// number's low byte; the RANDOM: chance is a percent held to its byte (256
// is 255, never the 0 that means "always").
TEST(ZoomMapDefs, NamesPastTheirFieldNameNothingAndBytesKeepTheirLowByte) {
  // 70000 cut to 16 bits would be 4464, and 258 is 256 + 2, hence the 2. 4294967297 is 2^32 + 1,
  // so a chance cut to 32 bits would show up as 1 instead of 255.
  auto table = Read("DEFS: 1\nE:\nMAP: 70000\nEDEF: -1\nVTYPE: 258\nRANDOM: 4294967297\n");
  ASSERT_TRUE(table);
  ASSERT_EQ(table->entries.size(), 1u);
  EXPECT_EQ(table->entries[0].map, 0);  // names no map: not 4464, nor 65535
  EXPECT_EQ(table->entries[0].enemyDef, 65535);  // -1 keeps its bits
  EXPECT_EQ(table->entries[0].vehicleType, 2);
  EXPECT_EQ(table->entries[0].chance, 255);
  // The chance is held at both ends: -1 becomes 0, not the 255 its low byte would give.
  for (const auto& [line, chance] : {std::pair{"RANDOM: 256", 255}, {"RANDOM: 300", 255}, {"RANDOM: -1", 0}, {"RANDOM: 30", 30}}) {
    SCOPED_TRACE(line);
    table = Read((std::string("DEFS: 1\nE:\n") + line + "\n").c_str());
    ASSERT_TRUE(table);
    ASSERT_EQ(table->entries.size(), 1u);
    EXPECT_EQ(table->entries[0].chance, chance);
  }
}

TEST(ZoomMapDefs, TheFirstMatchingEntryWinsAndTheLastCatchesTheRest) {
  auto table = Read(kTable);
  ASSERT_TRUE(table);
  const struct {
    const char* what;
    // Filled by position: party terrain first, enemy terrain second, party tile third, target tile
    // fifth, then enemy definition, vehicle type, enemy type and the blocked flag. Reordering the
    // fields of CZoomMatch would silently change these cases.
    CZoomMatch match;
    uint16_t map;
  } cases[] = {
      {"enemy 2 on water that blocks it", {0, 6, 0, 0, 0, 2, 0, 0, 1}, 7},
      {"enemy 2 on water, not blocked: EBMCOL passes it over", {0, 6, 0, 0, 0, 2, 0, 0, 0}, 5},
      {"party tile 4 in a vehicle of type 3", {0, 0, 4, 0, 0, 1, 3, 0, 0}, 8},
      {"party tile 4 on foot", {0, 0, 4, 0, 0, 1, 0, 0, 0}, 5},
      {"terrain 12, enemy type 5, target 30", {12, 0, 0, 0, 30, 1, 0, 5, 0}, 9},
      {"terrain 12, another target", {12, 0, 0, 0, 31, 1, 0, 5, 0}, 5},
      {"nothing in particular", {}, 5},
  };
  for (const auto& c : cases) {
    const CZoomMapDef* found = FindZoomMapDef(table.get(), c.match);
    ASSERT_NE(found, nullptr) << c.what;
    EXPECT_EQ(found->map, c.map) << c.what;
  }
}

TEST(ZoomMapDefs, AChanceEntryIsPassedOverAsOftenAsItsRollFails) {
  auto table = Read("DEFS: 2\nE:\nRANDOM: 30\nMAP: 1\nE:\nMAP: 2\n");
  ASSERT_TRUE(table);
  // A fixed seed makes the count the same on each run.
  SeedRandomWith(1234);
  int first = 0;
  // The second entry has no condition, so a failed roll still finds map 2 and the result can be
  // used without a null check.
  for (int i = 0; i < 1000; ++i) first += FindZoomMapDef(table.get(), CZoomMatch{})->map == 1;
  // 30 percent of 1000 is 300, with a standard deviation of about 14.5; the bounds lie some four
  // deviations to either side.
  EXPECT_GT(first, 240);
  EXPECT_LT(first, 360);
}

TEST(ZoomMapDefs, BadLinesAreSkippedOrEndTheLoad) {
  std::string printed;
  // The lines before DEFS: have no table to go into, and MAP: 4 has a table but no entry yet. Both
  // kinds are reported and skipped, leaving only MAP: 6.
  auto table = Read("MAP: 3\nE:\nDEFS: 1\nMAP: 4\nE:\nMAP: 6\n", &printed);
  ASSERT_TRUE(table);
  EXPECT_NE(printed.find("ERROR (LoadZoomMapDefs): Main object has not been defined"), std::string::npos);
  EXPECT_NE(printed.find("ERROR (LoadZoomMapDefs): Entry object has not been defined"), std::string::npos);
  ASSERT_EQ(table->entries.size(), 1u);
  EXPECT_EQ(table->entries[0].map, 6);
  EXPECT_FALSE(Read("DEFS: 1\nE:\nE:\n")) << "more entries than slots";
  EXPECT_FALSE(Read("DEFS: 1\nE:\nMAP:")) << "a value missing at the end";
  EXPECT_FALSE(Read("DEFS: 99999999\n")) << "a count beyond the limit";
}

TEST(ZoomMapDefs, SideStartsLieOneCellInFromTheMiddleOfTheSide) {
  const struct {
    // On a 16 by 12 map the middles are 8 and 6. The far sides give 16 - 2 = 14 and 12 - 2 = 10,
    // one cell in from the last cells, 15 and 11.
    int side, x, y;
  } cases[] = {{0, 8, 1}, {1, 14, 6}, {2, 8, 10}, {3, 1, 6}};
  for (const auto& c : cases) {
    int x = -1, y = -1;
    ASSERT_EQ(GetZMSideStart(16, 12, c.side, &x, &y), 1);
    EXPECT_EQ(x, c.x) << c.side;
    EXPECT_EQ(y, c.y) << c.side;
  }
  // There is no side 4, so the call reports 0 and the null pointers are not written through.
  EXPECT_EQ(GetZMSideStart(16, 12, 4, nullptr, nullptr), 0);
}

TEST(ZoomMapDefs, AStaticMapGetsTheBottomStartAndExitEdges) {
  CGMap map;
  ASSERT_NE(map.CreateArray(), nullptr);
  ASSERT_EQ(map.GetArray()->Create(12, 10, 2), 1);
  ASSERT_EQ(PrepareStaticZoomMap(&map, 2), 1);
  // Side 2 of a 12 by 10 map: 12 / 2 = 6 and 10 - 2 = 8.
  EXPECT_EQ(map.startX, 6);
  EXPECT_EQ(map.startY, 8);
  for (CGBorder* border : map.borders) {
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->action, kCrossExit);
  }
  // A start that differs from the computed 6, 8, so an overwrite by the second call would show.
  map.startX = 3;
  map.startY = 2;
  ASSERT_EQ(PrepareStaticZoomMap(&map, 2), 1);
  EXPECT_EQ(map.startX, 3) << "a map's own start stays";
}

}  // namespace
