// The flag commands on the demo game's character: values set, clamped and
// stored as bytes, bits and bit ranges, the tests and their jumps, the
// four-byte counters as the flags hold them, and the commands' refusals.
#include "script/commands/flag_commands.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "gamedata/character/character.h"
#include "gamedata/objects/byte_lists.h"
#include "script/commands/demo_script_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// The jump target "yes", the fall-through "no".
const char* const kYesNo = "20 M no\n25 BREAK\n30 M yes\n";

struct FlagCase {
  uint8_t before;       // flag 9 before the script
  const char* script;   // kYesNo is appended
  uint8_t after;        // flag 9 after it
  Lines printed;
};

class FlagCommandsTest : public DemoScriptTest {
 protected:
  uint8_t FlagValue(int flag) {
    uint8_t value = 0;
    EXPECT_EQ(game->activeChar->flags->Get(flag, &value), 1);
    return value;
  }
  void SetFlagValue(int flag, uint8_t value) { ASSERT_EQ(game->activeChar->flags->Set(flag, value), 1); }
  // Each case in a new game: flag 9 set, the script run, its end and output.
  void ExpectFlagCases(std::span<const FlagCase> cases) {
    for (const FlagCase& c : cases) {
      SCOPED_TRACE(c.script);
      ASSERT_NO_FATAL_FAILURE(Restart());
      ASSERT_NO_FATAL_FAILURE(SetFlagValue(9, c.before));
      ASSERT_NO_FATAL_FAILURE(Run(std::string(c.script) + kYesNo));
      EXPECT_EQ(result, 1);
      EXPECT_EQ(FlagValue(9), c.after);
      EXPECT_EQ(script_test::Lines(printed), c.printed);
    }
  }
};

TEST_F(FlagCommandsTest, ValuesBitsAndJumps) {
  const FlagCase cases[] = {
      {250, "10 SetFlag 9 +10\n", 255, {"no"}},
      {3, "10 SetFlag 9 -10\n", 0, {"no"}},
      {0, "10 SetFlag 9\n", 1, {"no"}},
      {0, "10 SetFlag 9 300\n", 44, {"no"}},
      {7, "10 CheckFlag 9 7 30\n", 7, {"yes"}},
      {8, "10 CheckFlag 9 7 30\n", 8, {"no"}},
      // A leading N searches from the statement on: the 30 before it is passed.
      {7, "30 M first\n10 CheckFlag 9 7 N30\n", 7, {"first", "yes"}},
      {10, "10 CCheckFlag 9 > 3-9 30\n", 10, {"yes"}},
      {9, "10 CCheckFlag 9 > 3-9 30\n", 9, {"no"}},
      {3, "10 CCheckFlag 9 3-9 30\n", 3, {"yes"}},
      {10, "10 CCheckFlag 9 3-9 30\n", 10, {"no"}},
      // A range whose high lies below its low is one value.
      {9, "10 CCheckFlag 9 9-3 30\n", 9, {"yes"}},
      {5, "10 CCheckFlag 9 9-3 30\n", 5, {"no"}},
      {0, "10 SetSFlag 2\n15 CheckFlagSwitch SFLAG 1 20 2 30\n", 0, {"yes"}},
      {0, "10 SetSFlag 3\n15 CheckFlagSwitch SFLAG 1 30 2 30\n", 0, {"no"}},
      {0, "10 SetBFlag 9 8\n", 128, {"no"}},
      {129, "10 SetBFlag 9 1 !\n", 128, {"no"}},
      {255, "10 SetBFlag 9 3 0\n", 251, {"no"}},
      {128, "10 CheckBFlag 9 8 1 30\n", 128, {"yes"}},
      {128, "10 CheckBFlag 9 7 1 30\n", 128, {"no"}},
      // Bits 3 and 4 take the part value 2; the other bits stay.
      {243, "10 Flag 9 -BRANGE 3 4 -SET 2\n", 251, {"no"}},
      {243, "10 Flag 9 -BRANGE 3 4 -SET +3 -DISPLAY\n", 255, {"3no"}},
      {243, "10 Flag 9 -BRANGE 5 8 -DISPLAY -CHECK == 15 -TAG 30\n", 243, {"15yes"}},
      // A bit set within a range keeps the bits outside it.
      {243, "10 Flag 9 -BRANGE 5 8 -SETBIT 1 0\n", 227, {"no"}},
      {5, "10 Flag 9 -CHECK == 5 -CHECK == 6 -TAG 30\n", 5, {"yes"}},
      {6, "10 Flag 9 -CHECK == 5 -CHECK == 6 -TAG 30\n", 6, {"yes"}},
      {7, "10 Flag 9 -CHECK == 5 -CHECK == 6 -TAG 30\n", 7, {"no"}},
      {7, "10 Flag 9 -CHECK == 5 -NOT -TAG 30\n", 7, {"yes"}},
      {4, "10 Flag 9 -CHECKBIT 3 1 -TAG 30\n", 4, {"yes"}},
      {4, "10 Flag 9 -SET -1 -SETBIT 8 1 -DISPLAY\n", 131, {"131no"}},
      {4, "10 Flag 9\n", 4, {"no"}},
      {0, "10 SetSFlag 9\n15 Flag SFLAG -SET +1 -CHECK == 10 -TAG 30\n", 0, {"yes"}},
  };
  ASSERT_NO_FATAL_FAILURE(ExpectFlagCases(cases));
}

TEST_F(FlagCommandsTest, TheFlagsHoldAFourByteCounterLowestByteFirst) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  ASSERT_EQ(game->activeChar->flags->SetInt(20, 0x04030201), 1);
  ASSERT_NO_FATAL_FAILURE(Run("20 Flag 20 -DISPLAY\n21 Flag 21 -DISPLAY\n22 Flag 22 -DISPLAY\n23 Flag 23 -DISPLAY\n"
                              "30 SetFlag 20 +255\n40 SetFlag 23 0\n"));
  EXPECT_EQ(script_test::Lines(printed), (Lines{"1234"}));
  int counter = 0;
  ASSERT_EQ(game->activeChar->flags->GetInt(20, &counter), 1);
  EXPECT_EQ(counter, 0x000302FF);
}

TEST_F(FlagCommandsTest, RefusalsEndTheRun) {
  const ScriptRefusal cases[] = {
      {"10 SetFlag\n", "SCRIPT ERROR (SetFlag): Argument underrun"},
      {"10 SetFlag 99\n", "SCRIPT ERROR (SetFlag): Could not set new value for flag 99"},
      {"10 SetFlag 99 +1\n", "SCRIPT ERROR (SetFlag): Could not get value of flag 99"},
      {"10 CheckFlag 9 0\n", "SCRIPT ERROR (CheckFlag): Argument underrun"},
      {"10 CheckFlag 0 0 30\n", "SCRIPT ERROR (CheckFlag): Could not get value of flag 0"},
      {"10 CheckFlag 9 0 77\n", "SCRIPT ERROR (CheckFlag): Invalid tag 77"},
      {"10 CCheckFlag 99 1 30\n", "SCRIPT ERROR (CCheckFlag): Could not get value"},
      {"10 CCheckFlag 9 ~ 0 30\n", "SCRIPT ERROR (CCheckFlag): Unknown condition: ~"},
      {"10 CheckFlagSwitch 9 5 30 0\n", "SCRIPT ERROR (CheckFlagSwitch): Argument underrun"},
      {"10 SetBFlag 9 9\n", "SCRIPT ERROR (SetBFlag): Bit 9 out of range"},
      {"10 CheckBFlag 9 0 1 30\n", "SCRIPT ERROR (CheckBFlag): Bit 0 out of range"},
      {"10 Flag 9 -SET\n", "SCRIPT ERROR (Flag -SET): Argument underrun"},
      {"10 Flag 9 -CHECK ==\n", "SCRIPT ERROR (Flag -CHECK): Argument underrun"},
      {"10 Flag 9 -CHECK ~ 3\n", "SCRIPT ERROR (Flag -CHECK): Unknown condition: ~"},
      {"10 Flag 9 -TAG\n", "SCRIPT ERROR (Flag -TAG): Argument underrun"},
      {"10 Flag 9 -NOT -TAG 77\n", "SCRIPT ERROR (Flag -TAG): Invalid tag 77"},
      {"10 Flag 9 -CHECKBIT 9 1\n", "SCRIPT ERROR (Flag -CHECKBIT): Invalid bit 9 (must be 1-8)"},
      {"10 Flag 9 -SETBIT 2 3\n", "SCRIPT ERROR (Flag -SETBIT): Invalid value 3 (must be 0-1)"},
      {"10 Flag 9 -BRANGE 0 3\n", "SCRIPT ERROR (Flag -BRANGE): Invalid lower bit 0 (must be 1-8)"},
      {"10 Flag 9 -BRANGE 1 9\n", "SCRIPT ERROR (Flag -BRANGE): Invalid upper bit 9 (must be 1-8)"},
      {"10 Flag 9 -BRANGE 5 3\n",
       "SCRIPT ERROR (Flag -BRANGE): Invalid lower bit 5 (may not be greater than upper bit 3)"},
      {"10 Flag 9 -BRANGE 5\n", "SCRIPT ERROR (Flag -BRANGE): Argument underrun"},
      {"10 Flag 9 -DISPLAY -FOO\n", "0SCRIPT ERROR (Flag): Invalid option: -FOO"},
      {"10 Flag 99 -DISPLAY\n", "SCRIPT ERROR (Flag): Could not get value"},
  };
  ExpectRefusals(cases);
}

// A relative value is summed wide: SetFlag holds the sum to 0-255, Flag -SET
// keeps its low byte; neither overflows on the way.
TEST_F(FlagCommandsTest, RelativeValuesAreSummedWide) {
  const FlagCase cases[] = {
      {1, "10 SetFlag 9 +2147483647\n", 255, {"no"}},
      {0, "10 SetFlag 9 +255\n", 255, {"no"}},
      {0, "10 SetFlag 9 +256\n", 255, {"no"}},
      {255, "10 SetFlag 9 -2147483648\n", 0, {"no"}},
      {255, "10 SetFlag 9 -255\n", 0, {"no"}},
      {1, "10 Flag 9 -SET +2147483647 -DISPLAY\n", 0, {"0no"}},  // 2^31 = 0 in the low byte
      {0, "10 Flag 9 -SET +2147483647 -DISPLAY\n", 255, {"255no"}},
      {5, "10 Flag 9 -SET -2147483648 -DISPLAY\n", 5, {"5no"}},
      {0, "10 Flag 9 -SET +256 -DISPLAY\n", 0, {"0no"}},
  };
  ASSERT_NO_FATAL_FAILURE(ExpectFlagCases(cases));
}

}  // namespace
