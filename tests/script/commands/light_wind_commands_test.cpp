// Light, darkness, what the party sees and the wind on the demo's Vale (a
// lit map with wind switched on, the party at (10, 16) facing north).
#include "script/commands/light_wind_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gamedata/maps/map_game_data.h"
#include "script/commands/demo_script_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// These tests run short scripts that read and change darkness, light and wind on the demo map,
// then compare the game's fields and the printed lines with what is expected. Darkness is held in
// two places: mapGameData->dark belongs to the map, while game->dark is what the party is shown,
// and a light can make them differ. The sight cases each start from a new game, whereas the light
// and wind tests carry state from one run to the next, so the order of their runs matters.
class LightWindCommandsTest : public DemoScriptTest {};

struct SeeCase {
  const char* script;  // jumps to 30 ("yes") or falls through ("no")
  std::function<void(CGame*)> setUp;
  const char* printed;
};

TEST_F(LightWindCommandsTest, TestsOfDarknessAndSight) {
  const auto none = [](CGame*) {};
  // Only the map's own field is set here, and only the shown one in shownDark, so a case tells
  // which of the two its command reads.
  const auto darkMap = [](CGame* game) { game->mapGameData->dark = 1; };
  const auto shownDark = [](CGame* game) { game->dark = 1; };
  // Directions given to -DIR are alternatives: N E holds for a party facing north, SOUTH 3 does
  // not. -DIRPOS asks whether a cell lies ahead: from (10, 16), cell (14, 3) is 13 rows north and
  // passes, (12, 16) is due east and fails, and the party's own cell passes.
  const SeeCase cases[] = {
      {"10 CheckDarkness 30\n", none, "no"},
      {"10 CheckDarkness 30 -NOT\n", none, "yes"},
      {"10 CheckDarkness 30\n", darkMap, "yes"},
      {"10 CheckVis 30\n", none, "yes"},
      {"10 CheckVis 30 -DIR N E\n", none, "yes"},
      {"10 CheckVis 30 -DIR SOUTH 3 -NODARK\n", none, "no"},
      {"10 CheckVis 30 -DIR 0\n", none, "yes"},
      {"10 CheckVis 30 -NOT -DARK\n", none, "yes"},
      {"10 CheckVis 30 -DARK\n", shownDark, "yes"},
      {"10 CheckVis 30 -NODARK\n", shownDark, "no"},
      {"10 CheckVis 30 -POS 10 16\n", none, "yes"},
      {"10 CheckVis 30 -POS 10 15\n", none, "no"},
      {"10 CheckVis 30 -DIRPOS 14 3\n", none, "yes"},
      {"10 CheckVis 30 -DIRPOS 12 16\n", none, "no"},
      {"10 CheckVis 30 -DIRPOS 10 16\n", none, "yes"},
      {"10 CheckVis 30 -DIRPOS 12 16 -NOT\n", none, "yes"},
  };
  for (const SeeCase& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_NO_FATAL_FAILURE(Restart());
    // The state is set after Restart, so it applies to the new game and nothing leaks in from the
    // case before.
    c.setUp(game);
    ASSERT_NO_FATAL_FAILURE(Run(std::string(c.script) + "20 M no\n25 BREAK\n30 M yes\n"));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(script_test::Lines(printed), Lines{c.printed});
  }
}

TEST_F(LightWindCommandsTest, LightSourcesAndDarkness) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  // With points left over, the darkness set next might not be shown at once.
  game->lightPoints = 0;
  // Darkness falls on the map at once without light, and lifts again.
  ASSERT_NO_FATAL_FAILURE(Run("10 SetDarkness DARK\n"));
  EXPECT_EQ(game->mapGameData->dark, 1);
  EXPECT_EQ(game->dark, 1);
  // A light on the dark map shows it lit; the same points again do nothing more.
  ASSERT_NO_FATAL_FAILURE(Run("10 SetLightSource 40\n20 SetLightSource 40\n30 CheckState INC 50\n40 M no\n45 BREAK\n"
                              "50 M incomplete\n"));
  EXPECT_EQ(game->dark, 0);
  EXPECT_EQ(game->lightPoints, 40);
  EXPECT_EQ(script_test::Lines(printed), Lines{"incomplete"});
  // The later check compares the whole list, so the first "incomplete" must not still be in it.
  printed.clear();
  ASSERT_NO_FATAL_FAILURE(Run("10 SetDarkness LIGHT\n"));
  EXPECT_EQ(game->mapGameData->dark, 0);
  // Deep darkness needs a stronger light than a script's.
  game->mapGameData->dark = 2;
  ASSERT_NO_FATAL_FAILURE(Run("10 SetLightSource 5\n20 CheckState INC 50\n30 M no\n35 BREAK\n50 M incomplete\n"));
  // The refused 5 points leave the earlier 40 in place.
  EXPECT_EQ(game->lightPoints, 40);
  EXPECT_EQ(script_test::Lines(printed), Lines{"incomplete"});
  // Points of 0 put the light out.
  ASSERT_NO_FATAL_FAILURE(Run("10 SetLightSource 0\n"));
  EXPECT_EQ(game->lightPoints, 0);
  EXPECT_EQ(game->lightStrength, 0);
}

TEST_F(LightWindCommandsTest, TheWindBlowsAndIsPutBack) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  // With wind off, SetWind is passed over and the checks below would prove nothing.
  ASSERT_EQ(game->wind, 1);
  ASSERT_NO_FATAL_FAILURE(Run("10 SetWind E\n"));
  EXPECT_EQ(game->currentWind, 2);
  ASSERT_NO_FATAL_FAILURE(Run("10 SetWind NONE\n"));
  EXPECT_EQ(game->currentWind, 0);
  // NONE stills only the current wind; the map keeps its own value 2, which SetWind MAP brings
  // back after CALM.
  EXPECT_EQ(game->mapGameData->wind, 2);
  ASSERT_NO_FATAL_FAILURE(Run("10 SetWind CALM\n20 SetWind MAP\n30 SetWindCount 7\n"));
  EXPECT_EQ(game->currentWind, 2);
  EXPECT_EQ(game->windCountdown, 7);
  // Without wind in the scenario both are passed over.
  game->wind = 0;
  ASSERT_NO_FATAL_FAILURE(Run("10 SetWind W\n20 SetWindCount 1\n"));
  EXPECT_EQ(result, 1);
  // W and a count of 1 would have replaced the 2 and the 7, so unchanged values show that both
  // commands were skipped, without a fault.
  EXPECT_EQ(game->currentWind, 2);
  EXPECT_EQ(game->windCountdown, 7);
  EXPECT_EQ(demo_test::FaultLines(printed), Lines{});
}

TEST_F(LightWindCommandsTest, RefusalsEndTheRun) {
  // A bad tag shows up when the jump is taken: the map is lit, so CheckDarkness needs -NOT to
  // reach tag 77, while a bare CheckVis already holds. An option name right after -DIR does not
  // count as a direction, hence the underrun for -DIR -DARK.
  const ScriptRefusal cases[] = {
      {"10 SetLightSource\n", "SCRIPT ERROR (SetLightSource): Argument underrun"},
      {"10 SetDarkness DIM\n", "SCRIPT ERROR (SetDarkness): Invalid type \"DIM\""},
      {"10 CheckDarkness 30 -ALWAYS\n", "SCRIPT ERROR (CheckDarkness): Invalid option: -ALWAYS"},
      {"10 CheckDarkness 77 -NOT\n", "SCRIPT ERROR (CheckDarkness): Invalid tag 77"},
      {"10 CheckVis\n", "SCRIPT ERROR (CheckVis): Argument underrun"},
      {"10 CheckVis 30 -POS 1\n", "SCRIPT ERROR (CheckVis -POS): Argument underrun"},
      {"10 CheckVis 30 -DIR\n", "SCRIPT ERROR (CheckVis -DIR): Argument underrun"},
      {"10 CheckVis 30 -DIR -DARK\n", "SCRIPT ERROR (CheckVis -DIR): Argument underrun"},
      {"10 CheckVis 30 -DIRPOS 4\n", "SCRIPT ERROR (CheckVis -DIRPOS): Argument underrun"},
      {"10 CheckVis 30 -BRIGHT\n", "SCRIPT ERROR (CheckVis): Invalid option: -BRIGHT"},
      {"10 CheckVis 77\n", "SCRIPT ERROR (CheckVis): Invalid tag 77"},
      {"10 SetWind NORTH\n", "SCRIPT ERROR (SetWind): Invalid dir \"NORTH\""},
      {"10 SetWindCount\n", "SCRIPT ERROR (SetWindCount): Argument underrun"},
  };
  ExpectRefusals(cases);
}

}  // namespace
