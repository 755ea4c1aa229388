// game.dat: the load name read at start-up and written after a named save.
#include <gtest/gtest.h>

#include <string>

#include "framework/utilities/utilities.h"
#include "support/temp_dir.h"
#include "ui/game_ui.h"
#include "ui/ui_test_dir.h"

namespace {

std::string LoadNameFrom(const std::string& gameDat) {
  UITestDir dir;
  UITestDir::Write("save/game.dat", gameDat);
  CGameUI ui;
  EXPECT_EQ(LoadGameState(&ui), 1);
  return ui.LoadName() ? ui.LoadName() : "<none>";
}

TEST(GameStateTest, LoadNameAfterTheHeader) {
  EXPECT_EQ(LoadNameFrom("KESTRELVAN1987 DATA V1\n\nLOADNAME: alpha\n"), "alpha");
  // At most eight blanks are passed over; the rest stays part of the name.
  EXPECT_EQ(LoadNameFrom("LOADNAME:          two more\n"), "  two more");
  // Other lines are ignored; the last LOADNAME wins; the text is kept as it is.
  EXPECT_EQ(LoadNameFrom("# a comment\nOTHER: x\nLOADNAME: first\nLOADNAME: 100%s done\r\n"), "100%s done");
  EXPECT_EQ(LoadNameFrom("KESTRELVAN1987 DATA V1\n\n"), "<none>");
}

TEST(GameStateTest, ANameThatCouldNotBeASaveIsNotOffered) {
  for (const char* name : {"..\\..\\etc", "Default1", "a/b", "Buffer2", "x-conv"})
    EXPECT_EQ(LoadNameFrom(std::string("LOADNAME: ") + name + "\n"), "<none>") << name;
}

TEST(GameStateTest, TheLoadNameIsWrittenAfterTheHeaderAndReadBack) {
  UITestDir dir;
  CGameUI ui;
  ASSERT_EQ(SaveGameState(&ui), 1);
  EXPECT_EQ(ReadBytes("save/game.dat"), "KESTRELVAN1987 DATA V1\n\n");
  ASSERT_EQ(UpdateAllocString(ui.LoadNameHolder(), "alpha"), 1);
  ASSERT_EQ(SaveGameState(&ui), 1);
  EXPECT_EQ(ReadBytes("save/game.dat"), "KESTRELVAN1987 DATA V1\n\nLOADNAME: alpha\n");
  CGameUI next;
  EXPECT_EQ(LoadGameState(&next), 1);
  EXPECT_STREQ(next.LoadName(), "alpha");
}

// Whatever blanks a typed name begins or ends with, the next run offers the
// same save again.
TEST(GameStateTest, ALoadNameReadsBackAsItWasWritten) {
  for (const char* name : {"alpha", " lead", "   ;   ", "        eight", "          ten", "end  "}) {
    SCOPED_TRACE(std::string("[") + name + "]");
    UITestDir dir;
    CGameUI ui;
    ASSERT_EQ(UpdateAllocString(ui.LoadNameHolder(), name), 1);
    ASSERT_EQ(SaveGameState(&ui), 1);
    CGameUI next;
    EXPECT_EQ(LoadGameState(&next), 1);
    ASSERT_NE(next.LoadName(), nullptr);
    EXPECT_STREQ(next.LoadName(), name);
  }
}

TEST(GameStateTest, MissingFileLeavesNoLoadName) {
  UITestDir dir;
  CGameUI ui;
  EXPECT_EQ(LoadGameState(&ui), 1);
  EXPECT_EQ(ui.LoadName(), nullptr);
}

}  // namespace
