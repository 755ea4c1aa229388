// main.cfg read into the UI's configuration: forms, checks, comments and
// INCLUDE, the partial reset before another data set is read.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "framework/text/text_console.h"
#include "framework/text/text_display.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "ui/game_ui.h"
#include "ui/ui_config.h"
#include "ui/ui_test_dir.h"

namespace {

// Feeds configuration text to CGameUI::ReadConfig and checks both its result and the CUIConfig it
// leaves behind. Most of this is a table: a case holds the bytes of main.cfg, further files, the
// expected result and a check function, and one parameterized test writes the files, reads them
// and runs the check. The separate tests below cover what the table can't express: bad or explicit
// paths, the input mode, which is kept outside CUIConfig, the partial reset, and the rule for file
// names. Files are written by relative path, so a UITestDir must exist before the first write.
struct ConfigCase {
  const char* name;
  std::string mainCfg;
  std::vector<std::pair<std::string, std::string>> otherFiles;
  // 1 when the whole file was read, 0 when reading broke off. The check runs in both cases, so a
  // case with 0 also pins what was kept up to the failure.
  int read;  // what ReadConfig gives
  std::function<void(const CUIConfig&)> check;
};

// GoogleTest finds this by argument-dependent lookup. Without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const ConfigCase& c, std::ostream* out) { *out << c.name; }

// The table is built once, on the first call. A case's name becomes part of its test's name, so it
// must be unique and made of letters and digits only.
const std::vector<ConfigCase>& Cases() {
  static const std::vector<ConfigCase> cases = {
      {"WindowFullIsExact", "WINDOW: FULL\n", {}, 1, [](const CUIConfig& c) { EXPECT_EQ(c.fullScreen, 1); }},
      {"WindowLowerCaseIgnored", "WINDOW: full\n", {}, 1, [](const CUIConfig& c) { EXPECT_EQ(c.fullScreen, 0); }},
      {"WindowBackToWindowed", "WINDOW: FULL\nWINDOW: WINDOW\n", {}, 1,
       [](const CUIConfig& c) { EXPECT_EQ(c.fullScreen, 0); }},
      {"ScreenSizeWithAZeroIgnored", "SCREENSIZE: 8 0\n", {}, 1,
       [](const CUIConfig& c) {
         // One zero refuses the pair as a whole: the 8 would be valid by itself, yet both members
         // keep their default of 5. WINDOWSIZE differs, see PositivePairsEachChecked.
         EXPECT_EQ(c.screenSizeX, 5);
         EXPECT_EQ(c.screenSizeY, 5);
       }},
      {"ScreenSizeTaken", "SCREENSIZE: 8 6\n", {}, 1,
       [](const CUIConfig& c) {
         EXPECT_EQ(c.screenSizeX, 8);
         EXPECT_EQ(c.screenSizeY, 6);
       }},
      {"TimerCountMaxVerbatimTimerZeroIgnored", "TIMERCOUNTMAX: -5\nTIMER: 0\n", {}, 1,
       [](const CUIConfig& c) {
         EXPECT_EQ(c.timerCountMax, -5);
         // TIMER refuses 0 and the default stays, while TIMERCOUNTMAX takes even a negative number
         // as it is written.
         EXPECT_EQ(c.timerPeriod, 1000);
       }},
      {"TitleNullRemovesEarlierTitle", "TITLE: The Old Kingdom\nTITLE: <NULL>\n", {}, 1,
       [](const CUIConfig& c) { EXPECT_FALSE(c.title.has_value()); }},
      {"TitleIsRestOfLine", "TITLE: The  Old: Kingdom \n", {}, 1,
       [](const CUIConfig& c) {
         ASSERT_TRUE(c.title.has_value());
         // The value begins after the single blank behind the colon and runs to the line's end.
         // The double blank, the second colon and the trailing blank all belong to it.
         EXPECT_EQ(*c.title, "The  Old: Kingdom ");
       }},
      {"NoBlankAfterColonNoValue", "SCALE:4\n", {}, 1, [](const CUIConfig& c) { EXPECT_EQ(c.scale, 1); }},
      {"ScaleWithBlank", "SCALE: 4\n", {}, 1, [](const CUIConfig& c) { EXPECT_EQ(c.scale, 4); }},
      // Sizes, positions and scales are held where the layout's products fit.
      {"ScreenSizeCapped", "SCREENSIZE: 30000 -100000000\n", {}, 1,
       [](const CUIConfig& c) {
         EXPECT_EQ(c.screenSizeX, kMaxDimension / 16);
         // The limit is the same on both sides of zero. Integer division truncates towards zero,
         // so this equals -(kMaxDimension / 16).
         EXPECT_EQ(c.screenSizeY, -kMaxDimension / 16);
       }},
      {"ScreenPosCapped", "SCREENPOS: 2147483600 -2147483648\n", {}, 1,
       [](const CUIConfig& c) {
         EXPECT_EQ(c.screenPosX, kMaxDimension);
         EXPECT_EQ(c.screenPosY, -kMaxDimension);
       }},
      {"ScalesCapped", "SCALE: 2000000000\nFPSCALE: 17\nVMSCALE: 16\nWINDOWSIZE: 100000 600\n", {}, 1,
       [](const CUIConfig& c) {
         EXPECT_EQ(c.scale, 16);
         // 17 is one past the limit and comes down to 16; the 16 given to VMSCALE is the limit
         // itself and stays.
         EXPECT_EQ(c.fpScale, 16);
         EXPECT_EQ(c.vmScale, 16);
         EXPECT_EQ(c.windowWidth, kMaxDimension);
         EXPECT_EQ(c.windowHeight, 600);
       }},
      {"KeysAreCaseSensitive", "scale: 4\n SCALE: 3\n", {}, 1, [](const CUIConfig& c) { EXPECT_EQ(c.scale, 1); }},
      {"FontGcwBeforeFontDoesNothing", "FONTGCW\nFONT: \"Courier New\" 15 700\n", {}, 1,
       [](const CUIConfig& c) {
         ASSERT_TRUE(c.fontDesc);
         EXPECT_EQ(c.fontDesc->faceName, "Courier New");
         EXPECT_EQ(c.fontDesc->height, 15);
         EXPECT_EQ(c.fontDesc->weight, 700);
         // The flag line came before there was a font to change, and it is not remembered for the
         // FONT line that follows.
         EXPECT_EQ(c.fontDesc->flags, 0);
         EXPECT_EQ(c.fontDesc->stockFontNumber, 0);
       }},
      {"FontFlagsAfterFont", "FONT: \"Courier\" 300\nFONTGCW: on\nFONTFIXED\n", {}, 1,
       [](const CUIConfig& c) {
         ASSERT_TRUE(c.fontDesc);
         EXPECT_EQ(c.fontDesc->height, 255);  // one byte, held
         EXPECT_EQ(c.fontDesc->weight, 0);           // missing: unchanged
         // One flag line has a value and the other has not even a colon; a flag key needs no value
         // to take effect.
         EXPECT_EQ(c.fontDesc->flags, kFontFlagBlankWidth | kFontFlagProportional);
       }},
      {"FontFaceCut", "FONT: \"" + std::string(100, 'F') + "\" 12 400\n", {}, 1,
       [](const CUIConfig& c) {
         ASSERT_TRUE(c.fontDesc);
         EXPECT_EQ(c.fontDesc->faceName, std::string(kFaceNameMax, 'F'));
         // The numbers are looked for behind the closing quote of the full name, so cutting the
         // name doesn't lose them.
         EXPECT_EQ(c.fontDesc->height, 12);
         EXPECT_EQ(c.fontDesc->weight, 400);
       }},
      {"TitleCut", "TITLE: " + std::string(2000, 'T') + "\nSCALE: 2\n", {}, 1,
       [](const CUIConfig& c) {
         ASSERT_TRUE(c.title.has_value());
         EXPECT_EQ(*c.title, std::string(kConfigValueMax, 'T'));
         EXPECT_EQ(c.scale, 2);  // the next line is read as usual
       }},
      {"FormatCharactersStayText", "TITLE: %s%n%d\n", {}, 1,
       [](const CUIConfig& c) { EXPECT_EQ(c.title.value_or(""), "%s%n%d"); }},
      {"CommentLinesAndBlocks",
       "# SCALE: 7\n#SCALE: 7\n/*\nSCALE: 9\nTITLE: hidden\n*/\nFPSCALE: 2\n/*: opens too\nVMSCALE: 3\n*/: closes\n"
       "TIMER: 250\n",
       {}, 1,
       [](const CUIConfig& c) {
         // Three lines try to change the scale: two behind a #, with and without a blank, and one
         // inside the block. None is taken, so the default 1 remains.
         EXPECT_EQ(c.scale, 1);
         EXPECT_FALSE(c.title.has_value());
         EXPECT_EQ(c.fpScale, 2);
         EXPECT_EQ(c.vmScale, 0);
         EXPECT_EQ(c.timerPeriod, 250);
       }},
      {"IncludeReadInPlace", "SCALE: 2\nINCLUDE: extra.cfg\nSCALE: 5\nTIMER: 500\n",
       {{"DATA1/extra.cfg", "SCALE: 3\nFPSCALE: 3"}}, 1,  // its last line has no newline
       [](const CUIConfig& c) {
         // Lines take effect in reading order and the last one wins: 2 from main.cfg, 3 from
         // extra.cfg, then 5 once main.cfg goes on.
         EXPECT_EQ(c.scale, 5);
         EXPECT_EQ(c.fpScale, 3);
         EXPECT_EQ(c.timerPeriod, 500);
       }},
      {"NestedIncludeFailsKeepingWhatWasRead", "SCALE: 2\nINCLUDE: a.cfg\nTIMER: 500\n",
       {{"DATA1/a.cfg", "FPSCALE: 4\nINCLUDE: b.cfg\nVMSCALE: 4\n"}, {"DATA1/b.cfg", "OHANIMFREQ: 9\n"}}, 0,
       [](const CUIConfig& c) {
         EXPECT_EQ(c.scale, 2);
         // Nothing is rolled back: a.cfg's line before its own INCLUDE stays in force.
         EXPECT_EQ(c.fpScale, 4);
         EXPECT_EQ(c.vmScale, 0);
         EXPECT_EQ(c.ohAnimFreq, 1);
         // The failure inside a.cfg ends main.cfg too, so TIMER: 500 is never reached and the
         // default remains.
         EXPECT_EQ(c.timerPeriod, 1000);
       }},
      {"MissingIncludeFails", "INCLUDE: none.cfg\nSCALE: 2\n", {}, 0,
       [](const CUIConfig& c) { EXPECT_EQ(c.scale, 1); }},
      {"IncludeFollowsDataSetLine", "DATASET: 2\nINCLUDE: x.cfg\n", {{"DATA2/x.cfg", "SCALE: 6\n"}}, 1,
       [](const CUIConfig& c) {
         EXPECT_EQ(c.dataSet, 2);
         // The folder is taken from the data set in force when the INCLUDE line is read, here
         // DATA2. With the two lines swapped, x.cfg would be looked for in DATA1.
         EXPECT_EQ(c.scale, 6);
       }},
      {"IncludeMayNotLeaveTheDataSet", "INCLUDE: ..\\outside.cfg\nSCALE: 2\n", {{"outside.cfg", "FPSCALE: 7\n"}}, 0,
       [](const CUIConfig& c) {
         // outside.cfg does exist one level up, so a 0 here means the name was refused, not that
         // the file was missing.
         EXPECT_EQ(c.fpScale, 0);
         EXPECT_EQ(c.scale, 1);
       }},
      {"IncludeMayNotLeaveBySlash", "INCLUDE: sub/../../outside.cfg\n", {{"outside.cfg", "FPSCALE: 7\n"}}, 0,
       [](const CUIConfig& c) { EXPECT_EQ(c.fpScale, 0); }},
      {"IncludeOfASubfolder", "INCLUDE: sub\\inner.cfg\n", {{"DATA1/sub/inner.cfg", "FPSCALE: 7\n"}}, 1,
       [](const CUIConfig& c) { EXPECT_EQ(c.fpScale, 7); }},
      {"PairsWrittenStraightIn", "TDPOS: 7\nSBSIZE: 12 6\nSCALERATIO: 0.25\nSCREENPOSREL: 0.5 0.75\n", {}, 1,
       [](const CUIConfig& c) {
         EXPECT_EQ(c.tdPosX, 7);
         // TDPOS has only one number; the missing second one leaves the default 450 alone.
         EXPECT_EQ(c.tdPosY, 450);
         EXPECT_EQ(c.sbColumns, 12);
         EXPECT_EQ(c.sbRows, 6);
         EXPECT_FLOAT_EQ(c.scaleRatioX, 0.25f);
         EXPECT_FLOAT_EQ(c.scaleRatioY, 0.0f);
         EXPECT_FLOAT_EQ(c.screenPosRelX, 0.5f);
         EXPECT_FLOAT_EQ(c.screenPosRelY, 0.75f);
       }},
      {"PositivePairsEachChecked", "WINDOWSIZE: 1024 -1\nRELWINDOWSIZE: 0 0.5\n", {}, 1,
       [](const CUIConfig& c) {
         EXPECT_EQ(c.windowWidth, 1024);
         // Each half is judged separately: 1024 is taken, -1 is refused and the height keeps its
         // default 650. RELWINDOWSIZE likewise drops its 0 and takes 0.5.
         EXPECT_EQ(c.windowHeight, 650);
         EXPECT_FLOAT_EQ(c.relWindowWidth, 0.0f);
         EXPECT_FLOAT_EQ(c.relWindowHeight, 0.5f);
       }},
      {"FlagsAndSmallForms", "TDNOAUTO\nSBNOAUTO: yes\nFSDRAW: 0\nPDISP: 0\nDATASET: 0\nFONTSIZE: 3\n", {}, 1,
       [](const CUIConfig& c) {
         // The bare key and the form with a colon and a value, as for SBNOAUTO, both switch the
         // option off.
         EXPECT_EQ(c.tdAuto, 0);
         EXPECT_EQ(c.sbAuto, 0);
         EXPECT_EQ(c.fsDraw, 0);
         EXPECT_EQ(c.partyDisplayWanted, 0);
         EXPECT_EQ(c.dataSet, 1);
         EXPECT_EQ(c.fontSize, 3);
       }},
      // Numbers past a member's width are held at its edge, never wrapped; a
      // number that names something (DATASET) names nothing past it.
      {"MembersAtTheirEdges", "TIMER: 65535\nDATASET: 65535\nTDBUFFER: 32767\nTDSIZE: -32768 7\n", {}, 1,
       [](const CUIConfig& c) {
         EXPECT_EQ(c.timerPeriod, 65535);
         EXPECT_EQ(c.dataSet, 65535);
         EXPECT_EQ(c.tdBuffer, 32767);
         EXPECT_EQ(c.tdColumns, -32768);
         EXPECT_EQ(c.tdRows, 7);
       }},
      {"MembersOnePastTheirEdges", "TIMER: 65536\nDATASET: 65537\nTDBUFFER: 32768\nTDSIZE: -32769 40000\n"
       "FSDRAW: 256\nTIMERCOUNTMAX: 2147483648\n", {}, 1,
       [](const CUIConfig& c) {
         EXPECT_EQ(c.timerPeriod, 65535);  // not 0, which TIMER never takes
         EXPECT_EQ(c.dataSet, 1);          // names no data set: the line is not taken
         EXPECT_EQ(c.tdBuffer, 32767);     // an amount: held, never its bits
         EXPECT_EQ(c.tdColumns, -32768);
         // Cut to 16 bits, 40000 would turn into -25536; it is held at the largest signed value
         // instead.
         EXPECT_EQ(c.tdRows, 32767);
         EXPECT_EQ(c.fsDraw, 0);           // a byte: the low byte
         EXPECT_EQ(c.timerCountMax, INT32_MAX);
       }},
      {"MembersFarPastTheirEdges", "TIMERCOUNTMAX: -99999999999999999999\nTDPOS: 99999999999999999999 -1\n"
       "FONT: \"Courier\" 4294967297 99999\n", {}, 1,
       [](const CUIConfig& c) {
         // Twenty nines don't fit in 64 bits either, so the limit must already hold while the
         // digits are read, not just when the member is stored.
         EXPECT_EQ(c.timerCountMax, INT32_MIN);
         EXPECT_EQ(c.tdPosX, INT32_MAX);
         // The overlong number before it is consumed to its last digit, so the second value is
         // still found.
         EXPECT_EQ(c.tdPosY, -1);
         ASSERT_TRUE(c.fontDesc);
         // 4294967297 is 2^32 + 1: cut to 32 bits or to a byte it would give a height of 1.
         EXPECT_EQ(c.fontDesc->height, 255);  // one byte, held: never the low byte
         EXPECT_EQ(c.fontDesc->weight, 65535);
       }},
      {"PartyDisplayAndDrawMode", "PDISP: 0\nPDISP: 4\nFSDRAW: 1\nFSDRAW: -1\n", {}, 1,
       [](const CUIConfig& c) {
         // Any nonzero number tested here is stored as 1, so the 4 doesn't appear in the member.
         EXPECT_EQ(c.partyDisplayWanted, 1);
         EXPECT_EQ(c.fsDraw, 1);
       }},
  };
  return cases;
}

class ConfigCaseTest : public ::testing::TestWithParam<ConfigCase> {};

// The data set is 1 by default, so ReadConfig(nullptr) looks for DATA1/main.cfg, the file written
// here. Directory and CGameUI are new for each case, so no configuration carries over from one to
// the next.
TEST_P(ConfigCaseTest, LinesGiveMembers) {
  const ConfigCase& c = GetParam();
  UITestDir dir;
  UITestDir::Write("DATA1/main.cfg", c.mainCfg);
  for (const auto& [path, bytes] : c.otherFiles) UITestDir::Write(path, bytes);
  CGameUI ui;
  // EXPECT rather than ASSERT, so that the members are still checked and reported when the result
  // is wrong.
  EXPECT_EQ(ui.ReadConfig(nullptr), c.read);
  c.check(ui.Config());
}

// The last argument names each test after its case, as in
// MainCfg/ConfigCaseTest.LinesGiveMembers/ScaleWithBlank, in place of a bare index.
INSTANTIATE_TEST_SUITE_P(MainCfg, ConfigCaseTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ConfigCase>& info) { return info.param.name; });

TEST(ConfigReadTest, MissingFileOrDirectoryFails) {
  UITestDir dir;
  CGameUI ui;
  EXPECT_EQ(ui.ReadConfig(nullptr), 0);
  // This makes main.cfg itself a directory. Some systems let a directory be opened for reading, so
  // a successful open alone must not count as a file read.
  std::filesystem::create_directories("DATA1/main.cfg");
  EXPECT_EQ(ui.ReadConfig(nullptr), 0);
  EXPECT_EQ(ui.ReadConfig(""), 0);
}

TEST(ConfigReadTest, GivenPathUsedUnchangedAndCrLfRead) {
  UITestDir dir;
  UITestDir::Write("Own.CFG", "SCALE: 3\r\nTITLE: Windows lines\r\n");
  CGameUI ui;
  // A given path gets no DATA1 in front. The file was written as Own.CFG, so the name must also be
  // found where the file system tells upper from lower case.
  EXPECT_EQ(ui.ReadConfig("own.cfg"), 1);
  EXPECT_EQ(ui.Config().scale, 3);
  // The carriage return goes with the line's end; otherwise it would be the title's last
  // character.
  EXPECT_EQ(ui.Config().title.value_or(""), "Windows lines");
}

TEST(ConfigReadTest, InputModeWords) {
  UITestDir dir;
  CGameUI ui;
  const std::pair<const char*, int> modes[] = {{"ORIGINAL", 1}, {"OVERTYPE", 2}, {"INSERT", 3}};
  for (const auto& [word, mode] : modes) {
    // The mode outlives each ReadConfig, so it is set back before every pass; otherwise a word
    // that did nothing could pass on the mode left by an earlier one.
    TDSetInputMode(0);
    UITestDir::Write("DATA1/main.cfg", std::string("INPUTMODE: ") + word + "\n");
    ASSERT_EQ(ui.ReadConfig(nullptr), 1);
    EXPECT_EQ(TDGetInputMode(0), mode) << word;
  }
  UITestDir::Write("DATA1/main.cfg", "INPUTMODE: insert\n");
  // The loop ended with INSERT, mode 3. Without this call the unknown word would leave that 3 in
  // place.
  TDSetInputMode(0);
  ASSERT_EQ(ui.ReadConfig(nullptr), 1);
  EXPECT_EQ(TDGetInputMode(0), 1);  // unknown word: the caller's choice (here the default)
}

// The file changes keys of both groups before ResetConfig, so the checks can tell members put back
// from members left alone.
TEST(ConfigReadTest, ResetRestoresOnlyTheGameStartKeys) {
  UITestDir dir;
  UITestDir::Write("DATA1/main.cfg",
                   "SCALE: 4\nSCALERATIO: 0.5 0.5\nFPSCALE: 2\nVMSCALE: 3\nTDNOAUTO\nSBFONTSIZE: 3\nSBNOAUTO\n"
                   "SBPOS: 5 6\nSCREENPOS: 7 8\nSCREENPOSREL: 0.5 0.5\nSCREENSIZE: 9 9\nFSDRAW: 1\nTITLE: T\n"
                   "TIMER: 20\nOHANIMFREQ: 2\nFPANIMFREQ: 3\nVMANIMFREQ: 4\n"
                   "WINDOWSIZE: 640 480\nTDPOS: 1 2\nSBSIZE: 20 8\nFONTSIZE: 1\nTIMERCOUNTMAX: 11\n"
                   "FONT: \"Courier\" 13 700\nPDISP: 0\nDATASET: 3\n");
  CGameUI ui;
  ASSERT_EQ(ui.ReadConfig(nullptr), 1);
  ui.ResetConfig();
  const CUIConfig& c = ui.Config();
  // A newly built configuration supplies the defaults to compare with, so these checks follow if a
  // default changes.
  const CUIConfig d;
  EXPECT_EQ(c.scale, d.scale);
  EXPECT_EQ(c.scaleRatioX, d.scaleRatioX);
  EXPECT_EQ(c.fpScale, d.fpScale);
  EXPECT_EQ(c.vmScale, d.vmScale);
  EXPECT_EQ(c.tdAuto, 1);
  EXPECT_EQ(c.sbFontSize, d.sbFontSize);
  EXPECT_EQ(c.sbAuto, 1);
  EXPECT_EQ(c.sbPosX, 0);
  EXPECT_EQ(c.screenPosY, 0);
  // A negative relative position leaves screenPosX and screenPosY as configured. If 0.5 stayed,
  // the next SetPosition would centre the map area again.
  EXPECT_EQ(c.screenPosRelX, -1.0f);
  EXPECT_EQ(c.screenSizeX, 5);
  EXPECT_EQ(c.fsDraw, 0);
  EXPECT_FALSE(c.title.has_value());
  EXPECT_EQ(c.timerPeriod, 1000);
  EXPECT_EQ(c.ohAnimFreq, 1);
  EXPECT_EQ(c.vmAnimFreq, 1);
  // Kept: they took effect at start-up or are not game-start settings.
  EXPECT_EQ(c.windowWidth, 640);
  EXPECT_EQ(c.tdPosY, 2);
  EXPECT_EQ(c.sbColumns, 20);
  EXPECT_EQ(c.fontSize, 1);
  EXPECT_EQ(c.timerCountMax, 11);
  EXPECT_TRUE(c.fontDesc);
  EXPECT_EQ(c.partyDisplayWanted, 0);
  // The number selects the DATA<n> folder, so putting it back to 1 would lose the chosen data set.
  EXPECT_EQ(c.dataSet, 3);
}

TEST(ConfigReadTest, SafeIncludeNames) {
  EXPECT_EQ(IsNameInsideDirectory("extra.cfg"), 1);
  // Two dots within a longer name are ordinary characters; only a path part that is exactly ".."
  // is refused.
  EXPECT_EQ(IsNameInsideDirectory("sub\\a..b.cfg"), 1);
  EXPECT_EQ(IsNameInsideDirectory(""), 0);
  EXPECT_EQ(IsNameInsideDirectory(".."), 0);
  // Refused although the path as a whole would end up inside again: the parts are judged one by
  // one, not the resolved result.
  EXPECT_EQ(IsNameInsideDirectory("a\\..\\b"), 0);
  EXPECT_EQ(IsNameInsideDirectory("\\etc\\passwd"), 0);
  EXPECT_EQ(IsNameInsideDirectory("/etc/passwd"), 0);
  // A drive letter makes the name independent of the directory even without a leading separator.
  EXPECT_EQ(IsNameInsideDirectory("C:\\x.cfg"), 0);
}

}  // namespace
