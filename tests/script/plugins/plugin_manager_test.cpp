// Loading plug-ins, the order they are asked in, the PLUGIN and PLUGINCMD
// lines of the scenario configuration, and what a plug-in may load.
#include "script/plugins/plugin_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "script/plugins/plugin_context.h"
#include "script/plugins/plugin_game_fixture.h"
#include "script/script_game_fixture.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class PlugInManagerTest : public PlugInGameTest {
 protected:
  // The manager's Load of each path: its result and what it printed.
  int Load(CPlugInManager* manager, const std::string& path, Lines* printed) {
    int result = -1;
    *printed = script_test::Lines(CaptureOutput([&] { result = manager->Load(path.c_str(), 1); }));
    return result;
  }
};

TEST_F(PlugInManagerTest, LoadsAndRefusals) {
  fs::create_directory("outside");
  fs::copy_file("DATA1/plugins/echo.so", "outside/echo.so");
  fs::create_directory_symlink(fs::absolute("outside"), "DATA1/link");
  fs::create_symlink(fs::absolute("outside/echo.so"), "DATA1/linked.so");
  WriteBytes("DATA1/plugins/text.so", "no library\n");
  const std::string absolute = fs::absolute("DATA1/plugins/echo.so").string();
  struct Case {
    std::string path;
    int result;
    Lines printed;
  };
  auto outside = [](const std::string& path) {
    return Lines{"ERROR (PlugInLoad): Plugin " + path + " lies outside DATA1, not loaded"};
  };
  const std::vector<Case> cases = {
      {"DATA1\\plugins\\echo.so", 1, {}},
      {"data1/PLUGINS/Echo.so", 1, {}},  // any letter case, either separator
      // Without a game the plug-in's message goes nowhere.
      {"DATA1\\plugins\\no_command.so", 0, {"ERROR (CPlugInManager/Load): APIPlugInCommand undefined"}},
      {"DATA1\\plugins\\main_fails.so", 0, {"ERROR (PlugInLoad): plugin main routine failed"}},
      {"DATA1\\plugins\\no_main.so", 0, {"ERROR (PlugInLoad): APIPlugInMain undefined"}},
      {"DATA1\\plugins\\missing.so", 0, {"ERROR (PlugInLoad): Failed to load plugin DATA1\\plugins\\missing.so"}},
      {"DATA1\\plugins\\text.so", 0, {"ERROR (PlugInLoad): Failed to load plugin DATA1\\plugins\\text.so"}},
      {"DATA1\\linked.so", 0, outside("DATA1\\linked.so")},  // a file link that leaves the data set
      {"outside\\echo.so", 0, outside("outside\\echo.so")},
      {"DATA1\\..\\outside\\echo.so", 0, outside("DATA1\\..\\outside\\echo.so")},
      {"DATA1\\.\\plugins\\echo.so", 0, outside("DATA1\\.\\plugins\\echo.so")},
      {"DATA1\\link\\echo.so", 0, outside("DATA1\\link\\echo.so")},  // a link that leaves the data set
      {absolute, 0, outside(absolute)},
      {"DATA2\\plugins\\echo.so", 0, outside("DATA2\\plugins\\echo.so")},
      {"DATA1", 0, outside("DATA1")},
      {"", 0, outside("")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    CPlugInManager manager;
    ASSERT_EQ(manager.Init(kPlugInSlots), 1);
    Lines printed;
    EXPECT_EQ(Load(&manager, c.path, &printed), c.result);
    EXPECT_EQ(printed, c.printed);
    std::string reply;
    EXPECT_EQ(manager.Command("echo still here", &reply), c.result);
  }
}

TEST_F(PlugInManagerTest, TheFirstPlugInThatAnswersWins) {
  struct Case {
    std::vector<const char*> plugIns;
    const char* command;
    int answered;
    const char* reply;
  };
  const Case cases[] = {
      {{"echo", "second"}, "echo hi", 1, "hi"},
      {{"second", "echo"}, "echo hi", 1, "second: echo hi"},
      {{"echo", "second"}, "second", 1, "second: second"},  // the first passes
      {{"echo", "second"}, "nobody", 0, ""},
      {{}, "echo hi", 0, ""},
      {{"echo"}, "throw", 0, ""},  // what a plug-in throws stays on its side
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    CPlugInManager manager;
    ASSERT_EQ(manager.Init(kPlugInSlots), 1);
    for (const char* name : c.plugIns)
      ASSERT_EQ(manager.Load((std::string("DATA1\\plugins\\") + name + ".so").c_str(), 1), 1);
    std::string reply;
    EXPECT_EQ(manager.Command(c.command, &reply), c.answered);
    EXPECT_EQ(reply, c.reply);
  }
}

TEST_F(PlugInManagerTest, The257thLoadIsRefused) {
  CPlugInManager manager;
  ASSERT_EQ(manager.Init(kPlugInSlots), 1);
  Lines printed;
  for (int slot = 0; slot < kPlugInSlots; ++slot) ASSERT_EQ(Load(&manager, "DATA1\\plugins\\echo.so", &printed), 1);
  EXPECT_EQ(Load(&manager, "DATA1\\plugins\\second.so", &printed), 0);
  EXPECT_EQ(printed, Lines{"ERROR (CPlugInManager/Load): Command list overrun"});
  // A manager without slots refuses every load the same way.
  CPlugInManager empty;
  EXPECT_EQ(Load(&empty, "DATA1\\plugins\\echo.so", &printed), 0);
  EXPECT_EQ(printed, Lines{"ERROR (CPlugInManager/Load): Command list overrun"});
}

TEST_F(PlugInManagerTest, TheConfigurationLoadsInOrderAndPrintsRepliesAsTheyStand) {
  WritePlugIns(
      "PLUGINCMD: echo too early\n"
      "PLUGIN: DATA1\\plugins\\echo.so\n"
      "PLUGINCMD: echo 100%s done %d%n\n"
      "PLUGINCMD: second\n"
      "PLUGIN: DATA1\\plugins\\main_fails.so\n"
      "PLUGIN: DATA1\\plugins\\no_command.so\n"
      "PLUGIN: DATA1\\plugins\\second.so\n"
      "PLUGINCMD: second\n");
  ASSERT_NO_FATAL_FAILURE(MakeGame());
  ASSERT_NE(game->plugIns, nullptr);
  EXPECT_EQ(GetAPIContext(), game);
  const Lines lines = script_test::Lines(printed);
  // scenario.dat takes in plugins.dat before its own message line.
  const Lines expected = {"100%s done %d%n", "ERROR (PlugInLoad): plugin main routine failed",
                          "no-command plug-in started", "ERROR (CPlugInManager/Load): APIPlugInCommand undefined",
                          "second: second", "Demo Vale, a small adventure for Tarquell."};
  EXPECT_EQ(lines, expected);
  // The game's end takes the manager and the API context with it.
  FreeGame();
  EXPECT_EQ(GetAPIContext(), nullptr);
}

// A reply comes where its line stands among the configuration's messages.
TEST_F(PlugInManagerTest, RepliesComeBetweenTheMessagesAroundThem) {
  WritePlugIns(
      "PLUGIN: DATA1\\plugins\\echo.so\n"
      "PLUGINCMD: echo first\n"
      "M: between\n"
      "PLUGINCMD: echo last\n");
  ASSERT_NO_FATAL_FAILURE(MakeGame());
  const Lines lines = script_test::Lines(printed);
  const Lines expected = {"first", "between", "last", "Demo Vale, a small adventure for Tarquell."};
  EXPECT_EQ(lines, expected);
}

TEST_F(PlugInManagerTest, WithoutPluginLinesThereIsNoManager) {
  ASSERT_NO_FATAL_FAILURE(MakeGame());
  EXPECT_EQ(game->plugIns, nullptr);
  EXPECT_EQ(GetAPIContext(), nullptr);
  EXPECT_EQ(demo_test::FaultLines(printed), Lines{});
}

}  // namespace
