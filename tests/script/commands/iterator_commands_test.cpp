// The area walks on the demo's Vale (its east and west edges wrap, the north
// and south do not): the order of a circle's cells, the cells skipped or
// wrapped at the edges, straight lines, who frees an iterator, the tests of
// the cell reached and of the active character, and the refusals.
#include "script/commands/iterator_commands.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "gamedata/character/character.h"
#include "gamedata/objects/objects.h"
#include "script/commands/demo_script_fixture.h"
#include "world/combat/area_iterators.h"

namespace {

using Lines = std::vector<std::string>;

// Prints each cell the iterator of the first line gives, then "done".
std::string Walk(const std::string& start, const char* set = "SetTargetCircleIterator") {
  return "10 " + start + "\n20 " + set + " 90\n30 CM -TARGETX / -TARGETY -NL\n40 GOTO 20\n90 M done\n";
}

class IteratorCommandsTest : public DemoScriptTest {};

TEST_F(IteratorCommandsTest, CirclesAndLinesVisitTheirCellsInOrder) {
  struct WalkCase {
    int targetX, targetY;
    std::string script;
    Lines printed;
  };
  ASSERT_NO_FATAL_FAILURE(Restart());
  const std::string east = std::to_string(game->mapWidth - 1);
  // The party stands at (10, 16).
  const WalkCase cases[] = {
      {0, 0, Walk("StartCircleIterator PC 1"),
       {"9/15", "10/15", "11/15", "11/16", "11/17", "10/17", "9/17", "9/16", "done"}},
      // In the north-west corner the cells above the map are passed over,
      // those beyond the west edge wrap.
      {0, 0, Walk("StartCircleIterator TARGET 1"), {"1/0", "1/1", "0/1", east + "/1", east + "/0", "done"}},
      {0, 0, Walk("StartSLineIterator PC EAST 3", "SetTargetSLineIterator"), {"10/16", "11/16", "12/16", "done"}},
      {0, 0, Walk("StartSLineIterator PC E 3 -NOSTART", "SetTargetSLineIterator"),
       {"11/16", "12/16", "13/16", "done"}},
      // A line ends at an edge that does not wrap.
      {3, 1, Walk("StartSLineIterator TARGET N 5", "SetTargetSLineIterator"), {"3/1", "3/0", "done"}},
      {0, 5, Walk("StartSLineIterator TARGET W 2", "SetTargetSLineIterator"), {"0/5", east + "/5", "done"}},
  };
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_NO_FATAL_FAILURE(Restart());
    game->scriptTargetX = static_cast<int16_t>(c.targetX);
    game->scriptTargetY = static_cast<int16_t>(c.targetY);
    ASSERT_NO_FATAL_FAILURE(Run(c.script));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(script_test::Lines(printed), c.printed);
    // A used-up iterator is freed and no longer the script object.
    EXPECT_TRUE(game->scriptObject.IsNone());
    EXPECT_EQ(game->circleIterator, nullptr);
    EXPECT_EQ(game->lineIterator, nullptr);
  }
}

TEST_F(IteratorCommandsTest, ALineAcrossAWrappingMapGivesEachCellOfTheRowOnce) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  // Three statements a cell: more than the default safety limit allows.
  ASSERT_NO_FATAL_FAILURE(Run("5 SetSafety 500\n" + Walk("StartSLineIterator PC E MAP", "SetTargetSLineIterator")));
  Lines lines = script_test::Lines(printed);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "done");
  lines.pop_back();
  EXPECT_EQ(static_cast<int>(lines.size()), game->mapWidth);
  EXPECT_EQ(static_cast<int>(std::set<std::string>(lines.begin(), lines.end()).size()), game->mapWidth);
}

TEST_F(IteratorCommandsTest, OnlyTheIteratorsTheCommandsMadeAreFreed) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  // A second start replaces the first, which is freed, not lost.
  ASSERT_NO_FATAL_FAILURE(Run("10 StartCircleIterator PC 2\n20 StartCircleIterator PC 3\n"));
  ASSERT_NE(game->circleIterator, nullptr);
  EXPECT_EQ(game->scriptObject.Get<CCircleIterator>(), game->circleIterator);
  ASSERT_NO_FATAL_FAILURE(Run("10 EndCircleIterator\n"));
  EXPECT_EQ(game->circleIterator, nullptr);
  EXPECT_TRUE(game->scriptObject.IsNone());

  // An object someone else left is never freed by EndCircleIterator.
  CGItem item;
  ASSERT_NO_FATAL_FAILURE(Run("10 StartSLineIterator PC N 2\n"));
  game->scriptObject.Set(&item);
  ASSERT_NO_FATAL_FAILURE(Run("10 EndCircleIterator\n20 StartSLineIterator PC S 2\n30 StartCircleIterator PC 1\n"));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(game->scriptObject.Get<CCircleIterator>(), game->circleIterator);
  game->scriptObject.Set(&item);
  ASSERT_NO_FATAL_FAILURE(Run("10 EndCircleIterator\n"));
  EXPECT_EQ(game->scriptObject.Get<CGItem>(), &item);
  game->scriptObject.Clear();
  EXPECT_EQ(demo_test::FaultLines(printed), Lines{});
  // What is still held goes with the game.
}

TEST_F(IteratorCommandsTest, CheckTargetAndCheckIncap) {
  struct CheckCase {
    int targetX, targetY;
    const char* script;  // jumps to 30 ("yes") or falls through ("no")
    const char* printed;
  };
  const CheckCase cases[] = {
      {0, 0, "10 CheckTarget 30\n", "yes"},
      {10, 16, "10 CheckTarget 30 -PC\n", "yes"},
      {10, 15, "10 CheckTarget 30 -PC\n", "no"},
      {4, 7, "10 CheckTarget 30 -POS 4 7\n", "yes"},
      {4, 7, "10 CheckTarget 30 -POS 4 8 -PC\n", "no"},
      // The party's body is no creature of the map's list.
      {10, 16, "10 CheckTarget 30 -PC -CREATURE\n", "no"},
      {10, 16, "10 CheckTarget N30 -PC\n", "yes"},
      {0, 0, "10 StartCircleIterator PC 1\n15 SetTargetCircleIterator 90\n17 CheckTarget 30 -CILOS\n", "yes"},
      {0, 0, "10 CheckIncap 30\n", "no"},
      {0, 0, "10 Set PCDELAY 2\n15 CheckIncap 30\n", "yes"},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_NO_FATAL_FAILURE(Restart());
    game->scriptTargetX = static_cast<int16_t>(c.targetX);
    game->scriptTargetY = static_cast<int16_t>(c.targetY);
    ASSERT_NO_FATAL_FAILURE(Run(std::string(c.script) + "20 M no\n25 BREAK\n30 M yes\n"));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(script_test::Lines(printed), Lines{c.printed});
  }
  // A sleeping character cannot act.
  ASSERT_NO_FATAL_FAILURE(Restart());
  game->activeChar->body->asleep = 3;
  ASSERT_NO_FATAL_FAILURE(Run("10 CheckIncap 30\n20 M no\n25 BREAK\n30 M yes\n"));
  EXPECT_EQ(script_test::Lines(printed), Lines{"yes"});
}

TEST_F(IteratorCommandsTest, RefusalsEndTheRun) {
  const ScriptRefusal cases[] = {
      {"10 StartCircleIterator PC\n", "SCRIPT ERROR (StartCircleIterator): Argument underrun"},
      {"10 StartCircleIterator 3 1\n", "SCRIPT ERROR (StartCircleIterator): Invalid position 3"},
      {"10 StartCircleIterator PC 6\n", "SCRIPT ERROR (StartCircleIterator): Invalid range 6"},
      {"10 StartCircleIterator PC 0\n", "SCRIPT ERROR (StartCircleIterator): Invalid range 0"},
      {"10 SetTargetCircleIterator\n", "SCRIPT ERROR (SetTargetCircleIterator): Argument underrun"},
      {"10 SetTargetCircleIterator 90\n", "SCRIPT ERROR (SetTargetCircleIterator): Iterator not created"},
      {"10 StartCircleIterator PC 1\n11 SetTargetCircleIterator 1\n12 SetTargetCircleIterator 1\n"
       "13 SetTargetCircleIterator 1\n14 SetTargetCircleIterator 1\n15 SetTargetCircleIterator 1\n"
       "16 SetTargetCircleIterator 1\n17 SetTargetCircleIterator 1\n18 SetTargetCircleIterator 1\n"
       "19 SetTargetCircleIterator 77\n",
       "SCRIPT ERROR (SetTargetCircleIterator): Invalid tag 77"},
      // The script object is typed: a line is not taken for a circle.
      {"10 StartSLineIterator PC N 2\n15 SetTargetCircleIterator 90\n",
       "SCRIPT ERROR (SetTargetCircleIterator): Script object is of kind line iterator, not circle iterator"},
      {"10 StartSLineIterator PC N\n", "SCRIPT ERROR (StartSLineIterator): Argument underrun"},
      {"10 StartSLineIterator HERE N 2\n", "SCRIPT ERROR (StartSLineIterator): Invalid position HERE"},
      {"10 StartSLineIterator PC north 2\n", "SCRIPT ERROR (StartSLineIterator): Invalid direction north"},
      {"10 StartSLineIterator PC N 0\n", "SCRIPT ERROR (StartSLineIterator): Invalid distance 0"},
      {"10 StartSLineIterator PC N 2 -FAR\n", "SCRIPT ERROR (StartSLineIterator): Invalid option: -FAR"},
      {"10 SetTargetSLineIterator 90\n", "SCRIPT ERROR (SetTargetSLineIterator): Iterator not created"},
      {"10 CheckTarget\n", "SCRIPT ERROR (CheckTarget): Argument underrun"},
      {"10 CheckTarget 30 -CILOS\n", "SCRIPT ERROR (CheckTarget): Iterator not created"},
      {"10 CheckTarget 30 -VIEW\n", "SCRIPT ERROR (CheckTarget -VIEW): Argument underrun"},
      {"10 CheckTarget 30 -POS 1\n", "SCRIPT ERROR (CheckTarget -POS): Argument underrun"},
      {"10 CheckTarget 30 -NOT\n", "SCRIPT ERROR (CheckTarget): Invalid option: -NOT"},
      {"10 CheckTarget 77\n", "SCRIPT ERROR (CheckTarget): Invalid tag 77"},
      {"10 FXCircleIterator PC 2\n", "SCRIPT ERROR (FXCircleIterator): Argument underrun"},
      {"10 FXCircleIterator PC 9 -TILE 7\n", "SCRIPT ERROR (FXCircleIterator): Invalid range 9"},
      {"10 FXCircleIterator X 2 -TILE 7\n", "SCRIPT ERROR (FXCircleIterator): Invalid position X"},
      {"10 FXCircleIterator PC 2 -TILE\n", "SCRIPT ERROR (FXCircleIterator -TILE): Argument underrun"},
      {"10 FXCircleIterator PC 2 -SOUND\n", "SCRIPT ERROR (FXCircleIterator -SOUND): Argument underrun"},
      {"10 FXCircleIterator PC 2 -COLOR\n", "SCRIPT ERROR (FXCircleIterator): Invalid option: -COLOR"},
      {"10 FXCircleIteratorEx PC 2\n", "SCRIPT ERROR (FXCircleIteratorEx): Argument underrun"},
      {"10 FXCircleIteratorEx PC 0 -TILE 7\n", "SCRIPT ERROR (FXCircleIteratorEx): Invalid range 0"},
      {"10 FXCircleIteratorEx PC 2 -FXTYPE\n", "SCRIPT ERROR (FXCircleIteratorEx -FXTYPE): Argument underrun"},
      {"10 FXCircleIteratorEx PC 2 -COLOR 1 2\n", "SCRIPT ERROR (FXCircleIteratorEx -COLOR): Argument underrun"},
      {"10 FXCircleIteratorEx PC 2 -FTYPE\n", "SCRIPT ERROR (FXCircleIteratorEx -FTYPE): Argument underrun"},
      {"10 FXCircleIteratorEx PC 2 -WIDE\n", "SCRIPT ERROR (FXCircleIteratorEx): Invalid option: -WIDE"},
      {"10 CheckIncap\n", "SCRIPT ERROR (CheckIncap): Argument underrun"},
  };
  ExpectRefusals(cases);
}

TEST_F(IteratorCommandsTest, FXCircleIteratorShowsTheTileOverTheRings) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  ASSERT_NO_FATAL_FAILURE(Run("10 FXCircleIterator PC 2 -TILE 7 -SOUND 12\n"
                              "20 FXCircleIteratorEx TARGET 1 -FXTYPE 1 -TYPE 3 -COLOR 255 0 0 -SOUND 12\n"));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(demo_test::FaultLines(printed), Lines{});
}

}  // namespace
