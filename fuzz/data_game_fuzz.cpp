// What the demo's definition files make the game do: one file of the demo's
// data set is replaced by the input before a new game starts, and a fixed
// script then plays a level-up, treasure, effects, a skirmish fought for a
// few turns, and a change of map and back, one level at first. The first byte chooses the file
// (kFiles), the rest is its new text; the seeds are the demo's own files.
// A run fails on a sanitizer report, a crash, a leak, an allocation past
// -rss_limit_mb, an input slower than -timeout (a repeat or a size from the
// file that nothing bounds), or a broken invariant after it (as the script
// target's, fuzz/script_game/game_session.h: the object map, the party's
// place, a most of hit points that fits the hit points' field) after any statement of the play,
// or a failed check of the whole game's state or of its save loaded back
// after the play (CheckStateAndSave).
//
// TARQUELL_FUZZ_SEEDS=DIR writes the seeds (each file of kFiles behind its
// byte) and ends. TARQUELL_FUZZ_REPRO=DIR with an input on the command line
// writes DIR/DATA1/<the file> and DIR/repro.keys, replayed as the script
// target's are (fuzz/script_game_fuzz.cpp).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "gamedata/character/character.h"
#include "script/engine/script_engine.h"
#include "script_game/game_session.h"
#include "world/game/game.h"

namespace {

using game_fuzz::GameSession;
namespace fs = std::filesystem;

const char* const kFiles[] = {"objdefs.dat",  "effects.dat",  "classes.dat", "treasureex.dat", "treasure.dat",
                              "TILESET.dat",  "VMTILESET.dat", "egroup1.dat", "enctab1.dat",    "cspells.dat",
                              "resistance.dat", "Terrain.dat", "stores.dat",  "map1.dat",       "MAPSET.dat",
                              "SSET.dat",     "VFSET.dat",    "zoommapdef0.dat"};
constexpr size_t kFileCount = std::size(kFiles);

// The fixed play: what the definitions are used for.
const char* const kPlay[] = {
    "Give XP 200 -SHOW", "Give XP 5000", "Give XP 50000",    "Treasure 1", "Treasure 2", "Treasure 3", "Treasure 4",
    "Treasure 5",         "Effect 1",         "Effect 2",   "Effect 3",   "GiveItem 4 1", "EnterZM -REDRAW",
    "CreateZMEnemies -CTYPE 1 -EGTAB 1 -DIRPOS N", "ExitZM", "Teleport 2 12 16", "Teleport 1 10 15"};

// The play, each statement written into the reproducer as the script
// console's keys when it runs, with the keys its prompts took after it.
void Play(CGame* game) {
  GameSession& session = GameSession::Instance();
  session.RecordKeys("key SHIFT+F12\n");
  for (const char* statement : kPlay) {
    if (!game->playing || IsClosing()) return;
    session.RecordKeys("text " + std::string(statement) + "\nkey RETURN\n");
    const int32_t level = game->activeChar ? game->activeChar->level : 0;
    game_fuzz::RunStatementText(game, statement);
    // A level gained without a party ends in a pause for a key on the
    // game's text display, which the target's game has not: the reproducer
    // presses one for each, or the pause takes the first of the next keys.
    // (Each award of experience raises one level at most.)
    if (game->activeChar && !game->party)
      for (int32_t gained = level; gained < game->activeChar->level && gained < level + 100; ++gained)
        session.RecordKeys("key SPACE\n");
    game_fuzz::CheckInvariants(game);
    if (std::strncmp(statement, "CreateZM", 8) == 0) {
      session.RecordKeys("key RETURN\n");  // the console closed for the turns
      for (int turn = 0; turn < 3 && game->playing; ++turn) {
        session.RecordKeys("key COMMA\n");
        game->PassTurn();
      }
      session.RecordKeys("key SHIFT+F12\n");
    }
  }
  session.RecordKeys("key RETURN\nkey COMMA\n");
  if (game->playing) game->PassTurn();
}

void WriteSeeds(const char* dir) {
  std::error_code error;
  fs::create_directories(dir, error);
  for (size_t i = 0; i < kFileCount; ++i) {
    std::string seed(1, static_cast<char>(i));
    seed += GameSession::Instance().ReadDemoFile(kFiles[i]);
    FILE* out = std::fopen((fs::path(dir) / ("DATA1-" + std::string(kFiles[i]))).c_str(), "wb");
    if (out) std::fwrite(seed.data(), 1, seed.size(), out), std::fclose(out);
  }
}

void WriteReproducer(const char* dir, const char* file, const std::string& text) {
  std::error_code error;
  fs::create_directories(fs::path(dir) / "DATA1", error);
  if (FILE* out = std::fopen((fs::path(dir) / "DATA1" / file).c_str(), "wb")) {
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
  }
  if (FILE* out = std::fopen((fs::path(dir) / "DATA1" / "scenario-local.dat").c_str(), "wb")) {
    std::fputs("# The script console for the reproducer.\nCHEAT\n", out);
    std::fclose(out);
  }
  const std::string keys = "# " + std::string(file) + " replaced: a new game, then the fixed play\nkey 1\nkey Y\nwait 2000\n" +
                           "# the keys played\n";
  const std::string keysPath = (fs::path(dir) / "repro.keys").string();
  if (FILE* out = std::fopen(keysPath.c_str(), "wb")) {
    std::fwrite(keys.data(), 1, keys.size(), out);
    std::fclose(out);
  }
  GameSession::Instance().SetReproKeys(keysPath);
  std::fprintf(stderr, "fuzz: reproducer of %s replaced in %s\n", file, dir);
}

}  // namespace

extern "C" const char* __asan_default_options() {
  return "max_malloc_fill_size=0:allocator_release_to_os_interval_ms=-1";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  GameSession::Instance().Enter();
  if (const char* seeds = std::getenv("TARQUELL_FUZZ_SEEDS")) {
    WriteSeeds(seeds);
    std::exit(0);
  }
  GameSession::Instance().NewGame(GameSession::Reuse::kFresh);
  GameSession::Instance().FreeGame();
  GameSession::Instance().RestoreFiles();
  GameSession::Instance().DropKept();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  GameSession& session = GameSession::Instance();
  const char* file = kFiles[data[0] % kFileCount];
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  session.PutDataFile(file, text);
  if (const char* repro = std::getenv("TARQUELL_FUZZ_REPRO")) WriteReproducer(repro, file, text);
  // The input's file may be any the sets or tables are read from: all of
  // it is read anew, and freed again within the run.
  if (session.NewGame(GameSession::Reuse::kFresh)) {
    Play(session.Game());
    game_fuzz::CheckInvariants(session.Game());
    game_fuzz::CheckStateAndSave(session.Game(), {.dataUnderTest = true});
  }
  session.FreeGame();
  session.RestoreFiles();
  session.DropKept();
  // Keys no prompt took stay out of the next input's queue.
  session.StopPlatform();
  return 0;
}
