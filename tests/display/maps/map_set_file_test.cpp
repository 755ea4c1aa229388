/*
 * Loads maps through LoadMap from map sets written for the purpose, and compares the map's fields,
 * its cells and the printed lines with what the text should give. MapSetTest writes
 * DATA1/MAPSET.dat with a small cell file, and its Load runs one load, keeps the printed text in
 * output_ and hands the map to the caller. Three parameterized fixtures derived from it run tables
 * of border lines, error lines and refused numbers; the other tests write their own sets. Files
 * have to be in place before Load is called, and a second Load replaces output_.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "display/maps/map.h"
#include "display/display_test_support.h"

using display_test::Cell;
using display_test::OutputCapture;
using display_test::ScopedWorkDir;
using display_test::WriteCells;
using display_test::WriteFile;

namespace {

class MapSetTest : public ::testing::Test {
 protected:
  // DATA1\1.map (3 x 2, cells 1..6) and the given MAPSET.dat.
  void WriteSet(const std::string& mapSet) {
    // The arguments after the path are width, height and bytes per cell. The cells follow row by
    // row, so (2, 1) holds 6.
    WriteCells("DATA1/1.map", 3, 2, 2, {1, 2, 3, 4, 5, 6});
    WriteFile("DATA1/MAPSET.dat", mapSet);
  }
  // LoadMap of map 1; the printed lines land in output_.
  std::unique_ptr<CGMap> Load(uint16_t id = 1, int expected = 1) {
    CGMap* map = nullptr;
    OutputCapture capture;
    // The ASSERT macros cannot be used in a function that returns a value, so a wrong return code
    // is recorded here and the map is still handed back.
    EXPECT_EQ(LoadMap(&map, 1, id), expected);
    // This overwrites the text of an earlier load, so a test has to look at output_ before it
    // calls Load again.
    output_ = capture.Take();
    // The caller owns the map. The pointer is still null after a failed load, which the
    // EXPECT_FALSE(Load(...)) checks rely on.
    return std::unique_ptr<CGMap>(map);
  }
  ScopedWorkDir dir_;
  std::string output_;
};

struct BorderCase {
  const char* name;
  const char* lines;  // after "M: 1"
  unsigned slots;     // bit per slot N..NW holding the one record
  uint8_t lookBeyond;
  uint16_t fillTile;
  uint8_t action;
  uint16_t target;
  int16_t x, y;
  // 255 when the line gives no facing.
  uint8_t facing;
  // Without a BSTART: or DRB: line this is the map's own start, (4, 1) in these cases.
  int16_t startX, startY;
  uint8_t flags;
};

// Slot bits run clockwise from N in bit 0 to NW in bit 7, so S and SW, bits 4 and 5, make 0x30. A
// DRB: line turns its side into a step, S giving (0, 1) with facing 2 and W giving (-1, 0) with
// facing 3, and takes its two numbers as the start.
const BorderCase kBorderCases[] = {
    {"FillExitOnTwoSides", "B: N NE; FILL 12; EXIT 3 0 1\n", 0x03, kLookFill, 12, kCrossExit, 3, 0, 1, 255, 4, 1, 0},
    {"WrapAll", "B: ALL; WRAP; WRAP\n", 0xFF, kLookWrap, 0, kCrossWrap, 0, 0, 0, 255, 4, 1, 0},
    {"EchoLink", "B: E; ECHO; LINK 4 10 20 2\n", 0x04, kLookEcho, 0, kCrossLink, 4, 10, 20, 2, 4, 1, 0},
    {"LinkWrap", "B: S SW; FILL 5; LINKWRAP 6 -1 2\n", 0x30, kLookFill, 5, kCrossLinkWrap, 6, -1, 2, 255, 4, 1, 0},
    {"ExitWithFacing", "B: W; ECHO; EXIT 2 -1 0 3\n", 0x40, kLookEcho, 0, kCrossExit, 2, -1, 0, 3, 4, 1, 0},
    {"EndsEarly", "B: NW\n", 0x80, kLookNone, 0, kCrossBlocked, 0, 0, 0, 255, 4, 1, 0},
    {"UnknownWordsLeaveZero", "B: N; GLOW; JUMP 3\n", 0x01, kLookNone, 0, kCrossBlocked, 0, 0, 0, 255, 4, 1, 0},
    {"DoorOnSouth", "DRB: S 4 5\n", 0x10, kLookNone, 0, kCrossExit, 0, 0, 1, 2, 4, 5, kBorderDoTriggers},
    {"DoorOnWest", "DRB: W 0 2\n", 0x40, kLookNone, 0, kCrossExit, 0, -1, 0, 3, 0, 2, kBorderDoTriggers},
    {"StartMessageFlagsShift",
     "B: E; FILL 9\nBSTART: 7 8\nBMESSAGE: \"You leave.\"\nDOTRIGGERS\nCRFIRSTTURN\nBCSHIFT: 3\n", 0x04,
     kLookFill, 9, kCrossBlocked, 0, 0, 0, 255, 7, 8, kBorderDoTriggers | kBorderCrFirstTurn},
    // A value missing at a line's end does not swallow the next line.
    {"FillWithoutTileKeepsNextLine", "B: N; FILL\nBSTART: 7 8\n", 0x01, kLookFill, 0, kCrossBlocked, 0, 0, 0, 255,
     7, 8, 0},
};

void PrintTo(const BorderCase& c, std::ostream* os) { *os << c.name; }

class MapSetBorderTest : public MapSetTest, public ::testing::WithParamInterface<BorderCase> {};

TEST_P(MapSetBorderTest, LineGivesOneRecord) {
  const BorderCase& c = GetParam();
  // The M: line names map 1, the cell file 1, the start (4, 1) and facing 2. The start is kept as
  // written although the map is just 3 cells wide.
  WriteSet(std::string("M: 1 1 4 1 2\n") + c.lines);
  auto map = Load();
  ASSERT_TRUE(map);
  const CGBorder* border = nullptr;
  for (int slot = 0; slot < kBorderSlotCount; ++slot) {
    if (c.slots & (1u << slot)) {
      ASSERT_NE(map->borders[slot], nullptr) << "slot " << slot;
      // The first filled slot sets the record that the other named slots must share. Pointers are
      // compared because one line makes one record, however many sides it names.
      if (!border) border = map->borders[slot];
      EXPECT_EQ(map->borders[slot], border) << "slot " << slot;
    } else {
      EXPECT_EQ(map->borders[slot], nullptr) << "slot " << slot;
    }
  }
  ASSERT_NE(border, nullptr);
  EXPECT_EQ(border->lookBeyond, c.lookBeyond);
  EXPECT_EQ(border->fillTile, c.fillTile);
  EXPECT_EQ(border->action, c.action);
  EXPECT_EQ(border->targetMap, c.target);
  EXPECT_EQ(border->x, c.x);
  EXPECT_EQ(border->y, c.y);
  EXPECT_EQ(border->facing, c.facing);
  EXPECT_EQ(border->startX, c.startX);
  EXPECT_EQ(border->startY, c.startY);
  EXPECT_EQ(border->flags, c.flags);
  // Unknown words in a B: line, such as GLOW and JUMP, are passed over without a message.
  EXPECT_EQ(output_, "");
}

INSTANTIATE_TEST_SUITE_P(Lines, MapSetBorderTest, ::testing::ValuesIn(kBorderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MapSetTest, MapLineFieldsAndMapKeywords) {
  // BCSHIFT: ALL sets a value of the map itself and so may come before the first B: line, while
  // BMESSAGE: goes to the record the B: line before it made.
  WriteSet(
      "M: 1 1 2 1 3\nFP\nDR\nALTSTART: 2 0\nBCSHIFT: ALL 260\nGAMEDAT: town.dat\nB: ALL; FILL 1\n"
      "BMESSAGE: \"Stop.\"\n");
  auto map = Load();
  ASSERT_TRUE(map);
  EXPECT_EQ(map->id, 1);
  EXPECT_EQ(map->GetWidth(), 3);
  EXPECT_EQ(map->GetHeight(), 2);
  EXPECT_EQ(Cell(*map->GetArray(), 2, 1), 6);
  EXPECT_EQ(map->startX, 2);
  EXPECT_EQ(map->startY, 1);
  EXPECT_EQ(map->startFacing, 3);
  EXPECT_EQ(map->displayType, kDisplayFirstPerson);
  // Both flags come from DR; FP changes the display type and adds no flag.
  EXPECT_EQ(map->flags, kMapLockView | kMapGroupRetreat);
  EXPECT_EQ(map->altStartX, 2);
  EXPECT_EQ(map->altStartY, 0);
  EXPECT_EQ(map->altStartFacing, 255);  // two numbers only
  EXPECT_EQ(map->allBorderShift, 4);    // the low byte of 260
  ASSERT_NE(map->gameDataName, nullptr);
  EXPECT_STREQ(map->gameDataName, "town.dat");
  ASSERT_NE(map->borders[kBorderN], nullptr);
  EXPECT_EQ(map->borders[kBorderN]->startX, 2);  // the map's start at the B: line
  EXPECT_STREQ(map->borders[kBorderN]->message, "Stop.");
}

TEST_F(MapSetTest, MapLineWithIdOnlyKeepsDefaults) {
  // With no file name on the M: line the cells come from the file named after the ID, here
  // DATA1/1.map. A start of -1 and a facing of 255 mean that none was given.
  WriteSet("M: 1\n");
  auto map = Load();
  ASSERT_TRUE(map);
  EXPECT_EQ(map->startX, -1);
  EXPECT_EQ(map->startY, -1);
  EXPECT_EQ(map->startFacing, 255);
  EXPECT_EQ(map->altStartFacing, 255);
  for (const CGBorder* border : map->borders) EXPECT_EQ(border, nullptr);
}

TEST_F(MapSetTest, NamedCellFileAndTrailingBlanks) {
  WriteCells("DATA1/town.map", 2, 2, 2, {7, 8, 9, 10});
  // The blank after the M: line must not take the next line with it.
  WriteSet("M: 1 town 1 0 \nB: ALL; WRAP; WRAP\n");
  auto map = Load();
  ASSERT_TRUE(map);
  EXPECT_EQ(map->GetWidth(), 2);
  EXPECT_EQ(Cell(*map->GetArray(), 1, 1), 10);
  EXPECT_EQ(map->startX, 1);
  EXPECT_EQ(map->startY, 0);
  ASSERT_NE(map->borders[kBorderSE], nullptr);
  EXPECT_EQ(map->borders[kBorderSE]->lookBeyond, kLookWrap);
}

TEST_F(MapSetTest, CrLfLines) {
  WriteSet("M: 1 1 2 1\r\nGAMEDAT: town.dat\r\nB: S; FILL 4\r\n");
  auto map = Load();
  ASSERT_TRUE(map);
  EXPECT_EQ(map->startY, 1);
  // The carriage return belongs to the line end; left on the last word it would turn up in this
  // name.
  EXPECT_STREQ(map->gameDataName, "town.dat");
  ASSERT_NE(map->borders[kBorderS], nullptr);
  EXPECT_EQ(map->borders[kBorderS]->fillTile, 4);
}

TEST_F(MapSetTest, OnlyTheRequestedSectionTakesEffect) {
  WriteCells("DATA1/2.map", 1, 1, 2, {42});
  // Map 1's section runs from its first M: line to the next M: line, so of these lines just "B: E;
  // FILL 3" takes effect for it.
  WriteSet(
      "KESTRELVAN1987 DATA V1\n# a comment line\nFP\nB: ALL; FILL 1\n\nM: 2\nDR\nB: N; FILL 2\n"
      "M: 1 1 0 0 0\nB: E; FILL 3\nM: 1\nFP\nM: 3\nFP\n");
  auto map = Load();
  ASSERT_TRUE(map);
  EXPECT_EQ(map->displayType, 0);  // FP before the first M: and after the second M: 1 are not this map's
  EXPECT_EQ(map->flags, 0);
  EXPECT_EQ(map->borders[kBorderN], nullptr);
  ASSERT_NE(map->borders[kBorderE], nullptr);
  EXPECT_EQ(map->borders[kBorderE]->fillTile, 3);

  // The same file read for map 2 gives DR's flags and the cell of DATA1/2.map, with nothing from
  // the sections around it.
  auto two = Load(2);
  ASSERT_TRUE(two);
  EXPECT_EQ(two->flags, kMapLockView | kMapGroupRetreat);
  EXPECT_EQ(Cell(*two->GetArray(), 0, 0), 42);
}

TEST_F(MapSetTest, SavedCopyIsPreferredAndTemplateAppliesToIt) {
  WriteSet("M: 1\nTEMPLATE: tpl\n");
  WriteCells("save/Default1/1.map", 3, 2, 2, {11, 12, 13, 14, 15, 16});
  // A zero in the template leaves the map's cell alone and another value replaces it: 90 lands on
  // (1, 0) over the saved 12, and 91 on (2, 1) over the saved 16.
  WriteCells("DATA1/tpl.map", 3, 2, 2, {0, 90, 0, 0, 0, 91});
  auto map = Load();
  ASSERT_TRUE(map);
  EXPECT_EQ(Cell(*map->GetArray(), 0, 0), 11);
  EXPECT_EQ(Cell(*map->GetArray(), 1, 0), 90);
  EXPECT_EQ(Cell(*map->GetArray(), 2, 0), 13);
  EXPECT_EQ(Cell(*map->GetArray(), 2, 1), 91);
  EXPECT_EQ(output_, "");
}

TEST_F(MapSetTest, UnlistedMapNeverComesFromTheSaveDirectory) {
  WriteSet("M: 1\n");
  WriteCells("DATA1/5.map", 1, 1, 2, {50});
  // A saved copy counts for a map that the set lists. Map 5 is not listed, so 55 must lose to the
  // 50 in DATA1.
  WriteCells("save/Default1/5.map", 1, 1, 2, {55});
  auto map = Load(5);
  ASSERT_TRUE(map);
  EXPECT_EQ(map->id, 5);
  EXPECT_EQ(Cell(*map->GetArray(), 0, 0), 50);
}

TEST_F(MapSetTest, NoMapSetLoadsThePlainCellFileQuietly) {
  // No MAPSET.dat is written here. Its absence is no error: the map comes from DATA1/4.map with no
  // start and no borders.
  WriteCells("DATA1/4.map", 2, 1, 2, {1, 2});
  auto map = Load(4);
  ASSERT_TRUE(map);
  EXPECT_EQ(map->id, 4);
  EXPECT_EQ(map->startX, -1);
  EXPECT_EQ(map->startFacing, 255);
  for (const CGBorder* border : map->borders) EXPECT_EQ(border, nullptr);
  EXPECT_EQ(output_, "");
}

TEST_F(MapSetTest, UpDownBorders) {
  // A UDB: line that names both directions makes one record, and the four lines after it fill in
  // that same record.
  WriteSet("M: 1\nUDB: U D\nUDBMAP: 4\nUDBSTART: 2 3\nUDBEXIT\nUDCBUFFERING\n");
  auto map = Load();
  ASSERT_TRUE(map);
  ASSERT_NE(map->upBorder, nullptr);
  EXPECT_EQ(map->upBorder, map->downBorder);  // one record, freed once by the destructor
  EXPECT_EQ(map->upBorder->targetMap, 4);
  EXPECT_EQ(map->upBorder->startX, 2);
  EXPECT_EQ(map->upBorder->startY, 3);
  EXPECT_EQ(map->upBorder->exit, 1);
  EXPECT_EQ(map->upBorder->buffering, 1);

  // UDBG: makes a record per line and takes its target, or EXIT, from that line. Assigning the new
  // map below destroys the first map together with its shared record.
  WriteSet("M: 1\nUDBG: U 12\nUDBG: D EXIT\n");
  map = Load();
  ASSERT_TRUE(map);
  ASSERT_NE(map->upBorder, nullptr);
  ASSERT_NE(map->downBorder, nullptr);
  EXPECT_EQ(map->upBorder->targetMap, 12);
  EXPECT_EQ(map->upBorder->exit, 0);
  EXPECT_EQ(map->downBorder->exit, 1);
}

// Records that end up in no slot (replaced, or attached nowhere) are freed;
// the sanitizer build shows a leak otherwise.
TEST_F(MapSetTest, ReplacedAndUnattachedRecordsAreFreed) {
  // The first B: record loses its one slot to the second, and the first UDB: record is replaced in
  // the same way. DRB: Q and UDBG: X name no side, so their records reach no slot, yet the UDBG:
  // record is still the one that UDBMAP: changes.
  WriteSet("M: 1\nB: N; FILL 1\nB: N E; FILL 2\nDRB: Q 1 1\nUDB: U\nUDB: U\nUDBG: X 4\nUDBMAP: 9\n");
  auto map = Load();
  ASSERT_TRUE(map);
  EXPECT_EQ(map->borders[kBorderN]->fillTile, 2);
  EXPECT_EQ(map->borders[kBorderN], map->borders[kBorderE]);
  ASSERT_NE(map->upBorder, nullptr);
  EXPECT_EQ(map->upBorder->targetMap, 0);  // UDBMAP: went to the record UDBG: attached nowhere
}

TEST_F(MapSetTest, LaterLineReplacesOnlyTheSlotsItNames) {
  // DRB: takes over N alone. The record from B: ALL must live on, because the remaining slots
  // still share it.
  WriteSet("M: 1\nB: ALL; FILL 1\nDRB: N 0 0\n");
  auto map = Load();
  ASSERT_TRUE(map);
  EXPECT_EQ(map->borders[kBorderN]->action, kCrossExit);
  EXPECT_EQ(map->borders[kBorderE]->fillTile, 1);
  EXPECT_EQ(map->borders[kBorderE], map->borders[kBorderNW]);
}

TEST_F(MapSetTest, LastLineWithoutNewline) {
  // The file ends right after D, so the last word has to be taken at the end of the file as well
  // as at a blank or line end.
  WriteSet("M: 1\nUDB: U D");
  auto map = Load();
  ASSERT_TRUE(map);
  EXPECT_NE(map->upBorder, nullptr);
  EXPECT_EQ(map->upBorder, map->downBorder);
}

TEST_F(MapSetTest, OverlongTextsAreCut) {
  // Names keep 4095 characters and side words 255. The cut-off rest of the side word has to be
  // skipped too: read as further sides, it would print more messages before N is reached.
  std::string longName(5000, 'g');
  std::string longSide(600, 'Q');
  WriteSet("M: 1\nGAMEDAT: " + longName + "\nB: " + longSide + " N; FILL 3\n");
  auto map = Load();
  ASSERT_TRUE(map);
  ASSERT_NE(map->gameDataName, nullptr);
  EXPECT_EQ(std::string(map->gameDataName), std::string(4095, 'g'));
  ASSERT_NE(map->borders[kBorderN], nullptr);
  EXPECT_EQ(map->borders[kBorderN]->fillTile, 3);
  EXPECT_EQ(output_, "ERROR (LoadCreateMapMS, B): Invalid border " + std::string(255, 'Q') + "\n");
}

struct ErrorCase {
  const char* name;
  const char* lines;  // after "M: 1"
  // Compared whole, spacing included, so a second message would fail the case as well.
  const char* output;
};

// The lines that change a border need a record made by an earlier line, and in the first nine
// cases there is none. The others give a wrong or missing parameter, which drops that parameter or
// line but not the map.
const ErrorCase kErrorCases[] = {
    {"BorderStart", "BSTART: 1 2\n",
     "ERROR (LoadCreateMapMS, BSTART): Can't set border entry; border not defined\n"},
    {"BorderMessage", "BMESSAGE: \"x\"\n",
     "ERROR (LoadCreateMapMS, BMESSAGE): Can't set border entry; border not defined\n"},
    {"BorderShift", "BCSHIFT: 2\n", "ERROR (LoadCreateMapMS, BCSHIFT): Can't set border entry; border not defined\n"},
    {"DoTriggers", "DOTRIGGERS\n",
     "ERROR (LoadCreateMapMS, DOTRIGGERS): Can't set border entry; border not defined\n"},
    {"FirstTurn", "CRFIRSTTURN\n",
     "ERROR (LoadCreateMapMS, CRFIRSTTURN): Can't set border entry; border not defined\n"},
    {"UDMap", "UDBMAP: 3\n", "ERROR (LoadCreateMapMS, UDBMAP): Can't set UD border entry; border not defined\n"},
    {"UDStart", "UDBSTART: 3 4\n",
     "ERROR (LoadCreateMapMS, UDBSTART): Can't set UD border entry; border not defined\n"},
    {"UDExit", "UDBEXIT\n", "ERROR (LoadCreateMapMS, UDBEXIT): Can't set UD border entry; border not defined\n"},
    {"UDBuffering", "UDCBUFFERING\n",
     "ERROR (LoadCreateMapMS, UDCBUFFERING): Can't set UD border entry; border not defined\n"},
    {"InvalidSide", "B: N X; FILL 2\n", "ERROR (LoadCreateMapMS, B): Invalid border X\n"},
    {"ShiftMissing", "BCSHIFT:\n", "ERROR (LoadCreateMapMS, BCSHIFT): Missing parameter\n"},
    {"ShiftAllMissing", "BCSHIFT: ALL\n", "ERROR (LoadCreateMapMS, BCSHIFT ALL): Missing parameter\n"},
    {"InvalidDoorSide", "DRB: Q 1 1\n", "ERROR (LoadCreateMapMS, DRB): Invalid border Q\n"},
    {"InvalidUDWord", "UDB: U X\n", "ERROR (LoadCreateMapMS, UDB): Invalid UD border X\n"},
    {"InvalidUDGate", "UDBG: X 5\n", "ERROR (LoadCreateMapMS, UDB): Invalid UD border  X 5\n"},
    {"MissingMapId", "M:\n", "ERROR (LoadCreateMapMS, M): Missing map ID\n"},
    {"TemplateMissingName", "TEMPLATE:\n", "ERROR (LoadCreateMapMS, TEMPLATE): Missing file param\n"},
    {"TemplateMissingFile", "TEMPLATE: nothere\n", "ERROR (LoadCreateMapMS, TEMPLATE): Could not load nothere\n"},
    {"TemplateWrongSize", "TEMPLATE: small\n",
     "ERROR (LoadCreateMapMS, TEMPLATE): Template dims 2 2 2 do not match 3 2 2\n"},
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class MapSetErrorTest : public MapSetTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(MapSetErrorTest, PrintsAndGoesOn) {
  // Read by the TemplateWrongSize case, whose message lists width, height and bytes per cell: 2 2
  // 2 against the map's 3 2 2.
  WriteCells("DATA1/small.map", 2, 2, 2);
  // The GAMEDAT: line shows that reading goes on after the bad line, and that a missing parameter
  // did not swallow the line that follows.
  WriteSet(std::string("M: 1\n") + GetParam().lines + "GAMEDAT: after\n");
  auto map = Load();
  ASSERT_TRUE(map);
  EXPECT_EQ(output_, GetParam().output);
  ASSERT_NE(map->gameDataName, nullptr);
  EXPECT_STREQ(map->gameDataName, "after");
}

INSTANTIATE_TEST_SUITE_P(Lines, MapSetErrorTest, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// After an error the line's next word is read as a keyword.
TEST_F(MapSetTest, ErrorThenNextWordIsAKeyword) {
  // With no border defined, BSTART: gives up before it reads its numbers, so FP is still there to
  // be read as a keyword.
  WriteSet("M: 1\nBSTART: FP\n");
  auto map = Load();
  ASSERT_TRUE(map);
  EXPECT_EQ(map->displayType, kDisplayFirstPerson);
}

TEST_F(MapSetTest, MissingCellFilesFailWithBothMessages) {
  // Map 9 is listed, so its first message names the M keyword. Map 6 is not listed and its message
  // names no keyword. Both loads end with the same plain line.
  WriteSet("M: 1\nM: 9\n");
  Load(9, 0);
  EXPECT_EQ(output_,
            "ERROR (LoadCreateMapMS, M): Could not load DATA1\\9.map\n"
            "ERROR: Could not load DATA1\\9.map\n");
  Load(6, 0);
  EXPECT_EQ(output_,
            "ERROR (LoadCreateMapMS): Could not load DATA1\\6.map\n"
            "ERROR: Could not load DATA1\\6.map\n");
}

TEST_F(MapSetTest, CellFileOfAnotherCellSizeIsRefused) {
  WriteSet("M: 3\n");
  WriteCells("DATA1/3.map", 2, 2, 1);
  Load(3, 0);
  // The size message appears twice because the file is tried twice, first for the M: line and then
  // as a plain cell file.
  EXPECT_EQ(output_,
            "ERROR: Map file DATA1\\3.map has 1 bytes per cell, not 2\n"
            "ERROR (LoadCreateMapMS, M): Could not load DATA1\\3.map\n"
            "ERROR: Map file DATA1\\3.map has 1 bytes per cell, not 2\n"
            "ERROR: Could not load DATA1\\3.map\n");
}

// A cell file as the game writes one, of any size (the array itself is
// held to the largest map).
void WriteRawCells(const std::string& path, int width, int height) {
  // Binary mode keeps the header's line ends and the cell bytes as written; text mode on Windows
  // would change the newlines.
  std::ofstream out(path, std::ios::binary);
  // The header gives the height before the width, then the bytes per cell. A 4097 x 1 map gets
  // 4097 * 2 = 8194 bytes of data.
  out << "KESTRELVAN1987 B1 V1\n" << height << " " << width << " 2\n<Data>\n"
      << std::string(static_cast<size_t>(width) * static_cast<size_t>(height) * 2, '\1');
}

// No map is larger than the engine's largest, 4096 cells a side: the data
// set's is refused by name, and saved cells past it are damage.
TEST_F(MapSetTest, CellFileLargerThanTheLargestMapIsRefused) {
  WriteSet("M: 3\n");
  WriteRawCells("DATA1/3.map", 4097, 1);
  Load(3, 0);
  EXPECT_NE(output_.find("ERROR: Map file DATA1\\3.map is 4097 x 1 cells, larger than 4096 x 4096\n"
                         "ERROR (LoadCreateMapMS, M): Could not load DATA1\\3.map\n"),
            std::string::npos)
      << output_;
  // 4096 is the largest side accepted, so a file one cell narrower than the refused one loads.
  WriteRawCells("DATA1/3.map", 4096, 1);
  EXPECT_TRUE(Load(3)) << output_;
  WriteSet("M: 1\n");
  // An ofstream creates no directories, so the save directory has to be there before the cells are
  // written.
  std::filesystem::create_directories("save/Default1");
  WriteRawCells("save/Default1/1.map", 1, 4097);
  EXPECT_FALSE(Load(1, 0));
  EXPECT_NE(output_.find("save\\Default1\\1.map: damaged cells (1 x 4097 cells, larger than 4096 x 4096)"),
            std::string::npos)
      << output_;
}

// Saved cells that are there but damaged are the player's changes: the load
// fails naming them, and neither the map set's file nor DATA<n>\<id>.map
// stands in for them. Only absent ones give way.
TEST_F(MapSetTest, SavedCellsThatAreDamagedFailTheLoadByName) {
  WriteSet("M: 1\n");
  // The saved file has the map's dimensions but 4 bytes per cell. The undamaged DATA1/1.map is
  // there too and must not be used instead.
  WriteCells("save/Default1/1.map", 3, 2, 4);
  EXPECT_FALSE(Load(1, 0));
  EXPECT_EQ(output_,
            "ERROR: Map file save\\Default1\\1.map has 4 bytes per cell, not 2\n"
            "ERROR: Could not load the saved game: save\\Default1\\1.map: damaged cells (4 bytes per cell, not "
            "2)\n");
  std::filesystem::remove("save/Default1/1.map");
  // A directory under the file's name counts as present, so it fails the load instead of giving
  // way to DATA1/1.map.
  std::filesystem::create_directory("save/Default1/1.map");
  EXPECT_FALSE(Load(1, 0));
  EXPECT_EQ(output_, "ERROR: Could not load the saved game: save\\Default1\\1.map: not a file of cells\n");
  std::filesystem::remove("save/Default1/1.map");
  // With nothing left under the saved name the load goes to the data set, whose cell (0, 0) is 1.
  auto map = Load();
  ASSERT_TRUE(map);
  EXPECT_EQ(Cell(*map->GetArray(), 0, 0), 1);
}

}  // namespace

namespace {

// A number past its field names nothing: 65538 is no map 2, and a crossing
// into a map or a place that is none is no crossing.
struct RefusedCase {
  const char* name;
  // The whole text of MAPSET.dat, M: line included, unlike the lines of the two tables above.
  const char* lines;
  const char* message;
};
// Cut down to their fields these numbers would look valid: 65537 would become map 1, 70000
// position 4464, 300 facing 44, and 4294967297 tile 1 even in a 32-bit read. The range therefore
// has to be checked before the value is narrowed.
const RefusedCase kRefusedCases[] = {
    {"MapLine", "M: 65538\nFP\nM: 1\n", "ERROR (LoadCreateMapMS, M): Invalid map ID 65538\n"},
    {"LinkTarget", "M: 1\nB: E; ECHO; LINK 65537 3 4 1\n", "ERROR (LoadCreateMapMS, B): Invalid crossing value 65537\n"},
    {"LinkPosition", "M: 1\nB: E; ECHO; LINK 2 70000 4 1\n", "ERROR (LoadCreateMapMS, B): Invalid crossing value 70000\n"},
    {"ExitFacing", "M: 1\nB: E; ECHO; EXIT 2 1 0 300\n", "ERROR (LoadCreateMapMS, B): Invalid crossing value 300\n"},
    {"FillTile", "M: 1\nB: E; FILL 4294967297\n", "ERROR (LoadCreateMapMS, B): Invalid tile ID 4294967297\n"},
    {"UpDownTarget", "M: 1\nUDB: U\nUDBMAP: 65539\n", "ERROR (LoadCreateMapMS, UDBMAP): Invalid map ID 65539\n"},
    {"UpDownGate", "M: 1\nUDBG: D 65536\n", "ERROR (LoadCreateMapMS, UDBG): Invalid map ID 65536\n"},
};

class MapSetRefusedTest : public MapSetTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(MapSetRefusedTest, NamesNothingWithItsMessage) {
  const RefusedCase& c = GetParam();
  WriteSet(c.lines);
  auto map = Load();
  ASSERT_TRUE(map);
  EXPECT_EQ(output_, c.message);
  EXPECT_EQ(map->displayType, 0);  // the FP after M: 65538 is map 2's no more than map 1's
  // The map line and up/down cases have no E border to check. Where there is one, the record
  // exists but the refused number leaves its crossing blocked or its tile 0.
  if (const CGBorder* border = map->borders[kBorderE]) {
    EXPECT_EQ(border->action, kCrossBlocked);
    EXPECT_EQ(border->fillTile, 0);
  }
  // UDB: U fills upBorder and UDBG: D fills downBorder, so whichever is set is the record under
  // test.
  const CGUDBorder* ud = map->upBorder ? map->upBorder : map->downBorder;
  if (ud) {
    EXPECT_EQ(ud->targetMap, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Numbers, MapSetRefusedTest, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MapSetTest, StartPastItsFieldIsNoStart) {
  // -40000 lies below -32768, the smallest signed 16-bit value. Numbers are refused one by one, so
  // the 1 beside it is kept as altStartX.
  WriteSet("M: 1 1 70000 1 2\nALTSTART: 1 -40000 2\n");
  auto map = Load();
  ASSERT_TRUE(map);
  EXPECT_EQ(map->startX, -1);  // 70000 fits a word neither way
  EXPECT_EQ(map->altStartX, 1);
  EXPECT_EQ(map->altStartY, -1);
}

}  // namespace
