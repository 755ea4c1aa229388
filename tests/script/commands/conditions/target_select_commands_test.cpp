// Choosing the script target on the demo's Vale (40 x 30, wrapping east to
// west, the party on the road at 10, 16): a direction key or the range
// cursor, the first-person facing and key, the zoom-map refusal, the cancel
// jump with ABORT, and the creature on the target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/objects.h"
#include "script/commands/conditions/condition_target_commands.h"
#include "script/commands/party/party_fixture.h"
#include "script/engine/script_engine.h"
#include "world/objects/object_list_support.h"

namespace {

using Lines = std::vector<std::string>;

// After the statement: "picked" when it goes on, "cancelled" at tag 80 and
// "zoom" at tag 90, or "aborted" at either when the statement left ABORT.
const char* const kJumps =
    "20 M picked\n25 BREAK\n80 CheckState ABORT 95\n82 M cancelled\n85 BREAK\n"
    "90 CheckState ABORT 95\n92 M zoom\n93 BREAK\n95 M aborted\n";
// The range cursor's first line, on the party's cell.
const char* const kCursorStart = "DIST: 0";

constexpr uint8_t kFirstPerson = 2;

struct PickCase {
  const char* statement;
  const char* keys;
  int zoom;
  uint8_t display, facing;
  Lines printed;
  int targetX, targetY;  // -1: left as it was
  uint8_t state;         // the run's last: ABORT when the statement ended it
};

// The keys reach the prompts as they do in the party tests.
class TargetSelectTest : public PartyScriptTest {
 protected:
  // A new game with the party at (10, 16) on a map without zoom-map combat
  // (the Vale's own is switched on where a case asks for it), the script
  // target off the party's cell.
  void Fresh(int zoom = 0, uint8_t display = 0, uint8_t facing = 0) {
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_EQ(game->partyColumn, 10);
    ASSERT_EQ(game->partyRow, 16);
    ASSERT_EQ(game->zoomAttack, 1);
    game->zoomAttack = static_cast<uint8_t>(zoom);
    if (display) game->displayType = display;
    game->partyFacing = facing;
    game->scriptTargetX = game->scriptTargetY = -1;
  }
  CGCreature* Wolf() { return ObjectAt<CGCreature>(game->creatures, 1); }
  // A new game, the case's keys queued, its statement run with the jump
  // tags after it, and what it picked checked.
  void RunPickCase(const PickCase& c);
};

void ExpectPick(const PickCase& c, const CGame* game, const std::string& printed, int result);

void TargetSelectTest::RunPickCase(const PickCase& c) {
  SCOPED_TRACE(c.statement);
  ASSERT_NO_FATAL_FAILURE(Fresh(c.zoom, c.display, c.facing));
  if (*c.keys) {
    ASSERT_NO_FATAL_FAILURE(QueueKeys(c.keys));
  }
  ASSERT_NO_FATAL_FAILURE(Run(std::string(c.statement) + "\n" + kJumps));
  ExpectPick(c, game, printed, result);
}

void ExpectPick(const PickCase& c, const CGame* game, const std::string& printed, int result) {
  EXPECT_EQ(result, 1);
  EXPECT_EQ(script_test::Lines(printed), c.printed);
  EXPECT_EQ(game->scriptTargetX, c.targetX);
  EXPECT_EQ(game->scriptTargetY, c.targetY);
  EXPECT_EQ(game->lastScriptState, c.state);
}

TEST_F(TargetSelectTest, SelectTargetPicksANeighbourOrACellAtRange) {
  const PickCase cases[] = {
      {"10 SelectTarget 80", "key UP\n", 0, 0, 0, {"-NORTHpicked"}, 10, 15, kScriptNorm},
      {"10 SelectTarget 80 0", "key DOWN\n", 0, 0, 0, {"-SOUTHpicked"}, 10, 17, kScriptNorm},
      // No direction: the cancel tag, with ABORT.
      {"10 SelectTarget 80", "key SPACE\n", 0, 0, 0, {"-NOT HERE!", "aborted"}, -1, -1, kScriptNorm},
      // Tag 0 ends the script.
      {"10 SelectTarget 0", "key SPACE\n", 0, 0, 0, {"-NOT HERE!"}, -1, -1, kScriptAbort},
      // The first-person view aims ahead without a key.
      {"10 SelectTarget 80", "", 0, kFirstPerson, 1, {"picked"}, 11, 16, kScriptNorm},
      // The cursor within range: two steps east and Enter; Escape cancels.
      {"10 SelectTarget 80 3",
       "key RIGHT\nkey RIGHT\nkey RETURN\n",
       0, 0, 0,
       {"-", kCursorStart, "CMD: EAST", "DIST: 1", "CMD: EAST", "DIST: 2", "CMD: picked"},
       12, 16, kScriptNorm},
      {"10 SelectTarget 80 3", "key ESCAPE\n", 0, 0, 0, {"-", kCursorStart, "CMD: aborted"}, -1, -1, kScriptNorm},
      // NOZOOM refuses on a map with zoom-map combat, with the state as it was.
      {"10 SelectTarget 80 0 NOZOOM 90", "", 1, 0, 0, {"-NOT HERE!", "zoom"}, -1, -1, kScriptNorm},
      {"10 SelectTarget 80 0 NOZOOM", "", 1, 0, 0, {"-NOT HERE!", "cancelled"}, -1, -1, kScriptNorm},
      {"10 SelectTarget 80 0 NOZOOM 90", "key LEFT\n", 0, 0, 0, {"-WESTpicked"}, 9, 16, kScriptNorm},
      // Another third argument is no refusal.
      {"10 SelectTarget 80 0 ZOOM 90", "key LEFT\n", 1, 0, 0, {"-WESTpicked"}, 9, 16, kScriptNorm},
  };
  for (const PickCase& c : cases) ASSERT_NO_FATAL_FAILURE(RunPickCase(c));
}

// West of column 0 is the last column of the row; the north edge is no way.
TEST_F(TargetSelectTest, SelectTargetAcrossTheMapsEdges) {
  ASSERT_NO_FATAL_FAILURE(Fresh());
  game->partyColumn = 0;
  ASSERT_NO_FATAL_FAILURE(QueueKeys("key LEFT\n"));
  ASSERT_NO_FATAL_FAILURE(Run(std::string("10 SelectTarget 80\n") + kJumps));
  EXPECT_EQ(game->scriptTargetX, 39);
  EXPECT_EQ(game->scriptTargetY, 16);
  EXPECT_EQ(script_test::Lines(printed), Lines{"-WESTpicked"});

  ASSERT_NO_FATAL_FAILURE(Fresh());
  game->partyRow = 0;
  ASSERT_NO_FATAL_FAILURE(QueueKeys("key UP\n"));
  ASSERT_NO_FATAL_FAILURE(Run(std::string("10 SelectTarget 80\n") + kJumps));
  EXPECT_EQ(game->scriptTargetX, -1);
  EXPECT_EQ(script_test::Lines(printed), (Lines{"-NORTH", "NOT HERE!", "aborted"}));
}

TEST_F(TargetSelectTest, SelectTargetExTakesItsOptions) {
  const PickCase cases[] = {
      {"10 SelectTargetEx -TAG 80", "key UP\n", 0, 0, 0, {"-NORTHpicked"}, 10, 15, kScriptNorm},
      {"10 SelectTargetEx -TAG 80", "key SPACE\n", 0, 0, 0, {"-NOT HERE!", "aborted"}, -1, -1, kScriptNorm},
      // Without -TAG a cancel ends the script.
      {"10 SelectTargetEx", "key SPACE\n", 0, 0, 0, {"-NOT HERE!"}, -1, -1, kScriptAbort},
      {"10 SelectTargetEx -RANGE 2",
       "key UP\nkey RETURN\n",
       0, 0, 0,
       {"-", kCursorStart, "CMD: NORTH", "DIST: 1", "CMD: picked"},
       10, 15, kScriptNorm},
      {"10 SelectTargetEx -RANGE 2 -TAG 80",
       "key ESCAPE\n",
       0, 0, 0,
       {"-", kCursorStart, "CMD: aborted"},
       -1, -1, kScriptNorm},
      // -FPMODE 1 in the first-person view: one key, relative to the facing
      // (east here): up is ahead, space the party's own cell; the other
      // arrows are read as no key.
      {"10 SelectTargetEx -FPMODE 1 -TAG 80", "key UP\n", 0, kFirstPerson, 1, {"-AHEADpicked"}, 11, 16, kScriptNorm},
      {"10 SelectTargetEx -FPMODE 1 -TAG 80", "key SPACE\n", 0, kFirstPerson, 1, {"-HEREpicked"}, 10, 16, kScriptNorm},
      {"10 SelectTargetEx -FPMODE 1 -TAG 80", "key LEFT\n", 0, kFirstPerson, 1, {"-NOTHING!", "aborted"}, -1, -1,
       kScriptNorm},
      {"10 SelectTargetEx -FPMODE 1 -TAG 80", "key RIGHT\n", 0, kFirstPerson, 1, {"-NOTHING!", "aborted"}, -1, -1,
       kScriptNorm},
      {"10 SelectTargetEx -FPMODE 1 -TAG 80", "key DOWN\n", 0, kFirstPerson, 1, {"-NOTHING!", "aborted"}, -1, -1,
       kScriptNorm},
      {"10 SelectTargetEx -FPMODE 1 -TAG 80", "key A\n", 0, kFirstPerson, 1, {"-NOTHING!", "aborted"}, -1, -1,
       kScriptNorm},
      {"10 SelectTargetEx -FPMODE 1", "key A\n", 0, kFirstPerson, 1, {"-NOTHING!"}, -1, -1, kScriptAbort},
      // Without it the facing decides, with no key.
      {"10 SelectTargetEx -TAG 80", "", 0, kFirstPerson, 2, {"picked"}, 10, 17, kScriptNorm},
      // -FPMODE 1 means nothing in the overhead view.
      {"10 SelectTargetEx -FPMODE 1 -TAG 80", "key RIGHT\n", 0, 0, 0, {"-EASTpicked"}, 11, 16, kScriptNorm},
      // -NOZOOM acts where it stands: the options after it are not read.
      {"10 SelectTargetEx -TAG 80 -NOZOOM 90", "", 1, 0, 0, {"-NOT HERE!", "zoom"}, -1, -1, kScriptNorm},
      {"10 SelectTargetEx -NOZOOM 90 -BOGUS", "", 1, 0, 0, {"-NOT HERE!", "zoom"}, -1, -1, kScriptNorm},
      {"10 SelectTargetEx -NOZOOM 90 -TAG 80", "key UP\n", 0, 0, 0, {"-NORTHpicked"}, 10, 15, kScriptNorm},
  };
  for (const PickCase& c : cases) ASSERT_NO_FATAL_FAILURE(RunPickCase(c));
}

// The error path: the lines before it (the message last), the line report,
// the runner's failure and nothing after the statement.
TEST_F(TargetSelectTest, Refusals) {
  struct Case {
    const char* script;
    const char* keys;
    int zoom;
    uint8_t display;
    Lines printed;  // before the line report
  };
  const Case cases[] = {
      {"10 SelectTarget\n", "", 0, 0, {"SCRIPT ERROR (SelectTarget): Argument underrun"}},
      {"10 SelectTarget 70\n", "key SPACE\n", 0, 0, {"-NOT HERE!", "SCRIPT ERROR (SelectTarget): Invalid tag 70"}},
      {"10 SelectTarget 80 0 NOZOOM 70\n80 M cancelled\n", "", 1, 0,
       {"-NOT HERE!", "SCRIPT ERROR (SelectTarget): Invalid tag 70"}},
      {"10 SelectTarget 80 3\n", "", 0, kFirstPerson, {"SCRIPT ERROR (SelectTarget): Range unsupported for FP"}},
      {"10 SelectTargetEx -TAG\n", "", 0, 0, {"SCRIPT ERROR (SelectTargetEx -TAG): Argument underrun"}},
      {"10 SelectTargetEx -RANGE\n", "", 0, 0, {"SCRIPT ERROR (SelectTargetEx -RANGE): Argument underrun"}},
      {"10 SelectTargetEx -NOZOOM\n", "", 1, 0, {"SCRIPT ERROR (SelectTargetEx -NOZOOM): Argument underrun"}},
      {"10 SelectTargetEx -FPMODE\n", "", 0, 0, {"SCRIPT ERROR (SelectTargetEx -FPMODE): Argument underrun"}},
      {"10 SelectTargetEx -RANGES 2\n", "", 0, 0, {"SCRIPT ERROR (SelectTargetEx): Invalid option: -RANGES"}},
      {"10 SelectTargetEx -NOZOOM 90 -BOGUS\n", "", 0, 0, {"SCRIPT ERROR (SelectTargetEx): Invalid option: -BOGUS"}},
      {"10 SelectTargetEx -NOZOOM 70\n", "", 1, 0,
       {"-NOT HERE!", "SCRIPT ERROR (SelectTargetEx -NOZOOM): Invalid tag 70"}},
      {"10 SelectTargetEx -TAG 70\n", "key SPACE\n", 0, 0,
       {"-NOT HERE!", "SCRIPT ERROR (SelectTargetEx): Invalid tag 70"}},
      {"10 SetAttackTargetCreature\n", "", 0, 0, {"SCRIPT ERROR (SetAttackTargetCreature): Argument underrun"}},
      {"10 SetAttackTargetCreature 70\n", "", 0, 0,
       {"--MISS", "SCRIPT ERROR (SetAttackTargetCreature): Invalid tag 70"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_NO_FATAL_FAILURE(Fresh(c.zoom, c.display));
    if (*c.keys) {
      ASSERT_NO_FATAL_FAILURE(QueueKeys(c.keys));
    }
    ASSERT_NO_FATAL_FAILURE(Run(std::string(c.script) + "99 M never\n"));
    EXPECT_EQ(result, 0);
    Lines lines = script_test::Lines(printed);
    ASSERT_EQ(lines.size(), c.printed.size() + 2) << printed;
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<long>(c.printed.size())), c.printed);
    EXPECT_EQ(lines[c.printed.size()].substr(0, 19), "SCRIPT ERROR: Line ");
    EXPECT_EQ(lines.back(), "ERROR (RunScript): Could not run script");
  }
}

// SelectTargetEx refuses a range in the first-person view as SelectTarget does.
TEST_F(TargetSelectTest, RangeIsRefusedInTheFirstPersonView) {
  ASSERT_NO_FATAL_FAILURE(Fresh(0, kFirstPerson));
  ASSERT_NO_FATAL_FAILURE(Run("10 SelectTargetEx -RANGE 2\n99 M never\n"));
  EXPECT_EQ(result, 0);
  const Lines lines = script_test::Lines(printed);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].substr(lines[0].find(')')), "): Range unsupported for FP");
}

TEST_F(TargetSelectTest, SetAttackTargetCreatureTakesTheCreatureOnTheTarget) {
  struct Case {
    int x, y;        // the script target
    uint8_t aiMode;  // the wolf's, 0 as it is (HOSTILE)
    bool found;
    int reputation;  // the map's change
    Lines printed;
  };
  const Case cases[] = {
      {20, 7, 0, true, 0, {"picked"}},
      // Beyond the east edge lies the west of the same row.
      {60, 7, 0, true, 0, {"picked"}},
      // A peaceful creature attacked costs the party its standing.
      {20, 7, 5, true, -100, {"picked"}},
      // An empty cell, and Jory, whom no one fights.
      {21, 7, 0, false, 0, {"--MISS", "cancelled"}},  // the state stays
      {15, 18, 0, false, 0, {"--MISS", "cancelled"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " mode " << int{c.aiMode});
    ASSERT_NO_FATAL_FAILURE(Fresh());
    ASSERT_NE(Wolf(), nullptr);
    ASSERT_EQ(Wolf()->head.x, 20);
    ASSERT_EQ(Wolf()->head.y, 7);
    ASSERT_NE(game->mapGameData, nullptr);
    if (c.aiMode) Wolf()->aiMode = c.aiMode;
    const int reputation = game->mapGameData->pcRep;
    game->scriptCreature = nullptr;
    game->scriptTargetX = static_cast<int16_t>(c.x);
    game->scriptTargetY = static_cast<int16_t>(c.y);
    ASSERT_NO_FATAL_FAILURE(Run(std::string("10 SetAttackTargetCreature 80\n") + kJumps));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(script_test::Lines(printed), c.printed);
    EXPECT_EQ(game->scriptCreature.Get(), c.found ? Wolf() : nullptr);
    EXPECT_EQ(game->mapGameData->pcRep - reputation, c.reputation);
  }
}

}  // namespace
