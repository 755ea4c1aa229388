// Save conversion: saveconv.dat, the trigger-save rewrite and a whole run.
#include "gamedata/saves/save_conversion.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/containers/vp_list.h"
#include "gamedata/objects/id_string.h"
#include "gamedata/saves/save_area.h"
#include "gamedata/save_files_support.h"

namespace {

// The second newline leaves a blank line before the first record. Conversions are compared byte
// for byte, so this blank line has to come through a rewrite too.
constexpr const char* kHeader = "KESTRELVAN1987 DATA V1\n\n";

// Gives the tests a command list built from inline saveconv.dat text, a readable form of that
// list, and a sample trigger save. Tests on single trigger saves call ConvertTrigSave directly,
// while the derived CheckConvertSaveTest drives the whole conversion.
class SaveConversionTest : public SaveFilesTest {
 protected:
  // Replaces DATA1/saveconv.dat and loads the block whose source version is the given one. The
  // caller owns the list and releases it with FreeIDStringList. Null comes back for no matching
  // block, an empty block and a malformed one, so tests that go on to use the list assert on it
  // first.
  CVPList* Commands(const std::string& saveconv, const char* version) {
    Write("DATA1/saveconv.dat", saveconv);
    return LoadSaveConvList(version, 1);
  }
  // Flattens a list, which must not be null, to "ID:text;" per entry in list order. TYPE has ID 1,
  // VERLSIZE 2 and INSERT 3, so "TYPE TRIG 3" becomes "1:TRIG 3;".
  static std::string CommandText(const CVPList* list) {
    std::string text;
    for (int i = 0; i < list->GetSize(); ++i) {
      const auto* command = static_cast<const CIDString*>(list->GetAt(i));
      // A null entry shows as "-", while a command without text shows as its ID and a colon. The
      // two cases stay distinguishable in a failed comparison.
      text += command ? std::to_string(command->GetID()) + ":" + (command->GetText() ? command->GetText() : "") : "-";
      text += ";";
    }
    return text;
  }
  // The trigger save of the worked example, with its TRIGGERS: count.
  static std::string ExampleTrigSave(int count) {
    // The count goes into the TRIGGERS: line alone; there are three T: lines whatever it says. The
    // conversion compares VERLSIZE with this declared number, so 5 matches kExampleConv and 6 does
    // not, though the records are the same.
    return std::string(kHeader) + "TRIGGERS: " + std::to_string(count) +
           "\nT: 0 1 1\nT: 1 2 0\nREMOVE\nT: 2 3 1\n\nPOSITIONS: 10 10\nP: 4 4 2\n";
  }
};

// DEF: gives the number of command lines that follow, then the source and target versions. Here 3
// covers TYPE, VERLSIZE and INSERT; a number that disagrees with the lines makes the load fail.
constexpr const char* kExampleConv =
    "DEF: 3 1.0 2.0\n"
    "TYPE TRIG 3\n"
    "VERLSIZE 5\n"
    "INSERT 2\n";

// The first block has 1.0 as its target and must be passed over, because the source version
// decides. The third also starts at 1.0 but comes too late: the first match is taken and its TRIG
// 9 does not show up. Commands keep their file order, and the extra blanks after TYPE are dropped
// from the text.
TEST_F(SaveConversionTest, OnlyTheMatchingBlockIsRead) {
  const char* file =
      "DEF: 1 0.9 1.0\nTYPE TRIG 1\n"
      "DEF: 3 1.0 2.0\nTYPE   TRIG 3\nINSERT 2 1\nVERLSIZE 5\n"
      "DEF: 1 1.0 3.0\nTYPE TRIG 9\n";
  CVPList* list = Commands(file, "1.0");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(CommandText(list), "1:TRIG 3;3:2 1;2:5;");
  FreeIDStringList(list);
}

TEST_F(SaveConversionTest, CommandListEdgeCases) {
  // A save without version is version "0".
  CVPList* list = Commands("DEF: 1 0 1.0\nTYPE TRIG 1\n", nullptr);
  ASSERT_NE(list, nullptr);
  FreeIDStringList(list);
  // A block with no commands and a version without a block both give null, and the caller cannot
  // tell them apart.
  EXPECT_EQ(Commands("DEF: 0 1.0 2.0\n", "1.0"), nullptr);
  EXPECT_EQ(Commands("DEF: 1 7 8\nTYPE TRIG 1\n", "1.0"), nullptr);
  testing::internal::CaptureStdout();
  // Two malformed files, one error line for each: a block declaring one command but holding two,
  // and a DEF: line without a target version.
  EXPECT_EQ(Commands("DEF: 1 1.0 2.0\nTYPE TRIG 1\nINSERT 4\n", "1.0"), nullptr);
  EXPECT_EQ(Commands("DEF: 1 1.0\n", "1.0"), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "ERROR (LoadSaveConvList): Failed\nERROR (LoadSaveConvList): Failed\n");
  // Version words are compared whole, however long.
  std::string longer(40, 'v');
  // The first block's version is the wanted one plus an "x". A comparison cut to a fixed length or
  // to the shorter word would pick TRIG 1 instead of TRIG 2.
  list = Commands("DEF: 1 " + longer + "x 2\nTYPE TRIG 1\nDEF: 1 " + longer + " 2\nTYPE TRIG 2\n", longer.c_str());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(CommandText(list), "1:TRIG 2;");
  FreeIDStringList(list);
}

// INSERT 2 puts "T: 1 2 0" in front of the old trigger 2. That one moves from slot 1, ID 2 to slot
// 2, ID 3, and the old trigger 3 goes to slot 3, ID 4. The last number of a P: line is a trigger
// ID as well, so "P: 4 4 2" becomes "P: 4 4 3". The REMOVE line keeps its place before the record
// it preceded.
TEST_F(SaveConversionTest, TheInsertedTriggerShiftsSlotsAndIDs) {
  CVPList* list = Commands(kExampleConv, "1.0");
  ASSERT_NE(list, nullptr);
  Write("old/trigsave3.dat", ExampleTrigSave(5));
  MakeDir("new");
  // Positions in the command list count from 1. TYPE is command 1, so the trigger rewrite starts
  // at 2, uses VERLSIZE and INSERT, and leaves 4, one past the end, for its caller to go on from.
  int position = 2;
  testing::internal::CaptureStdout();
  EXPECT_EQ(ConvertTrigSave(list, "old", "new", 3, &position), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Converting old\\trigsave3.dat\n");
  EXPECT_EQ(position, 4);
  EXPECT_EQ(ReadBytes("new/trigsave3.dat"),
            std::string(kHeader) +
                "TRIGGERS: 6\nT: 0 1 1\nT: 1 2 0\nT: 2 3 0\nREMOVE\nT: 3 4 1\n\nPOSITIONS: 10 10\nP: 4 4 3\n");
  // Another size than VERLSIZE: copied unchanged.
  Write("old/trigsave3.dat", ExampleTrigSave(6));
  position = 2;
  testing::internal::CaptureStdout();
  // A result of 2 sets the plain copy apart from 1, a finished conversion. CheckConvertSave relies
  // on this difference, since a size mismatch makes the whole run fail.
  EXPECT_EQ(ConvertTrigSave(list, "old", "new", 3, &position), 2);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(ReadBytes("new/trigsave3.dat"), ExampleTrigSave(6));
  // No such trigger save: nothing to do.
  position = 2;
  EXPECT_EQ(ConvertTrigSave(list, "old", "new", 4, &position), 1);
  EXPECT_FALSE(Exists("new/trigsave4.dat"));
  FreeIDStringList(list);
}

// Later inserts use the numbering left by earlier ones. Old ID 2 becomes 3 after INSERT 2 and 4
// after INSERT 3, so its T: line and its P: line both end at 4, while ID 1 stays. The optional
// second number of INSERT is the new trigger's last field: 1 for ID 2, and 0 by default for ID 3.
// Without VERLSIZE, the count is not checked.
TEST_F(SaveConversionTest, SeveralInsertsAndBadLines) {
  CVPList* list = Commands("DEF: 3 1 2\nTYPE TRIG 1\nINSERT 2 1\nINSERT 3\n", "1");
  ASSERT_NE(list, nullptr);
  Write("old/trigsave1.dat", "TRIGGERS: 2\nT: 0 1 0\nT: 1 2 1\nP: 0 0 1\nP: 1 1 2\n");
  MakeDir("new");
  int position = 2;
  testing::internal::CaptureStdout();
  EXPECT_EQ(ConvertTrigSave(list, "old", "new", 1, &position), 1);
  EXPECT_EQ(ReadBytes("new/trigsave1.dat"),
            "TRIGGERS: 4\nT: 0 1 0\nT: 1 2 1\nT: 2 3 0\nT: 3 4 1\nP: 0 0 1\nP: 1 1 4\n");
  // A T: line with two of its three numbers fails the conversion; the missing one is not taken as
  // 0.
  Write("old/trigsave1.dat", "TRIGGERS: 2\nT: 0 1\n");
  position = 2;
  EXPECT_EQ(ConvertTrigSave(list, "old", "new", 1, &position), 0);
  // An ID past 16 bits is no ID (cut, 65537 would pass as 1), and a slot at
  // the int's edge stays there.
  for (const char* bad : {"TRIGGERS: 2\nT: 0 65537 0\n", "TRIGGERS: 2\nT: 0 1 0\nP: 0 0 -65535\n"}) {
    Write("old/trigsave1.dat", bad);
    position = 2;
    EXPECT_EQ(ConvertTrigSave(list, "old", "new", 1, &position), 0) << bad;
  }
  // Both inserts would raise the slot by 2, past the largest int. The slot is held at 2147483647
  // instead, while the IDs still go up from 2 to 4.
  Write("old/trigsave1.dat", "TRIGGERS: 2\nT: 2147483647 2 1\n");
  position = 2;
  EXPECT_EQ(ConvertTrigSave(list, "old", "new", 1, &position), 1);
  EXPECT_EQ(ReadBytes("new/trigsave1.dat"), "TRIGGERS: 4\nT: 2147483647 2 1\nT: 2147483647 3 0\nT: 2147483647 4 1\n");
  EXPECT_NE(testing::internal::GetCapturedStdout().find("ERROR (ConvertTrigSave): Failed"), std::string::npos);
  FreeIDStringList(list);
}

// Runs CheckConvertSave from the version check through the prompt to the finished directory. The
// result is built in save/Default1.conv.tmp, so the tests look there for converted files and
// compare the source and the running save with their earlier bytes.
class CheckConvertSaveTest : public SaveConversionTest {
 protected:
  // The second block starts at 2.0, so a conversion of this save from 1.0 to 2.0 must leave it
  // alone. pc.dat has no conversion rule and shows that other files are carried over as they are.
  void MakeOldSave() {
    Write("DATA1/saveconv.dat", std::string(kExampleConv) + "DEF: 1 2.0 3.0\nTYPE TRIG 7\n");
    Write("save/Default1/version.dat", std::string(kHeader) + "MAIN: 1.0\n");
    Write("save/Default1/trigsave3.dat", ExampleTrigSave(5));
    Write("save/Default1/pc.dat", "pc\n");
  }
  // Answers the prompts from the key script and hands back the console text through shown. The
  // result starts as kFailed, so a callback that did not run cannot pass for a conversion. An
  // empty script suits cases that must end before the prompt.
  SaveConversion Run(const char* keys, const char* saveDir, const char* scenarioVersion, std::string* shown) {
    SaveConversion result = SaveConversion::kFailed;
    RunText(keys, [&](CTextDisplay& display, CTextInput&) {
      result = CheckConvertSave(saveDir, scenarioVersion, 1);
      *shown = ConsoleText(display);
    });
    return result;
  }
};

// The conversion is made beside the running save, which stays byte for
// byte: only a load of the converted save puts it in its place.
TEST_F(CheckConvertSaveTest, ConvertsTheRunningGameBesideIt) {
  MakeOldSave();
  // Taken before the conversion and compared afterwards, so a changed, added or lost file in the
  // running save would show.
  const std::string running = TreeBytes("save/Default1");
  // Left by an earlier failed run: must not reach the converted save.
  Write("save/Default1.conv.tmp/stale.dat", "stale\n");
  std::string shown;
  EXPECT_EQ(Run("key Y\n", "save\\Default1", "2.0", &shown), SaveConversion::kConverted);
  EXPECT_EQ(shown,
            "Version of save (source): 1.0\n"
            "Current save version (target): 2.0\n"
            "Save: save\\Default1\n"
            "Do you wish to continue? YES\n"
            "Converting save\\Default1\\trigsave3.dat\n"
            "Done\n");
  EXPECT_EQ(TreeBytes("save/Default1"), running);
  EXPECT_EQ(ReadBytes("save/Default1.conv.tmp/version.dat"), std::string(kHeader) + "MAIN: 2.0\n");
  EXPECT_NE(ReadBytes("save/Default1.conv.tmp/trigsave3.dat").find("TRIGGERS: 6\n"), std::string::npos);
  EXPECT_EQ(ReadBytes("save/Default1.conv.tmp/pc.dat"), "pc\n");
  EXPECT_FALSE(Exists("save/Default1.conv.tmp/stale.dat"));
  EXPECT_FALSE(Exists("save/Default1-conv"));
  EXPECT_FALSE(Exists("save/Default1.old.tmp"));
}

// The working directory belongs to the running game's slot, not to the save being converted:
// save/trip is read, yet the result lands in save/Default1.conv.tmp. The differing pc.dat text
// proves which save was the source.
TEST_F(CheckConvertSaveTest, ANamedSaveIsConvertedBesideTheRunningGame) {
  MakeOldSave();
  const std::string running = TreeBytes("save/Default1");
  Write("save/trip/version.dat", std::string(kHeader) + "MAIN: 1.0\n");
  Write("save/trip/trigsave3.dat", ExampleTrigSave(5));
  Write("save/trip/pc.dat", "trip pc\n");
  const std::string trip = TreeBytes("save/trip");
  std::string shown;
  EXPECT_EQ(Run("key Y\n", "save\\trip", "2.0", &shown), SaveConversion::kConverted);
  EXPECT_EQ(ReadBytes("save/Default1.conv.tmp/pc.dat"), "trip pc\n");
  EXPECT_EQ(TreeBytes("save/Default1"), running);
  EXPECT_EQ(TreeBytes("save/trip"), trip);
}

TEST_F(CheckConvertSaveTest, ASizeMismatchFailsAndLeavesTheSave) {
  MakeOldSave();
  // The save declares 6 triggers and the rules expect 5. ConvertTrigSave would copy such a file,
  // but a whole run must not label unconverted triggers as version 2.0, so it fails and removes
  // its working directory.
  Write("save/Default1/trigsave3.dat", ExampleTrigSave(6));
  const std::string running = TreeBytes("save/Default1");
  std::string shown;
  EXPECT_EQ(Run("key Y\n", "save\\Default1", "2.0", &shown), SaveConversion::kFailed);
  EXPECT_EQ(shown.find("Done"), std::string::npos) << shown;
  EXPECT_NE(shown.find("ERROR (ConvertSave): trigsave3.dat does not have the old size of its list"),
            std::string::npos);
  EXPECT_EQ(TreeBytes("save/Default1"), running);
  EXPECT_FALSE(Exists("save/Default1.conv.tmp"));
}

// The cases follow the order of the checks: save name, scenario version, equal versions, a
// matching command block, and then the prompt. The first four run with no keys because they must
// return before asking.
TEST_F(CheckConvertSaveTest, NoConversionCases) {
  MakeOldSave();
  std::string shown;
  EXPECT_EQ(Run("", nullptr, "2.0", &shown), SaveConversion::kDeclined);
  EXPECT_EQ(shown, "No save name specified so no conversion possible\n");
  EXPECT_EQ(Run("", "save\\Default1", nullptr, &shown), SaveConversion::kNotNeeded);
  EXPECT_EQ(shown, "No current save version specified for scenario 1 so no conversion necessary\n");
  EXPECT_EQ(Run("", "save\\Default1", "1.0", &shown), SaveConversion::kNotNeeded);
  EXPECT_EQ(shown, "Versions match so no conversion necessary\n");
  Write("save/Default1/version.dat", std::string(kHeader) + "MAIN: 0.5\n");
  EXPECT_EQ(Run("", "save\\Default1", "2.0", &shown), SaveConversion::kNotNeeded);
  EXPECT_EQ(shown, "Unable to load conversion command list; conversion not possible\n");
  // Puts back a version that has a command block; with 0.5 the run would end before reaching the
  // prompt that N has to answer.
  Write("save/Default1/version.dat", std::string(kHeader) + "MAIN: 1.0\n");
  EXPECT_EQ(Run("key N\n", "save\\Default1", "2.0", &shown), SaveConversion::kDeclined);
  EXPECT_EQ(ReadBytes("save/Default1/trigsave3.dat"), ExampleTrigSave(5));
  EXPECT_FALSE(Exists("save/Default1.conv.tmp"));
}

TEST_F(CheckConvertSaveTest, ATypeOtherThanTrigFails) {
  Write("DATA1/saveconv.dat", "DEF: 1 1.0 2.0\nTYPE MAP 3\n");
  Write("save/Default1/version.dat", std::string(kHeader) + "MAIN: 1.0\n");
  std::string shown;
  EXPECT_EQ(Run("key Y\n", "save\\Default1", "2.0", &shown), SaveConversion::kFailed);
  EXPECT_EQ(ReadBytes("save/Default1/version.dat"), std::string(kHeader) + "MAIN: 1.0\n");
}

// One faulty command block with the error line it must produce.
struct BadRules {
  // Becomes the end of the test's name, so it must be unique and made of characters GoogleTest
  // accepts there.
  const char* name;
  const char* commands;  // the block for version 1.0, after its DEF: line
  const char* message;
};

class BadConversionRulesTest : public CheckConvertSaveTest, public testing::WithParamInterface<BadRules> {};

// Faults inside the rules are found after the Y answer, when the conversion has begun. Each must
// stop the run with its own message, leave the save at version 1.0 and remove the working
// directory.
TEST_P(BadConversionRulesTest, RefusedWithAMessageAndTheSaveKept) {
  const BadRules& c = GetParam();
  MakeOldSave();
  std::string commands = c.commands;
  int count = 0;
  // DEF: must state the true number of commands, or the loader would reject the block before the
  // rule under test is looked at. Counting newlines gives 4 for the InsertsOutOfOrder block, so
  // each command in a row needs its "\n".
  for (char ch : commands) count += ch == '\n';
  Write("DATA1/saveconv.dat", "DEF: " + std::to_string(count) + " 1.0 2.0\n" + commands);
  std::string shown;
  EXPECT_EQ(Run("key Y\n", "save\\Default1", "2.0", &shown), SaveConversion::kFailed);
  EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
  EXPECT_EQ(shown.find("Done"), std::string::npos) << shown;
  EXPECT_EQ(ReadBytes("save/Default1/version.dat"), std::string(kHeader) + "MAIN: 1.0\n");
  EXPECT_EQ(ReadBytes("save/Default1/trigsave3.dat"), ExampleTrigSave(5));
  EXPECT_FALSE(Exists("save/Default1.conv.tmp"));
}

// INSERT IDs must rise strictly, so a repeated 2 is refused like a 2 after 3. Zero has its own
// message, while -1 and 65536 fall outside the 16-bit range and count as invalid commands. TYPE
// rows fail in ConvertSave, before a trigger save is touched.
INSTANTIATE_TEST_SUITE_P(
    Rules, BadConversionRulesTest,
    testing::Values(
        BadRules{"InsertsOutOfOrder", "TYPE TRIG 3\nVERLSIZE 5\nINSERT 3\nINSERT 2\n",
                 "ERROR (ConvertTrigSave): INSERT 2 after INSERT 3; the IDs must rise\n"},
        BadRules{"InsertTwice", "TYPE TRIG 3\nINSERT 2\nINSERT 2\n",
                 "ERROR (ConvertTrigSave): INSERT 2 after INSERT 2; the IDs must rise\n"},
        BadRules{"InsertZero", "TYPE TRIG 3\nINSERT 0\n",
                 "ERROR (ConvertTrigSave): INSERT of trigger ID 0; trigger IDs start at 1\n"},
        BadRules{"InsertNegative", "TYPE TRIG 3\nINSERT -1\n", "ERROR (ConvertTrigSave): Invalid INSERT command: -1\n"},
        BadRules{"InsertTooLarge", "TYPE TRIG 3\nINSERT 65536\n",
                 "ERROR (ConvertTrigSave): Invalid INSERT command: 65536\n"},
        BadRules{"InsertWithoutID", "TYPE TRIG 3\nINSERT\n", "ERROR (ConvertTrigSave): INSERT without its number\n"},
        BadRules{"InsertBadFired", "TYPE TRIG 3\nINSERT 2 x\n", "ERROR (ConvertTrigSave): Invalid INSERT command: 2 x\n"},
        BadRules{"BadSlotCount", "TYPE TRIG 3\nVERLSIZE five\n",
                 "ERROR (ConvertTrigSave): Invalid VERLSIZE command: five\n"},
        BadRules{"TypeMap", "TYPE MAP 3\n", "ERROR (ConvertSave): Unknown TYPE command: MAP 3 (only TRIG is converted)\n"},
        BadRules{"TypeWithoutNumber", "TYPE TRIG\n", "ERROR (ConvertSave): TYPE TRIG needs a trigger list number: TRIG\n"},
        BadRules{"TypeWithBadNumber", "TYPE TRIG -3\n",
                 "ERROR (ConvertSave): TYPE TRIG needs a trigger list number: TRIG -3\n"},
        BadRules{"TypeAlone", "TYPE\n", "ERROR (ConvertSave): TYPE without its kind (only TRIG is converted)\n"}),
    [](const testing::TestParamInfo<BadRules>& info) { return std::string(info.param.name); });

// Equal versions and a scenario without a version are accepted silently and use no key. The two
// warnings then take the keys in order: Y cancels, N accepts. A save without version.dat is shown
// as "[undefined]" and still draws the warning.
TEST_F(SaveConversionTest, ConfirmSaveVersionWarnsOnlyOnADifference) {
  Write("save/Default1/version.dat", std::string(kHeader) + "MAIN: 1.0\n");
  RunText("key Y\nkey N\n", [](CTextDisplay& display, CTextInput&) {
    EXPECT_EQ(ConfirmSaveVersion("save\\Default1", "1.0"), SaveVersionCheck::kAccepted);
    EXPECT_EQ(ConfirmSaveVersion("save\\Default1", nullptr), SaveVersionCheck::kAccepted);
    EXPECT_EQ(ConsoleText(display), "");
    EXPECT_EQ(ConfirmSaveVersion("save\\Default1", "2.0"), SaveVersionCheck::kCancelled);
    EXPECT_EQ(ConfirmSaveVersion("save\\Nothing", "2.0"), SaveVersionCheck::kAccepted);
    std::string shown = ConsoleText(display);
    EXPECT_NE(shown.find("WARNING: This save is version 1.0 but the current save version is 2.0."), std::string::npos);
    EXPECT_NE(shown.find("WARNING: This save is version [undefined] but"), std::string::npos);
  });
}

}  // namespace
