/*
 * Feeds map game-data text to the reader and checks the record's fields, the printed messages and
 * the text the writer gives back. Load writes the text into a data-set directory, reads it and
 * keeps the console output; Written saves a record and strips the frame, so a case needs to state
 * only its keyword lines. The writer uses a fixed key order and leaves out values at their
 * defaults, so the written text is a compact picture of the whole record. The later tests cover
 * includes, refused names, save files and failed opens.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/data_file_dir.h"
#include "gamedata/maps/map_game_data.h"

namespace {

const char kHead[] = "KESTRELVAN1987 DATA V1\n\n";

// Every key the writer knows, in its order, as it writes them.
const char kEveryKey[] =
    "INITDONE: 1\n"
    "DARK: 3\n"
    "WIND: 2\n"
    "FOOD: 0\n"
    "ENCTABLE: 4\n"
    "EGTABLE: 5\n"
    "TRIGGERLIST: 6\n"
    "STARTSCRIPT: 7\n"
    "EXITSCRIPT: 8\n"
    "TURNSCRIPT: 9\n"
    "AIMOVETYPE: 10\n"
    "AIATTACKTYPE: 3\n"
    "AIATTACKMAPVEHICLE: 11\n"
    "RANGEDATTACK: 12\n"
    "NOVM: 13\n"
    "NOREPGROUP: 14\n"
    "RANGEDRETREAT\n"
    "SECURITY: 101\n"
    "UPMAP: EXIT\n"
    "DOWNMAP: 12\n"
    "EXITMAP: 15 16 17\n"
    "EXITOBJ: 15 18\n"
    "SAVE: 1\n"
    "GROUP: 19\n"
    "MBUFFER: 20\n"
    "FBUFFER: 21\n"
    "USECBUFFERING: 22\n"
    "ZMFLOOR: 23\n"
    "ZMWALL: 24\n"
    "ZMCBACK\n"
    "ZMCWOS: 25\n"
    "ZMSTARTSCRIPT: 26\n"
    "BSTART: Welcome to  the   keep\n"
    "NOEXITMAPISC: 1\n"
    "NOGROUPRETREAT\n"
    "ENCCOUNT: -2\n"
    "CRTURN: -3\n"
    "PCREP: -4\n"
    "DOTRIGGERS\n"
    "PARTYSPLIT: 4\n"
    "PSTTRIGGER: 27\n";

class MapGameDataLinesTest : public DataFileDirTest {
 protected:
  // The capture ends before Load returns, because googletest allows only one stdout capture at a
  // time and some tests start their own afterwards. Each call replaces both map1.dat and output_,
  // so check the output before loading again.
  std::unique_ptr<CGMapGameData> Load(const std::string& text) {
    Write("DATA1/map1.dat", text);
    testing::internal::CaptureStdout();
    // The path has a backslash although the file was written with a slash; the reader has to
    // accept both separators.
    auto data = LoadMapGameDat("DATA1\\map1.dat", 1);
    output_ = testing::internal::GetCapturedStdout();
    return data;
  }
  // The keyword lines the writer gives for the record, without header and end.
  std::string Written(const CGMapGameData* data) {
    // EXPECT rather than ASSERT, since googletest's ASSERT macros return without a value and
    // cannot be used in a function that returns a string.
    EXPECT_EQ(SaveMapGameDat(data, "out.dat"), 1);
    std::string bytes = ReadBytes("out.dat");
    std::string head = kHead;
    if (bytes.compare(0, head.size(), head) != 0 || bytes.empty() || bytes.back() != '\n') {
      ADD_FAILURE() << "not a game-data head: " << bytes;
      return bytes;
    }
    // The head is 24 bytes and the file closes with one empty line. With DARK: 3 as the only key
    // the file has 24 + 8 + 1 = 33 bytes, and the 8 in the middle are returned; a record of
    // defaults gives an empty string.
    return bytes.substr(head.size(), bytes.size() - head.size() - 1);
  }
  std::string output_;
};

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores. The lines must already be in the writer's own form and order, or the byte
// comparison fails.
struct RoundTrip {
  const char* name;
  const char* lines;
};

class MapGameDataRoundTrip : public MapGameDataLinesTest, public testing::WithParamInterface<RoundTrip> {};

TEST_P(MapGameDataRoundTrip, WritesBackTheSameBytes) {
  std::string file = std::string(kHead) + GetParam().lines + "\n";
  auto data = Load(file);
  ASSERT_TRUE(data);
  // Saves directly instead of through Written, so that the head and the closing empty line are
  // compared as well.
  ASSERT_EQ(SaveMapGameDat(data.get(), "out.dat"), 1);
  EXPECT_EQ(ReadBytes("out.dat"), file);
}

// EXITOBJ: 0 9 comes back alone because its map is 0; with a map number other than 0 the writer
// also gives an EXITMAP line, as the cases of ReadingRules show.
INSTANTIATE_TEST_SUITE_P(Files, MapGameDataRoundTrip,
                         testing::Values(RoundTrip{"EveryKey", kEveryKey}, RoundTrip{"Defaults", ""},
                                         RoundTrip{"BareNoVMAndMapNumbers",
                                                   "NOVM\nUPMAP: 12\nDOWNMAP: ENTERBORDER\nNOGROUPRETREAT\n"},
                                         RoundTrip{"ExitObjectWithoutExitMap", "EXITOBJ: 0 9\n"}),
                         [](const testing::TestParamInfo<RoundTrip>& info) { return std::string(info.param.name); });

// A round trip cannot notice a reader and a writer that mix up the same two fields, so the fields
// are looked at directly here.
TEST_F(MapGameDataLinesTest, EveryKeyReachesItsField) {
  auto data = Load(std::string(kHead) + kEveryKey);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->flags, kMapFlagInitDone | kMapFlagZMCBack | kMapFlagNoExitMapISC | kMapFlagNoGroupRetreat |
                             kMapFlagDoTriggers);
  EXPECT_EQ(data->food, 0);
  EXPECT_EQ(data->encTable, 4);
  EXPECT_EQ(data->triggerList, 6);
  EXPECT_EQ(data->aiAttackType, 3);
  EXPECT_EQ(data->noVM, 13);
  EXPECT_EQ(data->rangedRetreat, 1);
  EXPECT_EQ(data->security, 101);
  // UPMAP and DOWNMAP take a word or a map number, kept in separate fields: EXIT becomes
  // activation 3 with map 0, while 12 becomes map 12 with activation 0.
  EXPECT_EQ(data->upActivation, 3);
  EXPECT_EQ(data->upMap, 0);
  EXPECT_EQ(data->downActivation, 0);
  EXPECT_EQ(data->downMap, 12);
  EXPECT_EQ(data->exitMap, 15);
  EXPECT_EQ(data->exitX, 16);
  EXPECT_EQ(data->exitY, 17);
  EXPECT_EQ(data->exitObject, 18);
  EXPECT_EQ(data->group, 19);
  EXPECT_EQ(data->zmCWOS, 25);
  EXPECT_STREQ(data->startText, "Welcome to  the   keep");
  EXPECT_EQ(data->encCount, -2);
  EXPECT_EQ(data->crTurn, -3);
  EXPECT_EQ(data->pcRep, -4);
  EXPECT_EQ(data->partySplit, 4);
  EXPECT_EQ(data->psTrigger, 27);
}

// Each case is loaded and written again, and a key missing from the result means its field is at
// the default. WIND: 258 shows the low byte, 258 - 256 = 2. EXITOBJ shares the map number with
// EXITMAP, so the later line wins: map 4 followed by map 6 is written as 6 in both, with the
// position 1 2 kept.
TEST_F(MapGameDataLinesTest, ReadingRules) {
  struct Case {
    const char* lines;
    const char* written;  // what the record gives back
  } cases[] = {
      // The object lists end the game data.
      {"CLIST: 2\nDARK: 3\n", ""},
      {"DARK: 3\nVLIST: 1\nWIND: 2\n", "DARK: 3\n"},
      // Words of the keyword tables are written as their numbers.
      {"AIATTACKTYPE: ZOOM\nSECURITY: SAFE\nPARTYSPLIT: ECHECK\n",
       "AIATTACKTYPE: 3\nSECURITY: 101\nPARTYSPLIT: 4\n"},
      {"INITDONE: 1\nINITDONE: 0\nNOEXITMAPISC: 7\n", "NOEXITMAPISC: 1\n"},
      // Values that do not scan keep the defaults; an 8-bit field keeps the low byte.
      {"DARK: x\nFOOD: abc\nWIND: 258\nENCTABLE:\n", "WIND: 2\n"},
      {"FOOD: -1\n", ""},
      {"FOOD: 5\nFOOD: -7\n", ""},
      // The wider fields are held at their edges, however long the number.
      {"ENCCOUNT: 99999999999\nCRTURN: 40000\nPCREP: -40000\n", "ENCCOUNT: 2147483647\nCRTURN: 32767\nPCREP: -32768\n"},
      {"ENCCOUNT: -2147483649\n", "ENCCOUNT: -2147483648\n"},
      {"EXITMAP: 70000 -1 65536\n", "EXITMAP: 65535 65535 65535\n"},
      {"EXITOBJ: 3 99999\n", "EXITMAP: 3 0 0\nEXITOBJ: 3 65535\n"},
      {"UPMAP: 70000\n", "UPMAP: 65535\n"},
      {"UPMAP: 0\nDOWNMAP: NORMAL\n", "DOWNMAP: NORMAL\n"},
      {"EXITOBJ: 5 7\n", "EXITMAP: 5 0 0\nEXITOBJ: 5 7\n"},
      {"EXITMAP: 4 1 2\nEXITOBJ: 6 3\n", "EXITMAP: 6 1 2\nEXITOBJ: 6 3\n"},
      // At most 8 blanks are passed over before the start text.
      {"BSTART:          two left\n", "BSTART:   two left\n"},
      // Either line end is read; the writer ends every line with a line feed.
      {"DARK: 3\r\nBSTART: a b\r\nNOVM\r\n", "DARK: 3\nNOVM\nBSTART: a b\n"},
      // Unknown keys, comments and blocks are passed over.
      {"# DARK: 9\nSOMETHING: 4\n/*\nWIND: 3\n*/\nSAVE: 1\n", "SAVE: 1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    auto data = Load(std::string(kHead) + c.lines);
    ASSERT_TRUE(data);
    EXPECT_EQ(Written(data.get()), c.written);
  }
}

TEST_F(MapGameDataLinesTest, LongWordsAreCutInsideTheirBuffers) {
  std::string longWord(2000, 'A');
  auto data = Load(std::string(kHead) + "SECURITY: " + longWord + "\nUPMAP: " + longWord + "\nGINCLUDE: " + longWord +
                   "\nPARTYSPLIT: 12" + longWord + "\nBSTART: " + longWord + "\nDARK: 1\n");
  ASSERT_TRUE(data);
  // The long word matches no keyword and is no number, so the default stays. PARTYSPLIT still gets
  // 12, because the digits in front of the letters are read.
  EXPECT_EQ(data->security, 0);
  EXPECT_EQ(data->upActivation, 0);
  EXPECT_EQ(data->partySplit, 12);
  EXPECT_STREQ(data->startText, longWord.c_str());
  // The last key proves that the tail of an overlong line is not taken for further lines.
  EXPECT_EQ(data->dark, 1);
  // A long include name is cut inside its buffer.
  std::string message = "ERROR (Include): Could not open file DATA1\\" + longWord.substr(0, 511);
  // The message is cut as well: 43 characters of it precede the letters, so 468 of them remain
  // before the line feed.
  EXPECT_EQ(output_, message.substr(0, 511) + "\n");
}

// Lines act in the order they are met, so the WIND: 5 after the include replaces the included 2.
// The refused inner include does not stop the file: SAVE: 1 behind it still counts, and GROUP: 9
// never arrives.
TEST_F(MapGameDataLinesTest, IncludeReadsADataSetFileInPlace) {
  Write("DATA1/shared/common.dat", "DARK: 4\nWIND: 2\nGINCLUDE: other.dat\nSAVE: 1\n");
  Write("DATA1/other.dat", "GROUP: 9\n");
  auto data = Load(std::string(kHead) + "FOOD: 3\nGINCLUDE: shared\\common.dat\nWIND: 5\n");
  ASSERT_TRUE(data);
  // The included file's first line counts, and its own include is refused.
  EXPECT_EQ(Written(data.get()), "DARK: 4\nWIND: 5\nFOOD: 3\nSAVE: 1\n");
  EXPECT_EQ(output_, "ERROR (Include): Cannot include from an include\n");
}

TEST_F(MapGameDataLinesTest, NamesMayNotLeaveTheDataSet) {
  // A real file lies just outside the data set, so following the first name would show up as dark
  // 9 instead of passing unnoticed as a missing file.
  Write("secret.dat", "DARK: 9\n");
  Write("DATA1/secret.dat", "WIND: 1\n");
  for (const char* name : {"..\\secret.dat", "/tmp/secret.dat", "\\secret.dat", "C:\\secret.dat", "a/../../secret.dat"}) {
    SCOPED_TRACE(name);
    auto data = Load(std::string("GINCLUDE: ") + name + "\nSAVE: 1\n");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->dark, 0);
    // A refused include is only reported; the keys after it are still read.
    EXPECT_EQ(data->save, 1);
    EXPECT_EQ(output_, std::string("ERROR (LoadMapGameDat): Invalid include name: ") + name + "\n");
  }
  testing::internal::CaptureStdout();
  EXPECT_FALSE(LoadMapGameDatNamed(1, "..\\secret"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR (LoadMapGameDatNamed): Invalid map data name: ..\\secret\n");
  auto named = LoadMapGameDatNamed(1, "secret");
  ASSERT_TRUE(named);
  EXPECT_EQ(named->wind, 1);
}

TEST_F(MapGameDataLinesTest, SourcesAndFailures) {
  testing::internal::CaptureStdout();
  EXPECT_FALSE(LoadMapGameDatDataMap(1, 3));  // no file: no record, no message
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  Write("DATA2/map3.dat", "DARK: 1\n");
  auto fromData = LoadMapGameDatDataMap(2, 3);
  ASSERT_TRUE(fromData);
  EXPECT_EQ(fromData->dark, 1);

  // The writer creates no directories, as the failing save to nowhere below shows, so the target
  // must exist first.
  ASSERT_TRUE(std::filesystem::create_directories("save/Default2"));
  // The changed value tells the saved record apart from the one in DATA2, where WIND is not given.
  fromData->wind = 6;
  ASSERT_EQ(SaveMapGameDatSaveMap(fromData.get(), 2, 3), 1);
  auto fromSave = LoadMapGameDatSaveMap(2, 3, nullptr);
  ASSERT_TRUE(fromSave);
  EXPECT_EQ(fromSave->dark, 1);
  EXPECT_EQ(fromSave->wind, 6);

  testing::internal::CaptureStdout();
  EXPECT_EQ(SaveMapGameDat(fromSave.get(), "nowhere/map.dat"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR (SaveMapGameDat): Could not open file: nowhere/map.dat\n");
}

}  // namespace
