/*
 * Checks that the pair starts with ID 0 and no text, holds IDs up to 65535, and keeps its text
 * when the caller's buffer changes afterwards.
 */
#include "gamedata/objects/id_string.h"

#include <gtest/gtest.h>

namespace {

TEST(CIDStringTest, HoldsAnIDAndItsOwnCopyOfAText) {
  CIDString pair;
  EXPECT_EQ(pair.GetID(), 0);
  EXPECT_EQ(pair.GetText(), nullptr);
  pair.SetID(65535);
  char text[] = "TRIG 3";
  ASSERT_EQ(pair.SetText(text), 1);
  text[0] = 'X';
  EXPECT_STREQ(pair.GetText(), "TRIG 3");
  ASSERT_EQ(pair.SetText("5"), 1);  // replaces, freeing the old copy
  EXPECT_STREQ(pair.GetText(), "5");
  ASSERT_EQ(pair.SetText(nullptr), 1);
  EXPECT_EQ(pair.GetText(), nullptr);
  EXPECT_EQ(pair.GetID(), 65535);
}

}  // namespace
