// Play as a player plays it: the demo started headless in the game directory
// (BENCH_GAME_DIR), a new game with the default character, then keys handed
// to the game one unit of work at a time while it waits at its prompt. Each
// iteration is one plain step on the Vale, or one map change through
// Brookholm's gate (in, or out over the town's border); each row checks that
// the party stood where its keys took it, and the map change counts its trips
// to the disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "bench_support.h"
#include "display/maps/map.h"
#include "framework/app_shell.h"
#include "framework/utilities/utilities.h"
#include "gamedata/tables/encounter_table.h"
#include "platform/launch_options.h"
#include "platform/save_sync.h"
#include "platform/startup.h"
#include "ui/game_ui.h"
#include "world/game/game.h"

namespace {

// A new game (the party starts below Brookholm's gate), then one step north
// onto the gate, or one south onto the road along the Vale.
constexpr const char* kToTheGate = "key 1\nkey Y\nwait 2000\nkey UP\nwait 500\n";
constexpr const char* kToTheRoad = "key 1\nkey Y\nwait 2000\nkey DOWN\nwait 500\n";
// A map change may make one commit of the staged save: two trips to the disk.
constexpr uint64_t kSyncsPerMapChange = 2;

struct Where {
  int map = 0, column = 0, row = 0;
  bool operator==(const Where&) const = default;
};

// What the game's hooks share with the benchmark: the running game, and the
// next piece of work, given each time the key script is played out.
struct Play {
  benchmark::State* state = nullptr;
  int (*next)(Play* play) = nullptr;
  CGameUI* ui = nullptr;
  int started = 0;
  int failed = 0;
  int done = 0;  // the work is over: the run ends as a played-out script ends it
  Where gate, town, townSouth, road, east;
  int step = 0;  // the iterations' own count, for the alternation
  int paused = 0;
  uint64_t syncsAtStart = 0;
  int64_t mapChanges = 0;

  CGame* Game() const { return ui ? ui->Game() : nullptr; }
  Where Now() const {
    CGame* game = Game();
    if (!game || !game->map) return Where{};
    return Where{game->map->id, game->partyColumn, game->partyRow};
  }
  // No random encounters and no creature moving, so that every iteration
  // does the same work and no step is blocked or turned into a battle.
  void HoldWorldStill() {
    CGame* game = Game();
    if (!game) return;
    game->npcAI = 0;
    delete game->encounters;
    game->encounters = nullptr;
  }
  // The party never comes to its next meal, which would run out over
  // thousands of steps.
  void KeepFed() {
    if (CGame* game = Game()) game->foodCounter = 0;
  }
  int Fail(const char* why) {
    if (!failed) state->SkipWithError(why);
    failed = done = 1;
    return 0;
  }
  // The next unit of work while the benchmark wants more.
  int KeepRunning() {
    KeepFed();
    if (!done && !state->KeepRunning()) done = 1;
    return !done;
  }
};

Play* g_play = nullptr;

int StartGame(const char*) {
  SeedRandom();
  g_play->ui = new CGameUI();
  if (!g_play->ui->Init()) return 0;
  g_play->started = 1;
  plat::SetScriptEndHook(
      [](void* context) {
        Play* play = static_cast<Play*>(context);
        return play->done ? 0 : play->next(play);
      },
      g_play);
  return 1;
}

void EndGame() {
  delete g_play->ui;
  g_play->ui = nullptr;
}

// The demo played with the work the next function hands out; 0 when the
// game could not be started there.
int RunDemo(benchmark::State& state, const char* start, int (*next)(Play*)) {
  const char* dir = getenv("BENCH_GAME_DIR");
  if (!dir || chdir(dir) != 0) {
    state.SkipWithError("BENCH_GAME_DIR names no game directory");
    return 0;
  }
  Play play;
  play.state = &state;
  play.next = next;
  g_play = &play;
  LaunchOptions options;
  options.headless = 1;
  options.keyScript = start;
  RunExeMain(StartGame, EndGame, &options, "");
  g_play = nullptr;
  if (!play.started) state.SkipWithError("the demo did not start");
  if (!play.failed && play.mapChanges > 0) {
    const double syncs = static_cast<double>(plat::DiskSyncCount() - play.syncsAtStart);
    state.counters["syncs_per_map_change"] = syncs / static_cast<double>(play.mapChanges);
    if (syncs > static_cast<double>(kSyncsPerMapChange * play.mapChanges))
      state.SkipWithError("a map change made more than two trips to the disk");
  }
  return play.started && !play.failed;
}

// Steps east and back west along the road: every iteration moves the party
// one cell.
int NextStep(Play* play) {
  const Where now = play->Now();
  if (play->step == 0) {
    if (!now.map) return play->Fail("the game did not start");
    play->HoldWorldStill();
    play->road = now;
    play->east = Where{now.map, now.column + 1, now.row};
  } else if (!(now == (play->step % 2 ? play->east : play->road))) {
    return play->Fail("the party did not step where it was sent");
  }
  if (!play->KeepRunning()) return 0;
  plat::HeadlessAppendScript(play->step++ % 2 ? "key LEFT\n" : "key RIGHT\n");
  return 1;
}

void BM_PlainStep(benchmark::State& state) { RunDemo(state, kToTheRoad, NextStep); }
BENCHMARK(BM_PlainStep)->Unit(benchmark::kMillisecond)->Apply(IterationsFromEnvironment);

// Through the gate into Brookholm, then out: a step south inside the town
// (not timed) and the step south over its border, whose question is
// answered yes. Iterations alternate in and out.
int NextMapChange(Play* play) {
  const Where now = play->Now();
  if (play->paused) {
    // The step inside the town is done: on to the border.
    if (!(now == play->townSouth)) return play->Fail("the party did not step south inside the town");
    play->paused = 0;
    play->state->ResumeTiming();
    plat::HeadlessAppendScript("key DOWN\nkey Y\n");
    return 1;
  }
  if (play->step == 0) {
    if (!now.map) return play->Fail("the game did not start");
    play->HoldWorldStill();
    play->gate = now;
    play->syncsAtStart = plat::DiskSyncCount();
  } else if (play->step % 2) {
    if (now.map == play->gate.map) return play->Fail("the party did not pass through the gate");
    if (play->step == 1) play->town = now, play->townSouth = Where{now.map, now.column, now.row + 1};
    if (!(now == play->town)) return play->Fail("the party did not enter the town at its start");
    ++play->mapChanges;
  } else {
    if (!(now == play->gate)) return play->Fail("the party did not leave the town for the road before its gate");
    ++play->mapChanges;
  }
  if (!play->KeepRunning()) return 0;
  if (play->step++ % 2 == 0) {
    plat::HeadlessAppendScript("key UP\n");
  } else {
    play->state->PauseTiming();
    play->paused = 1;
    plat::HeadlessAppendScript("key DOWN\n");
  }
  return 1;
}

void BM_MapChange(benchmark::State& state) { RunDemo(state, kToTheGate, NextMapChange); }
BENCHMARK(BM_MapChange)->Unit(benchmark::kMillisecond)->Apply(IterationsFromEnvironment);

}  // namespace
