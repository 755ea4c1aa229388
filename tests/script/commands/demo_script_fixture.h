// A new game of the demo scenario in which test scripts run as the game's
// own first-level scripts, with what they print kept in `printed`.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "framework/files/text_cursor.h"
#include "gamedata/records_support.h"
#include "gamedata/scripts/script_file.h"
#include "script/runners/script_runners.h"
#include "script/script_game_fixture.h"
#include "world/game/demo_game_fixture.h"
#include "world/game/game.h"

// A script the command refuses, and the first line it prints then.
struct ScriptRefusal {
  const char* script;
  const char* message;
};

class DemoScriptTest : public LinkedDemoGameTest {
 protected:
  // The statements (one a line, each ending in a line end) run as one
  // script of their own; its result is kept in `result`.
  void Run(const std::string& statements, uint8_t scriptType = kScriptTypeNone) {
    std::string text =
        std::to_string(std::count(statements.begin(), statements.end(), '\n')) + "\n" + statements + "END\n";
    CTextCursor file;
    file.SetBytes(text);
    CVPIList* script = ParseScript(&file, 1);
    ASSERT_NE(script, nullptr);
    printed += CaptureOutput([&] { result = RunScriptWithType(game, script, scriptType, 1); });
  }
  // A new game, then the statements; the lines they printed.
  std::vector<std::string> RunFresh(const std::string& statements) {
    Restart();
    if (::testing::Test::HasFatalFailure()) return {};
    Run(statements);
    return script_test::Lines(printed);
  }

  // Each script, run in a new game with a statement after it, takes the
  // error path: its message, the line report, the runner's failure, and
  // nothing after it runs.
  void ExpectRefusals(std::span<const ScriptRefusal> cases) {
    for (const ScriptRefusal& c : cases) {
      SCOPED_TRACE(c.script);
      const std::vector<std::string> lines = RunFresh(std::string(c.script) + "99 M never\n");
      ASSERT_FALSE(HasFatalFailure());
      EXPECT_EQ(result, 0);
      ASSERT_EQ(lines.size(), 3u);
      EXPECT_EQ(lines[0], c.message);
      EXPECT_EQ(lines[1].substr(0, 19), "SCRIPT ERROR: Line ");
      EXPECT_EQ(lines[2], "ERROR (RunScript): Could not run script");
    }
  }

  int result = -1;
};
