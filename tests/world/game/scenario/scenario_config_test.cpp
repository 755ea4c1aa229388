// scenario.dat: the line syntax, comment blocks, INCLUDE, every key's field
// and form, and the defaults a file leaves alone. Each case writes a real
// DATA1\scenario.dat into a fresh working directory and reads it back into a
// new game object.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "display/overhead/map_display.h"
#include "gamedata/records_support.h"
#include "support/temp_dir.h"
#include "world/game/game.h"
#include "world/game/scenario/scenario_config.h"

namespace {

using Field = std::function<double(const CGame&)>;

std::string Text(const char* text) { return text ? text : "<none>"; }

// Each test gets its own directory and game object. A test writes any side files first, then calls
// Read once and checks game_ and printed_; a second Read would start from whatever the first one
// left in game_.
class ScenarioConfigTest : public ::testing::Test {
 protected:
  // Reads the bytes as DATA1\scenario.dat; the console output goes to printed_.
  void Read(const std::string& bytes, int expected = 1) {
    // The path is relative, so it depends on dir_ having set up the working directory already.
    WriteBytes("DATA1/scenario.dat", bytes);
    // The return value is checked with a non-fatal EXPECT inside the lambda, so printed_ is still
    // filled in and can be compared when the result is wrong.
    printed_ = CaptureOutput([&] { EXPECT_EQ(ReadConfigFile(&game_), expected); });
  }
  // Declared first, so it is built before the game object and destroyed after it.
  TempDir dir_;
  CGame game_;
  std::string printed_;
};

// One row is a whole file, one number taken from the game afterwards, and the output it must
// cause. A double holds bytes, 16-bit words, ints and floats exactly, so one type serves all the
// fields, and a row can pack two small fields into one number.
struct FieldCase {
  const char* file;
  Field field;
  double expected;
  const char* printed;  // the whole console output
};

// Every row gets a new directory and a new game, so no row sees another's settings, and a row that
// must leave a field alone can expect its default. The read must return 1 even for rows whose line
// is refused: a bad value is reported on the console and does not fail the file.
void RunFieldCases(const std::vector<FieldCase>& cases) {
  for (const FieldCase& row : cases) {
    SCOPED_TRACE(row.file);
    TempDir dir;
    WriteBytes("DATA1/scenario.dat", row.file);
    CGame game;
    std::string printed = CaptureOutput([&] { EXPECT_EQ(ReadConfigFile(&game), 1); });
    EXPECT_DOUBLE_EQ(row.field(game), row.expected);
    // The whole output is compared, so an empty string in a row asserts that the line was accepted
    // or ignored in silence.
    EXPECT_EQ(printed, row.printed);
  }
}

// Verbosity starts at 2, so a row whose VERBOSITY line must not be recognised expects 2.
const Field kVerbosity = [](const CGame& g) { return g.verbosity; };

// The key runs up to the first colon or space. After a colon the leading blanks are dropped and
// trailing ones stay; without a colon the value keeps its blank. Quotes count only when they open
// a value that follows a colon and a blank: the text then ends at the next quote, or at the line's
// end if there is none, and what follows is dropped. Later colons belong to the value, as in "M:
// a: b". A line that starts with a blank or a colon has no key.
TEST(ScenarioConfigLines, KeyAndValueForms) {
  struct {
    const char* line;
    int hasKey;
    const char* key;
    const char* value;
  } cases[] = {
      {"VERBOSITY: 3", 1, "VERBOSITY", "3"},
      {"VERBOSITY:3", 1, "VERBOSITY", "3"},
      {"VERBOSITY 3", 1, "VERBOSITY", " 3"},  // the blank stays
      {"VERBOSITY:   3  ", 1, "VERBOSITY", "3  "},
      {" VERBOSITY: 3", 0, "", ""},
      {"", 0, "", ""},
      {":3", 0, "", ""},
      {"CHEAT", 1, "CHEAT", ""},
      {"CHEAT:", 1, "CHEAT", ""},
      {"STRREADY: \"Ready \" trailing", 1, "STRREADY", "Ready "},
      {"STRREADY: \"\"", 1, "STRREADY", ""},
      {"STRREADY: \"unclosed", 1, "STRREADY", "unclosed"},
      {"STRREADY:\"no blank\"", 1, "STRREADY", "\"no blank\""},  // quotes need a blank before them
      {"STRREADY \"after a blank\"", 1, "STRREADY", " \"after a blank\""},
      {"M: a: b \"c\"", 1, "M", "a: b \"c\""},
      {"KEY\ttab: 1", 1, "KEY\ttab", "1"},  // a tab does not end a key
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.line);
    // Both strings start empty for each row, so a line without a key must leave them both empty.
    std::string key, value;
    EXPECT_EQ(SplitConfigLine(row.line, &key, &value), row.hasKey);
    EXPECT_EQ(key, row.key);
    EXPECT_EQ(value, row.value);
  }
}

// The limit applies to the key and to the value separately, and the opening quote does not use up
// a place: the quoted value still holds the full limit of characters. The same two strings are
// passed to each call, so a result must replace the earlier text and not be added to it.
TEST(ScenarioConfigLines, LongKeysAndValuesAreCut) {
  std::string key, value;
  ASSERT_EQ(SplitConfigLine("STRREADY: " + std::string(3000, 'v'), &key, &value), 1);
  EXPECT_EQ(value, std::string(kConfigTextLimit, 'v'));
  ASSERT_EQ(SplitConfigLine("STRREADY: \"" + std::string(3000, 'q') + "\"", &key, &value), 1);
  EXPECT_EQ(value, std::string(kConfigTextLimit, 'q'));
  ASSERT_EQ(SplitConfigLine(std::string(600, 'K') + ": 1", &key, &value), 1);
  EXPECT_EQ(key, std::string(kConfigTextLimit, 'K'));
}

// Covers how the split reaches a real field: with or without a colon or blank, with either line
// end, and with no line end at all. Keys are matched whole and by case, so "VERBOSITY3" and
// "verbosity" set nothing. A repeated key takes its last value. The twenty-digit number is first
// held at the largest number the reader keeps, whose low byte is 255.
TEST(ScenarioConfig, VerbosityForms) {
  RunFieldCases({
      {"VERBOSITY: 3\n", kVerbosity, 3, ""},
      {"VERBOSITY:3\n", kVerbosity, 3, ""},
      {"VERBOSITY 3\n", kVerbosity, 3, ""},
      {"VERBOSITY: 3\r\n", kVerbosity, 3, ""},
      {"VERBOSITY: 4", kVerbosity, 4, ""},  // no line end at the end of the file
      {" VERBOSITY: 3\n", kVerbosity, 2, ""},
      {"verbosity: 3\n", kVerbosity, 2, ""},
      {"VERBOSITY3\n", kVerbosity, 2, ""},
      {"VERBOSITY: 258\n", kVerbosity, 2, ""},  // a byte keeps the low 8 bits
      {"VERBOSITY: 99999999999999999999\n", kVerbosity, 255, ""},
      {"VERBOSITY: 1\nVERBOSITY: 4\n", kVerbosity, 4, ""},
  });
}

TEST(ScenarioConfig, CommentsAndBlocks) {
  RunFieldCases({
      {"#VERBOSITY: 3\n", kVerbosity, 2, ""},
      {"# VERBOSITY: 3\nVERBOSITY: 4\n", kVerbosity, 4, ""},
      {"/*\nVERBOSITY: 3\n*/\n", kVerbosity, 2, ""},
      {"/* opened with words after it\nVERBOSITY: 3\n*/ closed\nVERBOSITY: 4\n", kVerbosity, 4, ""},
      // Only a first word "*/" closes the block.
      {"/*\nVERBOSITY: 1 */\n */\nx */\nVERBOSITY: 3\n*/\nSTATS: 1\n", kVerbosity, 2, ""},
      {"/*\n*/\nVERBOSITY: 3\n", kVerbosity, 3, ""},
      // "/*x" is a key of its own, not a block.
      {"/*x\nVERBOSITY: 3\n", kVerbosity, 3, ""},
      {"/*\nVERBOSITY: 3\n", kVerbosity, 2, ""},  // never closed
  });
}

// Each hidden line would leave a trace if it were acted on: a warning for the missing file, a
// plug-in request, a printed message, and an error for position 9. The STATS line after the block
// shows that reading resumed.
TEST_F(ScenarioConfigTest, NothingInsideABlockIsActedOn) {
  Read("/*\nINCLUDE: missing.dat\nPLUGIN: libnothing.so\nM: hidden\nSBFIELD: 9 HP\n*/\nSTATS: 1\n");
  EXPECT_EQ(printed_, "");
  EXPECT_TRUE(game_.plugInRequests.empty());
  EXPECT_EQ(game_.statsType, 1);
}

// An included file is read at the point of its INCLUDE line, so order decides who wins: VERBOSITY
// goes 1 then 3, and STATS goes 0, 1, then 0 again. An INCLUDE inside an included file is refused
// with an error, but the read as a whole still returns 1.
TEST_F(ScenarioConfigTest, IncludeReadsInPlaceOneLevelDeep) {
  WriteBytes("DATA1/rules.dat", "VERBOSITY: 3\nSTATS: 1\nINCLUDE: deeper.dat\n");
  WriteBytes("DATA1/deeper.dat", "OFFER: 7\n");
  Read("VERBOSITY: 1\nSTATS: 0\nINCLUDE: rules.dat\nSTATS: 0\n");
  EXPECT_EQ(game_.verbosity, 3);  // the included line came after the first
  EXPECT_EQ(game_.statsType, 0);  // and reading went on after the INCLUDE line
  // Still the default, since deeper.dat with its OFFER of 7 was not read.
  EXPECT_EQ(game_.offer, 100);
  EXPECT_EQ(printed_, "ERROR: Max 1 nested file exceeded; could not open DATA1\\deeper.dat\n");
}

// A file that cannot be opened gives a warning and does not fail the read. -NOWARN silences it
// only as a separate word; "-NOWARNING.dat" is taken as a file name. The quoted name after -NOWARN
// does not open the value, so the line split leaves its quotes in place and the INCLUDE handling
// has to take them off.
TEST_F(ScenarioConfigTest, IncludeWarnings) {
  WriteBytes("DATA1/two words.dat", "FOOD: 9\n");
  Read("INCLUDE: -NOWARN missing.dat\n"
       "INCLUDE: -NOWARN \"two words.dat\"\n"
       "INCLUDE: absent.dat\n"
       "INCLUDE: \"also absent.dat\"\n"
       "INCLUDE: -NOWARNING.dat\n");
  // Shows that the quoted name with a blank in it was found and read, not merely that its warning
  // was silenced.
  EXPECT_EQ(game_.foodPeriod, 9);
  EXPECT_EQ(printed_,
            "WARNING: Could not open DATA1\\absent.dat\n"
            "WARNING: Could not open DATA1\\also absent.dat\n"
            "WARNING: Could not open DATA1\\-NOWARNING.dat\n");
}

// The array holds bonus, dice and sides, while the line gives dice, sides and bonus: "2 6 1" is
// stored as 1, 2, 6. A single number sets the bonus alone. Any other count, or a word that is not
// a number, is refused and leaves the array as it was, with a bonus of 1 and no dice.
TEST(ScenarioConfig, ZoomEnemiesForms) {
  auto bonus = [](const CGame& g) { return g.zoomEnemies[0]; };
  auto dice = [](const CGame& g) { return g.zoomEnemies[1]; };
  auto sides = [](const CGame& g) { return g.zoomEnemies[2]; };
  const char* refused = "ERROR (ReadConfigFile/ZOOMENEMIES): Use 1 or 3 params\n";
  RunFieldCases({
      {"ZOOMENEMIES: 5\n", bonus, 5, ""},
      {"ZOOMENEMIES: 5\n", dice, 0, ""},
      {"ZOOMENEMIES: 2 6 1\n", dice, 2, ""},
      {"ZOOMENEMIES: 2 6 1\n", sides, 6, ""},
      {"ZOOMENEMIES: 2 6 1\n", bonus, 1, ""},
      {"ZOOMENEMIES: 2 6 1\nZOOMENEMIES: 4\n", sides, 6, ""},  // one number keeps the dice
      {"ZOOMENEMIES: 2 6\n", dice, 0, refused},
      {"ZOOMENEMIES: 2 6\n", bonus, 1, refused},
      {"ZOOMENEMIES:\n", bonus, 1, refused},
      {"ZOOMENEMIES: many\n", bonus, 1, refused},
  });
}

// A byte keeps the low 8 bits of the whole number; every wider field is held
// at its edges; a rate past a byte is held at 255, never cut to a refused 0.
TEST(ScenarioConfig, NumbersAreHeldToTheirFieldsAndBytesKeepTheirLowByte) {
  // 32768 fits in 16 bits and reads back as -32768. One below the lower edge, -32769, would become
  // 32767 if it were cut to 16 bits, so the expected -32768 shows that it is held.
  const Field startMap = [](const CGame& g) { return g.startMap; };
  // An unsigned 16-bit number, so -1 reads back as 65535. Past the top it becomes 0 and is not
  // cut, because the low bits of 65537 would name number 1.
  const Field winID = [](const CGame& g) { return g.winID; };
  const Field weight = [](const CGame& g) { return g.ccWeightMult; };
  const Field baseXP = [](const CGame& g) { return g.retreatCheckBaseXP; };
  // Packs two bytes into one number: 255 and 255 give 255255, and the defaults 0 and 1 give 1. A
  // refused line must therefore leave both fields alone, even when only the second rate is bad.
  const Field light = [](const CGame& g) { return g.lightTurns * 1000 + g.lightPerBurn; };
  const Field bonus = [](const CGame& g) { return g.zoomEnemies[0]; };
  // 4294967302 is 2^32 + 6, so cutting it to 32 bits would give a believable 6 sides; it must be
  // held at 255 instead.
  const Field sides = [](const CGame& g) { return g.zoomEnemies[2]; };
  const Field ccMult = [](const CGame& g) { return g.ccABMult; };
  // The big values are picked so that a cut and a hold give different results. 4294967299 is 2^32
  // + 3 and must give verbosity 3, which also shows the number is read wider than 32 bits: held at
  // 2147483647 first, its low byte would be 255. In the same way 4294967300 is 2^32 + 4, which a
  // cut would turn into the valid status bar position 4.
  RunFieldCases({
      {"STARTMAP: 32767\n", startMap, 32767, ""},
      {"STARTMAP: 32768\n", startMap, -32768, ""},  // its bits in the signed word
      {"STARTMAP: -32769\n", startMap, -32768, ""},
      {"STARTMAP: -99999999999999999999\n", startMap, -32768, ""},
      {"CCWEIGHTMULT: 65536\n", weight, 32767, ""},  // not 0, which would turn encumbrance off
      {"RETREATCHECKBASEXP: 40000\n", baseXP, 32767, ""},
      {"WIN: KILL 65535\n", winID, 65535, ""},
      {"WIN: KILL 65537\n", winID, 0, ""},  // names nothing: not 1, nor 65535
      {"WIN: KILL -1\n", winID, 65535, ""},
      {"VERBOSITY: 4294967299\n", kVerbosity, 3, ""},  // the low byte of the whole number
      {"VERBOSITY: -2\n", kVerbosity, 254, ""},
      {"OFFER: 300\n", [](const CGame& g) { return g.offer; }, 255, ""},  // a percentage, never *44
      {"OFFER: 256\n", [](const CGame& g) { return g.offer; }, 255, ""},  // never the 0 that turns O off
      {"OFFER: -1\n", [](const CGame& g) { return g.offer; }, 0, ""},
      {"ZOOMENEMIES: 258\n", bonus, 255, ""},  // counts, held to their bytes
      {"ZOOMENEMIES: 1 4294967302 1\n", sides, 255, ""},
      {"LIGHTRATE: 255 255\n", light, 255255, ""},
      {"LIGHTRATE: 256 65536\n", light, 255255, ""},  // held at 255, never cut to a rate of 0
      {"LIGHTRATE: -1 2\n", light, 1, "ERROR (ReadConfigFile/LIGHTRATE): Invalid light rate -1\n"},
      {"LIGHTRATE: 3 -99999999999\n", light, 1, "ERROR (ReadConfigFile/LIGHTRATE): Invalid point rate -2147483648\n"},
      {"CCABMULT: 1e300\n", ccMult, 3.4028234663852886e38, ""},  // held to a float, no overflow
      {"SBFIELD: 4294967300 HP\n", [](const CGame& g) { return g.statusField4; }, 0,
       "ERROR (ReadConfigFile/SBFIELD): Invalid pos 2147483647\n"},  // not position 4
  });
}

// Keys that merely resemble a known one, by case or by an extra character at the end, are skipped
// without a message, and the next line is still read.
TEST_F(ScenarioConfigTest, UnknownKeysAreIgnored) {
  Read("FOO: 3\nVerbosity: 3\nVERBOSITYX: 3\nSTARTMAP2: 9\nVERBOSITY: 4\n");
  EXPECT_EQ(printed_, "");
  EXPECT_EQ(game_.verbosity, 4);
  EXPECT_EQ(game_.startMap, 1);
}

// A value and the field it must reach, for every key of the table.
TEST(ScenarioConfig, EveryKeyReachesItsField) {
  // Rows with two fields pack them: "WIN: KILL 7" is kind 1 and number 7, giving 107, and
  // "LIGHTRATE: 3 2" gives 32. Fields made of bits are compared whole, so a key must not disturb
  // its neighbours: aiBits starts at 3, so turning group retreat off leaves just the disband bit,
  // and ATTACKERSDEFENDED adds 4 to make 7. SBFIELD takes a word or a number, and only positions 4
  // and 5 appear as accepted. An unknown WIN word keeps the earlier setting.
  RunFieldCases({
      {"CCPOINTS: 60\n", [](const CGame& g) { return g.ccPoints; }, 60, ""},
      {"CCMINATTRIB: 3\n", [](const CGame& g) { return g.ccMinAttrib; }, 3, ""},
      {"CCMAXATTRIB: 18\n", [](const CGame& g) { return g.ccMaxAttrib; }, 18, ""},
      {"CCABMULT: 1.5\n", [](const CGame& g) { return g.ccABMult; }, 1.5, ""},
      {"CCDDBMULT: 0.25\n", [](const CGame& g) { return g.ccDDBMult; }, 0.25, ""},
      {"CCSAVEMOD: -2\n", [](const CGame& g) { return g.ccSaveMod; }, -2, ""},
      {"CCWEIGHTMULT: 3\n", [](const CGame& g) { return g.ccWeightMult; }, 3, ""},
      {"CCWEIGHTMULT: 3\n", [](const CGame& g) { return g.encumbrance; }, 1, ""},
      {"CCWEIGHTMULT: 3\nCCWEIGHTMULT: 0\n", [](const CGame& g) { return g.encumbrance; }, 0, ""},
      {"PCATTRIBMOD: 2\n", [](const CGame& g) { return g.pcAttribMod; }, 2, ""},
      {"STARTMAP: 4\n", [](const CGame& g) { return g.startMap; }, 4, ""},
      {"FOOD: 25\n", [](const CGame& g) { return g.foodPeriod; }, 25, ""},
      {"NOFOODDAMAGE: 5\n", [](const CGame& g) { return g.noFoodDamage; }, 5, ""},
      {"OFFER: 80\n", [](const CGame& g) { return g.offer; }, 80, ""},
      {"FPTURNINGFREE: 1\n", [](const CGame& g) { return g.fpTurningFree; }, 1, ""},
      {"ITEMTERRAINCAP: 6\n", [](const CGame& g) { return g.itemTerrainCap; }, 6, ""},
      {"NOEVILXP: 1\n", [](const CGame& g) { return g.optionBits; }, kOptionNoEvilXP, ""},
      {"TEXTPAUSE: 1\n", [](const CGame& g) { return g.textPause; }, 1, ""},
      {"STATS: 1\n", [](const CGame& g) { return g.statsType; }, 1, ""},
      {"SBFIELD: 4 TORCHES\n", [](const CGame& g) { return g.statusField4; }, 6, ""},
      {"SBFIELD: 5 SP\n", [](const CGame& g) { return g.statusField5; }, 8, ""},
      {"SBFIELD: 5 7\n", [](const CGame& g) { return g.statusField5; }, 7, ""},
      {"SBFIELD: 3 SP\n", [](const CGame& g) { return g.statusField4 + g.statusField5; }, 0,
       "ERROR (ReadConfigFile/SBFIELD): Invalid pos 3\n"},
      {"EQUIPTYPE: 1\n", [](const CGame& g) { return g.equipType; }, 1, ""},
      {"FXATTACK: 0\n", [](const CGame& g) { return g.fxAttack; }, 0, ""},
      {"FXDELAY: 250\n", [](const CGame& g) { return g.fxDelay; }, 250, ""},
      {"AIDIAGONAL: 0\n", [](const CGame& g) { return g.aiDiagonal; }, 0, ""},
      {"AIMOVETYPE: 2\n", [](const CGame& g) { return g.aiMoveType; }, 2, ""},
      {"AIATTACKTYPE: CLOSEST\n", [](const CGame& g) { return g.attackType; }, 2, ""},
      {"AIATTACKTYPE: ZOOM  \n", [](const CGame& g) { return g.attackType; }, 3, ""},
      {"AIATTACKTYPE 1\n", [](const CGame& g) { return g.attackType; }, 1, ""},
      {"AIRETREATTYPE: 2\n", [](const CGame& g) { return g.retreatType; }, 2, ""},
      {"AINOWANDERFREQ: 9\n", [](const CGame& g) { return g.noWanderFreq; }, 9, ""},
      {"AIDOGROUPRETREAT: 0\n", [](const CGame& g) { return g.aiBits; }, kAIGroupDisband, ""},
      {"AIDOGROUPDISBAND: 0\n", [](const CGame& g) { return g.aiBits; }, kAIGroupRetreat, ""},
      {"ATTACKERSDEFENDED: 1\n", [](const CGame& g) { return g.aiBits; }, 7, ""},
      {"VISIBILITY: 1\n", [](const CGame& g) { return g.visibility; }, 1, ""},
      {"WIND: 1\n", [](const CGame& g) { return g.wind; }, 1, ""},
      {"WINDCALM: 40\n", [](const CGame& g) { return g.windCalm; }, 40, ""},
      {"VMTYPE: 1\n", [](const CGame& g) { return g.viewMapType; }, 1, ""},
      {"VMCHARTILE: 77\n", [](const CGame& g) { return g.viewMapCharTile; }, 77, ""},
      {"TURNSCRIPTDELETE: 1\n", [](const CGame& g) { return g.optionBits; }, kOptionTurnScriptDelete, ""},
      {"ANIMATE: 0\n", [](const CGame& g) { return g.animate; }, 0, ""},
      {"VMANIMATE: 0\n", [](const CGame& g) { return g.viewMapAnimate; }, 0, ""},
      {"FINDENEMYDIST: 6\n", [](const CGame& g) { return g.findEnemyDist; }, 6, ""},
      {"GROUPRETREAT: 50\n", [](const CGame& g) { return g.groupRetreat; }, 50, ""},
      {"RETREATCHECKDELAY: 3\n", [](const CGame& g) { return g.retreatCheckDelay; }, 3, ""},
      {"RETREATCHECKXP: 40\n", [](const CGame& g) { return g.retreatCheckXP; }, 40, ""},
      {"RETREATCHECKBASEXP: 30\n", [](const CGame& g) { return g.retreatCheckBaseXP; }, 30, ""},
      {"RETREATCHECKBASEXP: -30\n", [](const CGame& g) { return g.retreatCheckBaseXP; }, 0, ""},
      {"RETREATCHECKDISTINC: 2\n", [](const CGame& g) { return g.retreatCheckDistInc; }, 2, ""},
      {"ZMSCREENLOCK: 1\n", [](const CGame& g) { return g.optionBits; }, kOptionZMScreenLock, ""},
      {"NOEVILXP: 1\nZMSCREENLOCK: 1\nNOEVILXP: 0\n", [](const CGame& g) { return g.optionBits; },
       kOptionZMScreenLock, ""},
      {"LIGHTRATE: 3 2\n", [](const CGame& g) { return g.lightTurns * 10 + g.lightPerBurn; }, 32, ""},
      {"LIGHTRATE: 0 2\n", [](const CGame& g) { return g.lightTurns * 10 + g.lightPerBurn; }, 1,
       "ERROR (ReadConfigFile/LIGHTRATE): Invalid light rate 0\n"},
      {"LIGHTRATE: 3 0\n", [](const CGame& g) { return g.lightTurns * 10 + g.lightPerBurn; }, 1,
       "ERROR (ReadConfigFile/LIGHTRATE): Invalid point rate 0\n"},
      {"LIGHTRATE: 3\n", [](const CGame& g) { return g.lightTurns * 10 + g.lightPerBurn; }, 1,
       "ERROR (ReadConfigFile/LIGHTRATE): Invalid point rate 0\n"},
      {"POISONRATE: 4 2\n", [](const CGame& g) { return g.poisonDurationRate * 10 + g.poisonDamageRate; }, 42, ""},
      {"POISONRATE: 0 2\n", [](const CGame& g) { return g.poisonDurationRate * 10 + g.poisonDamageRate; }, 1,
       "ERROR (ReadConfigFile/POISONRATE): Invalid duration rate 0\n"},
      {"POISONRATE: 4 0\n", [](const CGame& g) { return g.poisonDurationRate * 10 + g.poisonDamageRate; }, 1,
       "ERROR (ReadConfigFile/POISONRATE): Invalid damage rate 0\n"},
      {"TRAPUNSKILLED: 1\n", [](const CGame& g) { return g.trapUnskilled; }, 1, ""},
      {"CFSAVE: 0\n", [](const CGame& g) { return g.combinedSaves; }, 0, ""},
      {"CHEAT\n", [](const CGame& g) { return g.cheatsAllowed; }, 1, ""},
      {"CHEAT: 0\n", [](const CGame& g) { return g.cheatsAllowed; }, 1, ""},  // the key alone counts
      {"PARTY: 4\n", [](const CGame& g) { return g.partySize; }, 4, ""},
      {"PARTYCC: 2\n", [](const CGame& g) { return g.partyCreateCount; }, 2, ""},
      {"FLANKING: 10\n", [](const CGame& g) { return g.flanking; }, 10, ""},
      {"WIN: KILL 7\n", [](const CGame& g) { return g.winKind * 100 + g.winID; }, 107, ""},
      {"WIN: FLAG 12\n", [](const CGame& g) { return g.winKind * 100 + g.winID; }, 212, ""},
      {"WIN: FLAG\n", [](const CGame& g) { return g.winKind * 100 + g.winID; }, 200, ""},
      {"WIN: FLAG 12\nWIN: GOLD 5\n", [](const CGame& g) { return g.winKind * 100 + g.winID; }, 212, ""},
      {"WIN: kill 7\n", [](const CGame& g) { return g.winKind * 100 + g.winID; }, 0, ""},
  });
}

// Quotes are what keep the trailing blank of "Ready ", and the form without a colon keeps its
// leading blank. A repeated SCENARIOID replaces the earlier text.
TEST_F(ScenarioConfigTest, TextsAreHeapCopiesAndMessagesArePrintedAsTheyStand) {
  Read("STRREADY: \"Ready \"\nSTRWEAR Worn\nSCENARIOID: DEMO1\nSCENARIOID: DEMO2\nM: 100% %s %d sure\nM\n");
  EXPECT_EQ(Text(game_.readyText), "Ready ");
  EXPECT_EQ(Text(game_.wearText), " Worn");
  EXPECT_EQ(Text(game_.scenarioID), "DEMO2");
  // The message must not be used as a format string: its percent signs come out unchanged. An M
  // without a value prints an empty line, which gives the second line end.
  EXPECT_EQ(printed_, "100% %s %d sure\n\n");
}

// Puts an over-long value, or key, on line after line of one file. If the rest of a cut line were
// taken for a new line, the lines after it would go wrong, so the last one sets a verbosity that
// can be checked.
TEST_F(ScenarioConfigTest, LongValuesAreReadBounded) {
  std::string huge(100000, 'x');
  Read("STRREADY: " + huge + "\nSTRWEAR: \"" + huge + "\"\nWIN: " + huge + " 3\nSBFIELD: 4 " + huge + "\nM: " +
       std::string(600, 'm') + "\n" + huge + ": 1\nAIATTACKTYPE: " + huge + "\nINCLUDE: -NOWARN " + huge +
       "\nVERBOSITY: 3\n");
  EXPECT_EQ(Text(game_.readyText), std::string(kConfigTextLimit, 'x'));
  EXPECT_EQ(Text(game_.wearText), std::string(kConfigTextLimit, 'x'));
  EXPECT_EQ(game_.winKind, kWinNone);
  EXPECT_EQ(game_.verbosity, 3);  // the lines after them were read whole
  // The M line is the only one that prints. The over-long key is ignored, and -NOWARN covers the
  // file name that cannot be opened.
  EXPECT_EQ(printed_, std::string(kConfigTextLimit, 'm') + "\n");
}

// ANIMATE has two targets: the game's own field and, when the game has an overhead display, that
// display during the read itself. The display is switched on first so that the 0 can only come
// from the file.
TEST_F(ScenarioConfigTest, AnimateReachesTheOverheadDisplayAtOnce) {
  CMDisplay display;
  display.SetAnimate(1);
  game_.overhead = &display;
  Read("ANIMATE: 0\n");
  EXPECT_EQ(display.GetAnimate(), 0);
  EXPECT_EQ(game_.animate, 0);
  // The display is local to this test and is gone before the fixture's game object is destroyed,
  // so the game must not keep pointing at it.
  game_.overhead = nullptr;
}

// Reading only queues requests and loads nothing, which is why plugIns stays null. A command
// belongs to a plug-in named before it, so the first PLUGINCMD is dropped and four lines give
// three requests.
TEST_F(ScenarioConfigTest, PlugInLinesAreKeptInOrderForThePlugInManager) {
  Read("PLUGINCMD: too early\nPLUGIN: libfirst.so\nPLUGINCMD: hello there\nPLUGIN: \"lib second.so\"\n");
  // Fatal on a mismatch, because the lines below index the list.
  ASSERT_EQ(game_.plugInRequests.size(), 3u);
  EXPECT_EQ(game_.plugInRequests[0].kind, CPlugInRequest::kLoad);
  EXPECT_EQ(game_.plugInRequests[0].text, "libfirst.so");
  EXPECT_EQ(game_.plugInRequests[1].kind, CPlugInRequest::kCommand);
  EXPECT_EQ(game_.plugInRequests[1].text, "hello there");
  EXPECT_EQ(game_.plugInRequests[2].text, "lib second.so");
  EXPECT_EQ(game_.plugIns, nullptr);
}

// The explicit cast is needed because a braced list refuses to turn a non-constant integer into a
// double by itself.
template <class... T>
std::vector<double> Doubles(T... values) {
  return {static_cast<double>(values)...};
}

// The fields every key sets, as a new game object has them.
std::vector<double> KeyedFields(const CGame& g) {
  // Compared by position with the expected list in the defaults test. A field added, removed or
  // moved here needs the same change there, or every value after it is checked against the wrong
  // field.
  return Doubles(g.ccPoints,       g.ccMinAttrib,     g.ccMaxAttrib,       g.ccABMult,         g.ccDDBMult,
          g.ccSaveMod,      g.ccWeightMult,    g.encumbrance,       g.pcAttribMod,      g.startMap,
          g.winKind,        g.winID,           g.foodPeriod,        g.noFoodDamage,     g.offer,
          g.fpTurningFree,  g.itemTerrainCap,  g.optionBits,        g.verbosity,        g.textPause,
          g.statsType,      g.statusField4,    g.statusField5,      g.equipType,        g.fxAttack,
          g.fxDelay,      g.aiDiagonal,        g.aiMoveType,       g.attackType,
          g.retreatType,    g.noWanderFreq,    g.aiBits,            g.visibility,       g.wind,
          g.windCalm,       g.viewMapType,     g.viewMapCharTile,   g.animate,          g.viewMapAnimate,
          g.findEnemyDist,  g.groupRetreat,    g.retreatCheckDelay, g.retreatCheckXP,   g.retreatCheckBaseXP,
          g.retreatCheckDistInc, g.zoomEnemies[0], g.zoomEnemies[1], g.zoomEnemies[2], g.lightTurns,
          g.lightPerBurn,   g.poisonDurationRate, g.poisonDamageRate, g.trapUnskilled,   g.combinedSaves,
          g.cheatsAllowed,  g.partySize,       g.partyCreateCount,  g.flanking);
}

// The defaults come from the constructor, and the read must leave them as they are. Both files are
// valid though they set nothing, so the read returns 1.
TEST(ScenarioConfigDefaults, KeptWhenKeysAreAbsent) {
  // In the order of KeyedFields, 58 values in rows of 20, 20 and 18. For example, the 15th is the
  // offer of 100, the 19th the verbosity of 2 and the 26th the effect delay of 1000.
  const std::vector<double> expected = {0, 1, 0, 1.0, 1.0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 100, 0, 0, 0, 2, 0,
                                        0, 0, 0, 0, 2, 1000, 1, 1, 0, 0, 4, 3, 0, 0, 20, 0, 0, 1, 1, 1,
                                        25, 255, 0, 0, -1, 1, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 255};
  CGame fresh;
  EXPECT_EQ(KeyedFields(fresh), expected);
  for (const char* file : {"", "# only comments\n\n/*\nVERBOSITY: 4\n*/\nUNKNOWN: 1\n"}) {
    TempDir dir;
    WriteBytes("DATA1/scenario.dat", file);
    CGame game;
    EXPECT_EQ(ReadConfigFile(&game), 1);
    EXPECT_EQ(KeyedFields(game), expected) << file;
    // Texts have no default and stay null, which is not the same as empty.
    EXPECT_EQ(game.readyText, nullptr);
    EXPECT_EQ(game.scenarioID, nullptr);
  }
}

// Both files exist for the first read, so its 3 shows that scenario.dat wins and that
// scenario1.dat is not read on top of it. The files are then removed one at a time, with a new
// game for each read so that no earlier value carries over.
TEST_F(ScenarioConfigTest, Scenario1IsTheFallbackAndNeitherLeavesTheDefaults) {
  WriteBytes("DATA1/scenario1.dat", "VERBOSITY: 4\n");
  Read("VERBOSITY: 3\n");
  EXPECT_EQ(game_.verbosity, 3);  // scenario.dat first

  CGame other;
  std::filesystem::remove("DATA1/scenario.dat");
  EXPECT_EQ(ReadConfigFile(&other), 1);
  EXPECT_EQ(other.verbosity, 4);

  CGame none;
  std::filesystem::remove("DATA1/scenario1.dat");
  // The only case here that returns 0: there is no file to read at all. The game stays usable with
  // its defaults.
  EXPECT_EQ(ReadConfigFile(&none), 0);
  EXPECT_EQ(KeyedFields(none), KeyedFields(CGame()));

  CGame secondSet;
  // The data set number picks the directory. DATA1 has no scenario file left by now, so the value
  // can only come from DATA2.
  secondSet.dataSet = 2;
  WriteBytes("DATA2/scenario.dat", "VERBOSITY: 1\n");
  EXPECT_EQ(ReadConfigFile(&secondSet), 1);
  EXPECT_EQ(secondSet.verbosity, 1);
}

// Every key whose value is a text or a word, given far more than its field
// holds: each is read bounded, and the line after it is read whole.
TEST(ScenarioConfig, OverLongValuesOfEveryTextAndWordKey) {
  const std::string huge(70000, 'w');
  const std::string cut(kConfigTextLimit, 'w');
  const std::string digits(5000, '9');
  // Like FieldCase, but compared as text so that strings and numbers fit one table. The line has
  // no line end; the loop adds it together with the line that follows.
  struct Case {
    std::string line;
    std::function<std::string(const CGame&)> field;
    std::string expected;
  };
  // Turns a pointer to a text member into a function that reads that member from whichever game it
  // is given.
  auto text = [](char* CGame::*field) { return [field](const CGame& g) { return Text(g.*field); }; };
  // std::to_string promotes byte fields to int, so a byte of 255 comes out as "255" and not as a
  // character.
  auto number = [](auto field) { return [field](const CGame& g) { return std::to_string(g.*field); }; };
  auto request = [](size_t n) {
    return [n](const CGame& g) { return g.plugInRequests.size() > n ? g.plugInRequests[n].text : "<none>"; };
  };
  // The leading blank of the form without a colon counts towards the limit, which leaves room for
  // one 'w' less. A known word with more letters joined to it is no match: FLAG and ZOOM must be
  // compared whole and not as a prefix. The ZOOMENEMIES row only asks that three huge numbers do
  // no harm to the next line.
  const std::vector<Case> cases = {
      {"SCENARIOID: " + huge, text(&CGame::scenarioID), cut},
      {"SCENARIOID: \"" + huge, text(&CGame::scenarioID), cut},  // no closing quote
      {"STRREADY " + huge, text(&CGame::readyText), " " + cut.substr(1)},
      {"PLUGIN: " + huge, request(0), cut},
      {"PLUGIN: a.so\nPLUGINCMD: " + huge, request(1), cut},
      {"WIN: FLAG" + huge, number(&CGame::winKind), "0"},  // no such word
      {"WIN: FLAG " + digits, number(&CGame::winKind), "2"},
      {"SBFIELD: 5 " + huge, number(&CGame::statusField5), "0"},
      {"AIATTACKTYPE: ZOOM" + huge, number(&CGame::attackType), "0"},
      {"VERBOSITY: " + digits, number(&CGame::verbosity), "255"},  // the low byte of the held number
      {"STARTMAP: -" + digits, number(&CGame::startMap), "-32768"},  // held at the 16-bit edge
      {"ZOOMENEMIES: " + digits + " " + digits + " " + digits, number(&CGame::flanking), "3"},
      {"LIGHTRATE: " + huge, number(&CGame::lightTurns), "0"},
      {huge + ": 3", number(&CGame::verbosity), "2"},  // a key no row names
  };
  for (const Case& row : cases) {
    // Only the start of the line goes into the trace, since a failure would otherwise print up to
    // 70000 characters.
    SCOPED_TRACE(row.line.substr(0, 40));
    TempDir dir;
    // FLANKING starts at 255, so a 3 afterwards proves that the line was read whole, starting
    // exactly where the long one ended.
    WriteBytes("DATA1/scenario.dat", row.line + "\nFLANKING: 3\n");
    CGame game;
    // The captured output is dropped, as this test checks only fields; the messages are compared
    // in the tables above.
    CaptureOutput([&] { EXPECT_EQ(ReadConfigFile(&game), 1); });
    EXPECT_EQ(row.field(game), row.expected);
    EXPECT_EQ(game.flanking, 3);  // the next line is a line of its own
  }
}

}  // namespace
