/*
 * Pins how a script line holds its argument texts: InitArgs sets the number of slots, SetArg
 * copies a text in, SetArgOwned hands one over and DetachArg hands one back.
 */
#include "gamedata/scripts/script_lines.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "framework/utilities/utilities.h"

namespace {

// Before InitArgs there are no slots, so reading gives null and setting fails.
TEST(CScriptLineTest, ArgumentsByZeroBasedIndex) {
  CScriptLine line;
  EXPECT_EQ(line.GetArgCount(), 0);
  EXPECT_EQ(line.GetArg(0), nullptr);
  EXPECT_EQ(line.SetArg(0, "x"), 0);
  ASSERT_EQ(line.InitArgs(3), 1);
  line.SetCommandID(6);
  EXPECT_EQ(line.GetArgCount(), 3);
  // Covers one index below and one above the valid range 0 to 2, besides the slots that are still
  // unset.
  for (int i = -1; i <= 3; ++i) EXPECT_EQ(line.GetArg(i), nullptr) << i;

  char text[] = "copied";
  ASSERT_EQ(line.SetArg(0, text), 1);
  // Changing the source afterwards proves that SetArg made its own copy.
  text[0] = 'X';
  EXPECT_STREQ(line.GetArg(0), "copied");
  ASSERT_EQ(line.SetArgOwned(2, AllocString("owned")), 1);
  EXPECT_STREQ(line.GetArg(2), "owned");
  ASSERT_EQ(line.SetArg(2, "replaced"), 1);  // the old text is freed
  EXPECT_STREQ(line.GetArg(2), "replaced");
  EXPECT_EQ(line.SetArg(3, "beyond"), 0);
  EXPECT_EQ(line.SetArgOwned(-1, nullptr), 0);
  EXPECT_EQ(line.SetArg(0, nullptr), 1);
  EXPECT_EQ(line.GetArg(0), nullptr);

  char* detached = line.DetachArg(2);
  ASSERT_NE(detached, nullptr);
  EXPECT_STREQ(detached, "replaced");
  EXPECT_EQ(line.GetArg(2), nullptr);
  // A detached text belongs to the caller and is released with free.
  free(detached);
  EXPECT_EQ(line.DetachArg(5), nullptr);
  EXPECT_EQ(line.GetCommandID(), 6);
}

// A second InitArgs drops the arguments but keeps the command ID, while Clear resets both.
TEST(CScriptLineTest, ClearAndInitFreeWhatWasHeld) {
  CScriptLine line;
  ASSERT_EQ(line.InitArgs(2), 1);
  line.SetCommandID(3);
  line.SetArg(0, "a");
  line.SetArg(1, "b");
  ASSERT_EQ(line.InitArgs(1), 1);  // a second init frees the first arguments
  EXPECT_EQ(line.GetArgCount(), 1);
  EXPECT_EQ(line.GetArg(0), nullptr);
  EXPECT_EQ(line.GetCommandID(), 3);
  line.SetArg(0, "c");
  line.Clear();
  EXPECT_EQ(line.GetArgCount(), 0);
  EXPECT_EQ(line.GetCommandID(), 0);
  EXPECT_EQ(line.GetArg(0), nullptr);
  // Zero arguments are a valid count; a negative one is refused.
  EXPECT_EQ(line.InitArgs(0), 1);
  EXPECT_EQ(line.GetArgCount(), 0);
  EXPECT_EQ(line.InitArgs(-1), 0);
  EXPECT_EQ(line.GetArgCount(), 0);
}

}  // namespace
