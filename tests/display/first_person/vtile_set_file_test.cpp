// VTSET.dat and the vector tiles it makes: frame rows and animation columns,
// the conditions that choose a row, copies, and the errors that fail a load.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "display/first_person/vtile.h"
#include "display/display_test_support.h"
#include "framework/containers/vpi_list.h"
#include "display/vector_test_support.h"

namespace {

using display_test::OutputCapture;
using display_test::ScopedWorkDir;
using display_test::WriteFile;
using vector_test::TileOf;
using vector_test::TileSetPtr;

// Each test writes its own VTSET.dat and reads it back through the real loader. Load returns a
// null pointer when the text is refused, so tests check the set before they look up tiles in it.
class VTileSetFileTest : public ::testing::Test {
 protected:
  TileSetPtr Load(const std::string& text) {
    WriteFile("DATA1/VTSET.dat", text);
    return TileSetPtr(LoadCreateVTileSet("DATA1", "VTSET.dat"));
  }
  // GoogleTest builds a new fixture for every test, so each one gets its own directory object; the
  // missing-file test depends on finding no VTSET.dat there.
  ScopedWorkDir dir_;
};

TEST_F(VTileSetFileTest, TileLineRowsAndAnimationColumns) {
  // A T line gives ID, rows, columns, block state, terrain, value and an optional quoted name. A P
  // line gives a row and then its frames, one for each animation column, and belongs to the T line
  // before it.
  TileSetPtr set = Load(
      "TS: 4\n"
      "T: 7 2 3 BLOCKED WATER 12 \"Stone wall\"\n"
      "P: 0 10 11 12\n"
      "P: 1 20 21 22\n"
      "T: 8 1 1 CLEAR 9 0\n");
  ASSERT_NE(set, nullptr);
  CVTile* tile = TileOf(set.get(), 7);
  ASSERT_NE(tile, nullptr);
  EXPECT_STREQ(tile->GetName(), "Stone wall");
  EXPECT_EQ(tile->blockState, 2);
  EXPECT_EQ(tile->terrain, 6);
  EXPECT_EQ(tile->value, 12);
  EXPECT_EQ(tile->GetFrameAt(0, 4), 11);  // counter 4 shows column 1
  // The counter wraps at the column count: 23 mod 3 is 2, the last column.
  EXPECT_EQ(tile->GetFrameAt(1, 23), 22);
  EXPECT_EQ(tile->GetFrameAt(2, 0), 0);   // no such row
  CVTile* plain = TileOf(set.get(), 8);
  ASSERT_NE(plain, nullptr);
  EXPECT_STREQ(plain->GetName(), "");     // no name given
  EXPECT_EQ(plain->blockState, 3);
  EXPECT_EQ(plain->terrain, 9);           // a number stands for itself
}

TEST_F(VTileSetFileTest, NumbersAreHeldToTheirFieldsNamesKeepTheirBitsAndTheRowItsLowByte) {
  // Two rules meet here. An ID or frame of -1 keeps its bits and becomes 65535, while the value
  // 70000 is held at the 16-bit limit instead of wrapping to 70000 - 65536 = 4464.
  TileSetPtr set = Load(
      "TS: 1\n"
      "T: -1 1 2 BLOCKED BLOCKED 70000 \"x\"\n"
      "P: 0 -1 -1\n"
      "CDEF: 1\n"
      "C: 257 POS 255 DIS 300-400\n");
  ASSERT_NE(set, nullptr);
  CVTile* tile = TileOf(set.get(), 65535);  // not 0
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->value, 65535);  // not 4464
  EXPECT_EQ(tile->GetFrameAt(0, 0), 65535);
  EXPECT_EQ(tile->GetFrameAt(0, 1), 65535);  // -1 keeps its bits
  const CVTileCond* cond = tile->GetCond(0);
  ASSERT_NE(cond, nullptr);
  // 257 is 256 + 1, so the byte that is kept is 1.
  EXPECT_EQ(cond->row, 1);  // the low byte
  EXPECT_EQ(cond->slot, 255);               // a byte's top slot
  // A range whose two ends meet is stored as one exact distance.
  EXPECT_EQ(cond->distMode, kVTDistExact);  // 300 and 400 are both held at 255
  EXPECT_EQ(cond->lowDist, 255);
  // A tile or frame named past 16 bits, or a slot past a byte, names none:
  // the set is refused.
  for (const char* text : {"TS: 1\nT: 65536 1 1 BLOCKED BLOCKED 0 \"x\"\nP: 0 1\n",
                           "TS: 1\nT: 1 1 1 BLOCKED BLOCKED 0 \"x\"\nP: 0 70000\n",
                           "TS: 1\nT: 1 1 1 BLOCKED BLOCKED 0 \"x\"\nP: 0 1\nCDEF: 1\nC: 0 POS 256\n"}) {
    EXPECT_EQ(Load(text), nullptr) << text;
  }
}

// A tile: rows 0..6 hold frames 100 + row; CDEF: 2 POS; slot 3 at distances
// 1-2 shows row 5; slot 1 facing north or east shows row 6.
constexpr const char* kCondTile =
    "TS: 2\n"
    "T: 1 7 1 BLOCKED BLOCKED 0 \"cond\"\n"
    "P: 0 100\nP: 1 101\nP: 2 102\nP: 3 103\nP: 4 104\nP: 5 105\nP: 6 106\n"
    "CDEF: 2 POS\n"
    "C: 5 POS 3 DIS 1-2\n"
    "C: 6 DIR N E POS 1\n";

struct SlotCase {
  const char* name;
  // Facing runs 0 north, 1 east, 2 south, 3 west; 255 stands for no facing.
  int slot, distance, facing;
  // The expected frame, which is 100 plus the chosen row.
  int frame;
};
void PrintTo(const SlotCase& c, std::ostream* out) { *out << c.name; }

class VTileConditionTest : public VTileSetFileTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(VTileConditionTest, ChoosesTheRow) {
  TileSetPtr set = Load(kCondTile);
  ASSERT_NE(set, nullptr);
  const SlotCase& c = GetParam();
  // No case expects 999, so a call that reports success without writing a frame is caught.
  uint16_t frame = 999;
  ASSERT_EQ(TileOf(set.get(), 1)->GetFrameForSlot(&frame, 0, c.slot, c.distance, c.facing), 1);
  EXPECT_EQ(frame, c.frame);
}

// Slot 3 at distance 2 meets the 1-2 range and takes row 5, frame 105. At distance 3 no condition
// matches, so the POS default uses the slot as the row and gives 103. A condition without DIS
// accepts any distance, as FacingNorth shows with 7, and one without DIR accepts any facing, as
// RangeHigh shows with south.
const SlotCase kSlotCases[] = {
    {"RangeLow", 3, 1, 0, 105},
    {"RangeHigh", 3, 2, 2, 105},
    {"PastRangeFallsToPos", 3, 3, 0, 103},
    {"NearerThanRangeFallsToPos", 3, 0, 0, 103},
    {"FacingNorth", 1, 7, 0, 106},
    {"FacingEast", 1, 0, 1, 106},
    {"FacingSouthFallsToPos", 1, 0, 2, 101},
    {"FacingWestFallsToPos", 1, 0, 3, 101},
    {"NoFacingNeverMatchesAMask", 1, 0, 255, 101},
    {"SlotWithoutCondition", 0, 4, 0, 100},
};

INSTANTIATE_TEST_SUITE_P(Slots, VTileConditionTest, ::testing::ValuesIn(kSlotCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VTileSetFileTest, ExactDistanceAnyDistanceAndEmptyDefault) {
  // The unknown word at the end of the last condition is skipped and does not fail the load.
  TileSetPtr set = Load(
      "TS: 1\n"
      "T: 1 3 1 UNBLOCKED UNBLOCKED 0\n"
      "P: 0 10\nP: 1 11\nP: 2 12\n"
      "CDEF: 2 EMPTY\n"
      "C: 1 POS 4 DIS 5\n"
      "C: 2 POS 6 DIS ALL UNKNOWNWORD\n");
  ASSERT_NE(set, nullptr);
  CVTile* tile = TileOf(set.get(), 1);
  int row = -1;
  EXPECT_EQ(tile->MatchCond(&row, 4, 5, 0), CVTile::CondMatch::kRowFound);
  EXPECT_EQ(row, 1);
  // DIS 5 means exactly 5, so distance 4 falls through to the EMPTY default.
  EXPECT_EQ(tile->MatchCond(&row, 4, 4, 0), CVTile::CondMatch::kDrawNothing);
  EXPECT_EQ(tile->MatchCond(&row, 6, 200, 3), CVTile::CondMatch::kRowFound);
  EXPECT_EQ(row, 2);
  uint16_t frame = 999;
  // Drawing nothing is a success with frame 0, unlike the unknown default tested below, where the
  // call itself returns 0.
  EXPECT_EQ(tile->GetFrameForSlot(&frame, 0, 0, 0, 0), 1);  // nothing matches: EMPTY draws nothing
  EXPECT_EQ(frame, 0);
}

TEST_F(VTileSetFileTest, NoConditionsMeansTheSlotIsTheRow) {
  // There is no CDEF line, so the tile has no condition table.
  TileSetPtr set = Load("TS: 1\nT: 1 3 2 UNBLOCKED UNBLOCKED 0\nP: 2 30 31\n");
  int row = -1;
  EXPECT_EQ(TileOf(set.get(), 1)->MatchCond(&row, 2, 0, 0), CVTile::CondMatch::kNoConditions);
  uint16_t frame = 0;
  // Slot 2 selects row 2 directly, and counter 3 over two columns gives column 1, hence frame 31.
  EXPECT_EQ(TileOf(set.get(), 1)->GetFrameForSlot(&frame, 3, 2, 0, 0), 1);
  EXPECT_EQ(frame, 31);
}

TEST_F(VTileSetFileTest, UnknownDefaultGivesNoFrame) {
  CVTile tile;
  ASSERT_EQ(tile.Create(1, 1), 1);
  // The default is consulted only when the tile has a condition table; without one the slot would
  // simply be the row.
  ASSERT_EQ(tile.InitConds(1), 1);
  // Set by hand, because the loader refuses a CDEF word it does not know and so cannot produce
  // this value.
  tile.condDefault = 7;
  uint16_t frame = 0;
  EXPECT_EQ(tile.GetFrameForSlot(&frame, 0, 3, 0, 0), 0);
}

TEST_F(VTileSetFileTest, TilesWrapAroundTheSet) {
  // The set has room for two, so the third tile goes back to index 0 and replaces tile 1. Tables
  // of 0 rows and 0 columns are accepted.
  TileSetPtr set = Load("TS: 2\nT: 1 0 0 1 1 0\nT: 2 0 0 1 1 0\nT: 3 0 0 1 1 0\n");
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->GetIDAt(0), 3);
  EXPECT_EQ(TileOf(set.get(), 1), nullptr);
}

struct BadTiles {
  const char* name;
  const char* text;
};
void PrintTo(const BadTiles& c, std::ostream* out) { *out << c.name; }

class VTileBadFileTest : public VTileSetFileTest, public ::testing::WithParamInterface<BadTiles> {};

// Whatever the fault, the caller sees the same thing: no set, and a single general message.
TEST_P(VTileBadFileTest, FailsTheLoad) {
  OutputCapture output;
  EXPECT_EQ(Load(GetParam().text), nullptr);
  EXPECT_EQ(output.Take(), "ERROR (LoadCreateVTileSet): Failed\n");
}

// The size cases aim at arithmetic that wraps. 65536 times 65536 is 2^32, which is 0 in 32 bits,
// and 4294967297 is 2^32 + 1, which would become a harmless-looking 1. 1888888888 rows of 0
// columns make 0 cells, so a limit on the product alone would let them through; the row count
// needs its own limit.
const BadTiles kBadTiles[] = {
    {"TileWithoutSet", "T: 1 1 1 BLOCKED BLOCKED 0\n"},
    {"TileMissingValue", "TS: 1\nT: 1 1 1 BLOCKED BLOCKED\n"},
    {"TileNegativeRows", "TS: 1\nT: 1 -1 1 BLOCKED BLOCKED 0\n"},
    {"TileTableTooLarge", "TS: 1\nT: 1 65536 65536 BLOCKED BLOCKED 0\n"},
    {"EmptyTableOfTooManyRows", "TS: 1\nT: 1 1888888888 0 BLOCKED BLOCKED 0\n"},
    {"SetTooLarge", "TS: 2000000000\n"},
    {"RowOutsideTable", "TS: 1\nT: 1 1 2 1 1 0\nP: 1 5\n"},
    {"ColumnOutsideTable", "TS: 1\nT: 1 1 2 1 1 0\nP: 0 5 6 7\n"},
    {"RowWithoutTile", "TS: 1\nP: 0 5\n"},
    {"CondDefaultUnknown", "TS: 1\nT: 1 1 1 1 1 0\nCDEF: 1 SOME\n"},
    {"CondPastCount", "TS: 1\nT: 1 1 1 1 1 0\nCDEF: 1\nC: 0 POS 1\nC: 0 POS 2\n"},
    {"CondWithoutTable", "TS: 1\nT: 1 1 1 1 1 0\nC: 0 POS 1\n"},
    {"CondPosWithoutNumber", "TS: 1\nT: 1 1 1 1 1 0\nCDEF: 1\nC: 0 POS\n"},
    {"CondDisWithoutRange", "TS: 1\nT: 1 1 1 1 1 0\nCDEF: 1\nC: 0 DIS x\n"},
    // Past 32 bits a size is too large, not the small number it wraps to.
    {"SetPastInt", "TS: 4294967297\nT: 1 1 1 1 1 0\n"},
    {"RowsPastInt", "TS: 1\nT: 1 4294967297 1 1 1 0\n"},
    {"CondCountPastInt", "TS: 1\nT: 1 1 1 1 1 0\nCDEF: 4294967297\n"},
};

INSTANTIATE_TEST_SUITE_P(BadLines, VTileBadFileTest, ::testing::ValuesIn(kBadTiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VTileSetFileTest, MissingFileGivesNoSetAndNoMessage) {
  OutputCapture output;
  // Calls the loader directly, since Load would create the file first. A missing file is silent,
  // while a bad one prints an error.
  EXPECT_EQ(LoadCreateVTileSet("DATA1", "VTSET.dat"), nullptr);
  EXPECT_EQ(output.Take(), "");
}

TEST_F(VTileSetFileTest, OverlongLineIsCutNotOverrun) {
  // Longer than the loader keeps of a line. The cut also takes away the closing quote, so the name
  // must be accepted without one.
  std::string name(6000, 'n');
  TileSetPtr set = Load("TS: 1\nT: 1 1 1 1 1 0 \"" + name + "\"\nP: 0 7\n");
  ASSERT_NE(set, nullptr);
  const char* kept = TileOf(set.get(), 1)->GetName();
  ASSERT_NE(kept, nullptr);
  EXPECT_GT(std::strlen(kept), 4000u);
  EXPECT_LT(std::strlen(kept), 4096u);
  EXPECT_EQ(TileOf(set.get(), 1)->GetFrameAt(0, 0), 7);  // the next line is read as its own
}

TEST_F(VTileSetFileTest, CopyGrowsTheTableAndTakesEverything) {
  TileSetPtr set = Load(kCondTile);
  const CVTile* source = TileOf(set.get(), 1);
  CVTile copy;
  // The source table is 7 rows by 1 column. The copy has a different width, so frames must keep
  // their row and column rather than move as one run of values.
  ASSERT_EQ(copy.InitByCopy(*source, 8, 3), 1);
  EXPECT_EQ(copy.GetRows(), 8);
  EXPECT_EQ(copy.GetColumns(), 3);
  EXPECT_EQ(copy.GetFrameAt(6, 0), 106);
  // Column 1 does not exist in the source, and cells added by growth read as 0.
  EXPECT_EQ(copy.GetFrameAt(6, 1), 0);
  EXPECT_EQ(copy.GetCondCount(), 2);
  EXPECT_EQ(copy.GetCond(1)->facingMask, kVTFaceN | kVTFaceE);
  EXPECT_STREQ(copy.GetName(), "cond");
  EXPECT_EQ(copy.blockState, 2);  // "BLOCKED" is 2 as a block state, 1 as a terrain
  EXPECT_EQ(copy.terrain, 1);
  EXPECT_EQ(copy.condDefault, kVTDefaultPos);
}

TEST(VTileTest, WordsOfDirectionsAndDefaults) {
  uint8_t mask = 0;
  // Each call adds its bit to the mask, so W and S end up together. Words are case-sensitive: the
  // lower-case n is refused and leaves the mask as it was.
  EXPECT_EQ(ParseDirFlag("W", &mask), 1);
  EXPECT_EQ(ParseDirFlag("S", &mask), 1);
  EXPECT_EQ(ParseDirFlag("n", &mask), 0);
  EXPECT_EQ(mask, kVTFaceW | kVTFaceS);
  uint8_t value = 9;
  EXPECT_EQ(ParseCondDefault("POS", &value), 1);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(ParseCondDefault("EMPTY", &value), 1);
  EXPECT_EQ(value, 0);
  // ALL is a word for DIS, not for a default.
  EXPECT_EQ(ParseCondDefault("ALL", &value), 0);
}

TEST(VTileTest, DeleteTakesTheTileOutOfTheSet) {
  TileSetPtr set(new CVPIList);
  ASSERT_EQ(set->Init(1, 0), 1);
  ASSERT_EQ(set->AddNext(4, new CVTile), 1);
  // The argument is a tile ID, not an index: 0 is refused even though the tile sits at index 0.
  EXPECT_EQ(DeleteVTile(set.get(), 0), 0);
  EXPECT_EQ(DeleteVTile(set.get(), 5), 0);
  EXPECT_EQ(DeleteVTile(set.get(), 4), 1);
  EXPECT_EQ(set->GetAt(0), nullptr);
}

TEST_F(VTileSetFileTest, BothSetsLoadOrNeither) {
  WriteFile("DATA1/VFSET.dat", "FS: 1\nF: 1 1\nBOX 0 0 0 0\n");
  WriteFile("DATA1/VTSET.dat", "TS: 1\nT: 1 1 1 1 1 0\n");
  CVPIList *tiles = nullptr, *frames = nullptr;
  ASSERT_EQ(LoadVFSetVTSet(&tiles, &frames, 1), 1);
  // The caller owns both sets after a successful load, so they go into owning pointers at once.
  TileSetPtr ownTiles(tiles);
  vector_test::FrameSetPtr ownFrames(frames);
  EXPECT_NE(TileOf(tiles, 1), nullptr);
  EXPECT_NE(vector_test::FrameOf(frames, 1), nullptr);

  // A bad VTSET.dat: the frames read first are freed, nothing is handed out.
  WriteFile("DATA1/VTSET.dat", "TS: 1\nP: 0 1\n");
  OutputCapture output;
  // Both start as null and must still be null after the failure, so a caller has nothing to free.
  CVPIList *noTiles = nullptr, *noFrames = nullptr;
  EXPECT_EQ(LoadVFSetVTSet(&noTiles, &noFrames, 1), 0);
  EXPECT_EQ(noTiles, nullptr);
  EXPECT_EQ(noFrames, nullptr);
}

}  // namespace
