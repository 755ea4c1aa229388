// The turn cycle on a new demo game: which commands cost a turn and how
// many prompts they leave, automatic turns and the sleeping character's
// loop guard, extra turns that freeze the world, the winning checks and a
// creature pass whose kill-result script removes creatures.
#include "world/turns/turn_cycle.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/containers/vp_list.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/byte_lists.h"
#include "gamedata/objects/objects.h"
#include "script/dispatch/script_call.h"
#include "script/script_game_fixture.h"
#include "ui/game_ui.h"
#include "world/objects/creature_list.h"
#include "world/turns/turn_game_fixture.h"
#include "world/turns/turn_timers.h"
#include "world/turns/world_upkeep.h"

namespace {

constexpr uint16_t kVenomEffect = 4;  // a POWER effect of the demo's effects.dat
// A seed whose first 500 draws hold no roll of 100 on a d100, so no saving
// throw succeeds critically while these tests run.
constexpr uint32_t kNoCriticalSeed = 16;

class TurnCycleTest : public TurnGameTest {
 protected:
  void SetUp() override {
    TurnGameTest::SetUp();
    game = nullptr;
  }
  // The demo's new game with the creatures held still and no random
  // encounters, so that only the cycle itself acts.
  void StartQuietGame() {
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    game->ui = &ui;
    QuietWorld();
    SeedRandomWith(kNoCriticalSeed);
  }
  // The character falls asleep under a power whose save it cannot make.
  void PutCharacterToSleep() {
    Body()->asleep = kVenomEffect;
    Body()->sleep[0] = 0;
    Body()->sleep[1] = 255;
    game->activeChar->pcFlags |= kPCSleepEx;
  }
  CGCreature* Creature(int index) const { return static_cast<CGCreature*>(game->creatures->GetAt(index - 1)); }

  CGameUIControl ui;
};

// Each command's world turns, counted by the meal counter, and its prompts.
TEST_F(TurnCycleTest, OnlyCommandsThatTakeATurnAdvanceTheWorldAndEachPromptsOnce) {
  struct Case {
    const char* name;
    std::function<int(CGame*)> command;
    int worldTurns;
  };
  const std::vector<Case> cases = {
      {"pass", [](CGame* g) { return g->PassTurn(); }, 1},
      {"illegal command", [](CGame* g) { return g->IllegalCommand(); }, 0},
      {"end of turn", [](CGame* g) { return EndPlayerTurn(g); }, 1},
      {"end of turn with two automatic turns", [](CGame* g) { g->autoTurns = 2; return EndPlayerTurn(g); }, 3},
      {"end of turn with a fast automatic turn", [](CGame* g) { g->autoTurns = 1, g->fastAutoTurns = 1; return EndPlayerTurn(g); }, 2},
  };
  ASSERT_NO_FATAL_FAILURE(StartQuietGame());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = game->foodCounter;
    std::string printed = Run([&] { EXPECT_EQ(c.command(game), 1); });
    EXPECT_EQ(game->foodCounter - before, c.worldTurns);
    EXPECT_EQ(Count(printed, "CMD: "), 1) << printed;
    EXPECT_EQ(printed.substr(printed.size() - 5), "CMD: ");
    EXPECT_EQ(game->autoTurns, 0);
    EXPECT_EQ(game->fastAutoTurns, 0);
    EXPECT_EQ(game->playing, 1);
  }
}

TEST_F(TurnCycleTest, ASleepingCharacterIsAskedEveryEightTurnsAndYesEndsPlay) {
  ASSERT_NO_FATAL_FAILURE(StartQuietGame());
  PutCharacterToSleep();
  // The second answer waits out the eight turns after the first.
  QueueKeys("key N\nwait 10000\nkey Y\n");
  const std::string printed = Run([&] { EXPECT_EQ(EndPlayerTurn(game), 1); });
  // The first question after nine turns asleep, the next eight later.
  const std::string question = "Turn looping has reached 8; quit? ";
  const size_t first = printed.find(question);
  ASSERT_NE(first, std::string::npos) << printed;
  const size_t second = printed.find(question, first + 1);
  ASSERT_NE(second, std::string::npos) << printed;
  EXPECT_EQ(Count(printed.substr(0, first), "You are asleep!"), 9);
  EXPECT_EQ(Count(printed.substr(first, second - first), "You are asleep!"), 8);
  EXPECT_EQ(printed.substr(first + question.size(), 3), "NO\n");
  EXPECT_EQ(printed.substr(second + question.size()), "YES\n");
  EXPECT_EQ(game->playing, 0);
  EXPECT_EQ(ui.requestPending, 1);
  EXPECT_EQ(ui.gameEnded, 1);
  EXPECT_EQ(ui.saveOffered, 0);
  EXPECT_EQ(Count(printed, "CMD: "), 0);
}

TEST_F(TurnCycleTest, ASleeperWakesAtTheTurnLimitAndThenGetsThePrompt) {
  ASSERT_NO_FATAL_FAILURE(StartQuietGame());
  PutCharacterToSleep();
  Body()->sleep[0] = 60;  // four more turns asleep
  const std::string printed = Run([&] { EXPECT_EQ(EndPlayerTurn(game), 1); });
  EXPECT_EQ(Count(printed, "You are asleep!"), 5);
  EXPECT_NE(printed.find("You are asleep!\nYou wake up!\n"), std::string::npos) << printed;
  EXPECT_EQ(Body()->asleep, 0);
  EXPECT_EQ(game->activeChar->pcFlags & kPCSleepEx, 0);
  EXPECT_EQ(game->playing, 1);
  EXPECT_EQ(Count(printed, "CMD: "), 1);
}

TEST_F(TurnCycleTest, DarknessIsAnnouncedEveryWorldTurnButNotDuringAutomaticTurns) {
  ASSERT_NO_FATAL_FAILURE(StartQuietGame());
  game->mapGameData->dark = 1;
  game->lightPoints = 0;
  std::string printed = Run([&] {
    EndPlayerTurn(game);
    EndPlayerTurn(game);
  });
  EXPECT_EQ(Count(printed, "IT'S DARK!"), 2);
  EXPECT_EQ(game->dark, 1);
  game->autoTurns = 2;
  printed = Run([&] { EndPlayerTurn(game); });
  EXPECT_EQ(Count(printed, "IT'S DARK!"), 1) << "three world turns, two of them automatic";
}

TEST_F(TurnCycleTest, ExtraTurnsFreezeTheWorldAndCountDownOncePerPlayerTurn) {
  ASSERT_NO_FATAL_FAILURE(StartQuietGame());
  game->npcAI = 1;
  game->lightPoints = 5;
  game->currentWind = 2;
  game->windCountdown = 0;
  // A creature held by every counter the world turn runs down.
  CGCreature* wolf = Creature(1);
  ASSERT_NE(wolf, nullptr);
  wolf->head.state = 0;
  wolf->aiMode = 1;  // INACTIVE: it stays where it is
  wolf->armsParalysed = 5;
  game->extraTurns = 2;
  const int food = game->foodCounter, timer = game->lightTimer, light = game->lightPoints;
  const int x = wolf->head.x, y = wolf->head.y;
  std::string printed = Run([&] { EndPlayerTurn(game); });
  EXPECT_EQ(game->extraTurns, 1);
  EXPECT_EQ(Count(printed, "CMD: "), 1);
  Run([&] { EndPlayerTurn(game); });
  EXPECT_EQ(game->extraTurns, 0);
  EXPECT_EQ(game->foodCounter, food);
  EXPECT_EQ(game->lightTimer, timer);
  EXPECT_EQ(game->lightPoints, light);
  EXPECT_EQ(game->currentWind, 2);
  EXPECT_EQ(game->windCountdown, 0);
  EXPECT_EQ(wolf->armsParalysed, 5);
  EXPECT_EQ(wolf->head.x, x);
  EXPECT_EQ(wolf->head.y, y);
  // Time moves again.
  Run([&] { EndPlayerTurn(game); });
  EXPECT_EQ(game->foodCounter, food + 1);
  EXPECT_EQ(game->windCountdown, 1);
  EXPECT_EQ(wolf->armsParalysed, 4);
}

TEST_F(TurnCycleTest, AKillWinIsNoticedAtTheNextWorldTurnAfterTheKillResultScript) {
  PutDataFile("script90.dat", "SCRIPT: 1\n10 M \"The wolf's howl fades.\"\nEND\n");
  PutDataFile("script-win.dat", "SCRIPT: 1\n10 M \"Songs are sung of you.\"\nEND\n");
  ASSERT_NO_FATAL_FAILURE(StartQuietGame());
  CGCreature* wolf = Creature(1);
  ASSERT_NE(wolf, nullptr);
  wolf->def->killScript = 90;
  game->winKind = kWinKill;
  game->winID = wolf->defID;
  std::string printed = Run([&] { EXPECT_EQ(CheckKillResult(game, wolf), 1); });
  EXPECT_EQ(printed, "The wolf's howl fades.\n");
  EXPECT_EQ(game->won, 1);
  EXPECT_EQ(game->playing, 1) << "the game ends at the next win check";
  EXPECT_EQ(game->scriptCreature.Get(), nullptr);
  printed = Run([&] { EXPECT_EQ(EndPlayerTurn(game), 1); });
  EXPECT_EQ(printed, "You have won!\nSongs are sung of you.\n");
  EXPECT_EQ(game->playing, 0);
  EXPECT_EQ(game->partyDrawn, 0);
  EXPECT_EQ(ui.gameEnded, 1);
  EXPECT_EQ(ui.saveOffered, 1);
}

TEST_F(TurnCycleTest, AFlagWinEndsTheGameBeforeAnythingElseMoves) {
  ASSERT_NO_FATAL_FAILURE(StartQuietGame());
  ASSERT_EQ(game->winKind, kWinFlag);  // the demo's WIN: FLAG 3
  ASSERT_NE(game->activeChar->flags, nullptr);
  game->activeChar->flags->Set(game->winID, 1);
  const int food = game->foodCounter;
  const std::string printed = Run([&] { EXPECT_EQ(EndPlayerTurn(game), 1); });
  EXPECT_EQ(printed.rfind("You have won!\n", 0), 0u) << printed;
  EXPECT_EQ(game->foodCounter, food);
  EXPECT_EQ(game->playing, 0);
  EXPECT_EQ(Count(printed, "CMD: "), 0);
}

TEST_F(TurnCycleTest, ACharacterWithoutHitPointsDiesAndPlayEnds) {
  ASSERT_NO_FATAL_FAILURE(StartQuietGame());
  Body()->hp = 0;
  const std::string printed = Run([&] { EXPECT_EQ(EndPlayerTurn(game), 1); });
  EXPECT_NE(printed.find("Aldric is dead!\n"), std::string::npos) << printed;
  EXPECT_EQ(game->playing, 0);
  EXPECT_EQ(ui.gameEnded, 1);
  EXPECT_EQ(Count(printed, "CMD: "), 0);
  Run([&] { EXPECT_EQ(CheckPartyDead(game), 1); });
}

TEST_F(TurnCycleTest, ADestroyedVehicleWithoutEscapeCraftKillsTheCharacter) {
  ASSERT_NO_FATAL_FAILURE(StartQuietGame());
  CGVehicleDef boat;
  boat.head.SetName("Rowing Boat");
  boat.hpMax = 10;
  CGVehicle* vehicle = new CGVehicle;
  vehicle->SetDef(1, &boat);
  vehicle->hp = 0;
  game->activeChar->vehicle = vehicle;  // the character owns it
  const std::string printed = Run([&] { EXPECT_EQ(EndPlayerTurn(game), 1); });
  EXPECT_NE(printed.find("Your Rowing Boat has been destroyed!\nChecking for escape craft...\n"), std::string::npos)
      << printed;
  EXPECT_NE(printed.find("Aldric is dead!\n"), std::string::npos) << printed;
  EXPECT_EQ(game->playing, 0);
  game->activeChar->vehicle = nullptr;
  delete vehicle;  // before its definition
}

// The kill-result script of a poisoned wolf removes the next wolf in the
// list: the pass goes on over what is left and never touches the removed
// creature (the sanitizer build would report it).
int RemoveSecondWolf(CScriptCall& call) {
  if (auto* wolf = static_cast<CGCreature*>(call.game->creatures->GetAt(1))) RemoveCreature(call.game, wolf);
  return 1;
}

TEST_F(TurnCycleTest, ACreaturePassSkipsCreaturesAKillScriptRemoved) {
  PutDataFile("script91.dat", "SCRIPT: 1\n10 SetCreature 1 0\nEND\n");
  ASSERT_NO_FATAL_FAILURE(StartQuietGame());
  script_test::StandIn removal("SetCreature", RemoveSecondWolf);
  game->npcAI = 1;
  CGCreature* first = Creature(1);
  CGCreature* third = Creature(3);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(third, nullptr);
  for (CGCreature* wolf : {first, Creature(2), third}) wolf->aiMode = 1;  // INACTIVE
  first->def->killScript = 91;
  first->poisoned = kVenomEffect;
  first->hp = 1;
  game->poisonDurationRate = 0;  // poison bites every turn
  third->armsParalysed = 3;
  Run([&] { EXPECT_EQ(RunCreatureTurns(game, 1), CreaturePass::kDone); });
  EXPECT_EQ(game->creatures->GetAt(0), nullptr) << "the poisoned wolf died";
  EXPECT_EQ(game->creatures->GetAt(1), nullptr) << "its script removed the next";
  EXPECT_EQ(Creature(3), third);
  EXPECT_EQ(third->armsParalysed, 2) << "the pass reached the creature after the removed ones";
  EXPECT_EQ(game->creatureTurnIndex, 0);
}

}  // namespace

namespace {

// A creature whose AI mode is 0 is reported and passed over: the creatures
// after it still take their turn and the player gets the prompt.
TEST_F(TurnCycleTest, ACreatureWithoutAnAIModeIsReportedAndTheTurnGoesOn) {
  ASSERT_NO_FATAL_FAILURE(StartQuietGame());
  game->npcAI = 1;
  CGCreature* broken = Creature(1);
  CGCreature* next = Creature(2);
  ASSERT_NE(broken, nullptr);
  ASSERT_NE(next, nullptr);
  broken->aiMode = 0;
  next->aiMode = 1;  // INACTIVE
  next->armsParalysed = 3;
  std::string out = Run([&] { EXPECT_EQ(RunCreatureTurns(game, 1), CreaturePass::kDone); });
  EXPECT_NE(out.find("ERROR (DoCreatureAction): Invalid AI mode 0"), std::string::npos) << out;
  EXPECT_EQ(next->armsParalysed, 2);
  out = Run([&] { EXPECT_EQ(game->PassTurn(), 1); });
  EXPECT_NE(out.find("CMD: "), std::string::npos) << out;
}

}  // namespace
