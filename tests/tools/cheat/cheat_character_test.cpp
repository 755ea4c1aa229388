// The flag cheat's value and bit forms: bits are counted from 1, so bit 0
// and bits past 8 are refused and leave the flag as it was.
#include "tools/cheat/cheat_character.h"

#include <gtest/gtest.h>

#include "gamedata/objects/byte_lists.h"

namespace {

TEST(CheatSetFlagTest, ValuesAndBits) {
  struct Row {
    uint8_t before;
    int flag, bit, value;
    int result;
    uint8_t after;
  };
  const Row rows[] = {
      {0, 5, kNoFlagBit, 200, 1, 200},
      {0, 5, 3, 1, 1, 4},       // bit 3 is the value 4
      {0, 5, 1, 1, 1, 1},
      {0, 5, 8, 1, 1, 128},
      {255, 5, 8, 0, 1, 127},
      {6, 5, 2, 0, 1, 4},
      {0, 5, 0, 1, 0, 0},       // bit 0 would shift by -1
      {0, 5, 9, 1, 0, 0},
      {0, 5, -3, 1, 0, 0},
      {0, 5, 3, 2, 0, 0},       // a bit takes 0 or 1
      {0, 5, kNoFlagBit, 256, 0, 0},
      {0, 11, kNoFlagBit, 1, 0, 0},  // past the list
      {0, 0, 2, 1, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.flag << " " << row.bit << " " << row.value);
    CBList flags;
    ASSERT_EQ(flags.Init(10), 1);
    ASSERT_EQ(flags.Set(5, row.before), 1);
    EXPECT_EQ(SetCheatFlag(&flags, row.flag, row.bit, row.value), row.result);
    uint8_t after = 0;
    ASSERT_EQ(flags.Get(5, &after), 1);
    EXPECT_EQ(after, row.result ? row.after : row.before);
  }
  EXPECT_EQ(SetCheatFlag(nullptr, 5, 3, 1), 0);
}

}  // namespace
