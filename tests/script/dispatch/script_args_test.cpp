// The option reader of the definition commands and the one-text holder.
#include "script/dispatch/script_args.h"

#include <gtest/gtest.h>

#include <string>

#include "gamedata/records_support.h"
#include "gamedata/scripts/script_lines.h"

namespace {

TEST(ScriptArgs, ReadsOnFromTheSharedIndexAndStopsAtTheEnd) {
  CScriptLine line;
  ASSERT_EQ(line.InitArgs(4), 1);
  const char* args[] = {"12", "-HP", "30", "-NAME"};
  for (int i = 0; i < 4; ++i) ASSERT_EQ(line.SetArg(i, args[i]), 1);
  int index = 1;  // the command's loop stands on -HP
  CScriptArgs reader;
  ASSERT_EQ(reader.Init("CreateCreatureDef", line.GetArgCount(), &line, &index), 1);
  EXPECT_EQ(reader.Check("-HP", 1), 1);
  std::string underrun = CaptureOutput([&] { EXPECT_EQ(reader.Check("-HP", 3), 0); });
  EXPECT_EQ(underrun, "SCRIPT ERROR (CreateCreatureDef -HP): Argument underrun\n");
  int32_t value = 0;
  EXPECT_EQ(reader.NextInt("-HP", &value), 1);
  EXPECT_EQ(value, 30);
  EXPECT_EQ(index, 2);
  index = 3;  // on -NAME, which needs a text
  const char* text = "untouched";
  std::string printed = CaptureOutput([&] { EXPECT_EQ(reader.NextString("-NAME", &text), 0); });
  EXPECT_EQ(printed, "SCRIPT ERROR (CreateCreatureDef -NAME): Argument underrun\n");
  EXPECT_STREQ(text, "untouched");
  // No option name or no out: nothing moves.
  index = 0;
  EXPECT_EQ(reader.NextString(nullptr, &text), 0);
  EXPECT_EQ(reader.NextInt("-X", nullptr), 0);
  EXPECT_EQ(reader.Check("-X", 0), 0);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(reader.NextIntNoCheck(), 0);  // "-HP" reads 0
  EXPECT_EQ(index, 1);
  index = 3;
  EXPECT_EQ(reader.NextIntNoCheck(), 0);  // past the end: nothing is read beyond the statement
}

TEST(StringObject, HoldsOneTextAndRefusesASecond) {
  CStringObject holder;
  EXPECT_EQ(holder.Get(), nullptr);
  char source[] = "Brookholm";
  const char* stored = holder.Alloc(source);
  ASSERT_NE(stored, nullptr);
  source[0] = 'X';  // a copy, not the caller's text
  EXPECT_STREQ(holder.Get(), "Brookholm");
  std::string printed = CaptureOutput([&] { EXPECT_EQ(holder.Alloc("again"), nullptr); });
  EXPECT_EQ(printed, "ERROR (CStringObject::Alloc): Value already set\n");
  EXPECT_STREQ(holder.Get(), "Brookholm");
  holder.Clear();
  EXPECT_STREQ(holder.Alloc("again"), "again");
}

}  // namespace
