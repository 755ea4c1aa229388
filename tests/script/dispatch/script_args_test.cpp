// The one-text holder.
#include "script/dispatch/script_args.h"

#include <gtest/gtest.h>

#include <string>

#include "gamedata/records_support.h"

namespace {

TEST(StringObject, HoldsOneTextAndRefusesASecond) {
  CStringObject holder;
  EXPECT_EQ(holder.Get(), nullptr);
  // An array and not a literal, because the test changes it after Alloc.
  char source[] = "Brookholm";
  const char* stored = holder.Alloc(source);
  ASSERT_NE(stored, nullptr);
  source[0] = 'X';  // a copy, not the caller's text
  EXPECT_STREQ(holder.Get(), "Brookholm");
  // A second text is refused with null and a message, and the first one stays.
  std::string printed = CaptureOutput([&] { EXPECT_EQ(holder.Alloc("again"), nullptr); });
  EXPECT_EQ(printed, "ERROR (CStringObject::Alloc): Value already set\n");
  EXPECT_STREQ(holder.Get(), "Brookholm");
  // Only after Clear does the holder take a text again.
  holder.Clear();
  EXPECT_STREQ(holder.Alloc("again"), "again");
}

}  // namespace
