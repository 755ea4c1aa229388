// demo_sweep [--maps 1,2,...] [--plant] [--share N/M]: every cell of every
// map of the demo where the party can stand, on foot and in each vehicle
// that can stand there, the party put there by a test hook (the map change
// the game's own moves use, and the boarding of a vehicle made for it), and
// each of the moves, G, K, D, B, X and Ctrl+L pressed there in turn, by the
// whole program played in this process (fuzz/key_play/key_play.h) on a copy
// of the demo made for the run.
//
// It fails (status 1, a line for each) on an ERROR or SCRIPT ERROR line that
// tests/soak/expected_errors.txt does not list as the player's doing; on a
// game that cannot go on: after a key, a fixed probe of keys must bring back
// the command prompt; on a failed check of the game's state after a key
// (each fault once); and on a save that does not load back (tried once a
// row of cells, between commands). A skirmish that a key began is left (ExitZM), a
// fallen party is healed, and a game that ended starts anew.
//
// The party is given the return stack a walk there by the demo's own ways
// leaves (placing it by the hook pushes nothing, so a way back such as
// Brookholm's south edge would find none).
//
// --share N/M sweeps the cells whose column plus row gives N modulo M (the
// test command's share); --plant adds to the copy a trigger on one cell of
// the Vale that prints an ERROR line, which the sweep must report (status 0
// only when it does, and names the cell).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "framework/run_checks.h"
#include "framework/containers/vp_list.h"
#include "fuzz_support.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/maps/object_list_file.h"
#include "gamedata/objects/objects.h"
#include "key_play/key_play.h"
#include "script/engine/script_engine.h"
#include "script_game/script_statement.h"
#include "support/location_stack_use.h"
#include "world/checks/save_round_trip.h"
#include "world/checks/state_check.h"
#include "world/game/game.h"
#include "world/maps/map_positions.h"
#include "world/maps/map_switch.h"
#include "world/turns/passability.h"
#include "world/zoom/zoom_encounter.h"
#include "world/travel/vehicle_boarding.h"

namespace {

namespace fs = std::filesystem;
using key_play::KeyPlayer;
using key_play::Waiting;

// The keys tried on every cell.
const char* const kKeys[] = {"UP", "DOWN", "LEFT", "RIGHT", "G", "K", "D", "B", "X", "CTRL+L"};
// Fed one at a time after a key until the prompt is back (as the explorer's).
const char* const kProbeKeys[] = {"ESCAPE", "ESCAPE", "N", "RETURN", "ESCAPE", "SPACE", "RETURN",
                                  "N",      "ESCAPE", "RETURN", "M", "ESCAPE", "RETURN", "ESCAPE"};
const char kNewGame[] = "key 1\nkey Y\nwait 2000\n";
// Failures shown with the lines before them.
constexpr size_t kShownInFull = 5;

// The planted trigger: one cell of the Vale where a step prints an ERROR line.
constexpr int kPlantedX = 9, kPlantedY = 16;
// The vehicle the sweep makes, until it is put on a map's list.
constexpr uint16_t kSweepVehicleID = 900;

struct Options {
  std::vector<int> maps{1, 2, 3, 4, 5};
  bool plant = false;
  int share = 0, shares = 1;
};

// One try: a cell, on foot (vehicle 0) or in a vehicle of that definition, and a key.
struct Try {
  int map = 0, x = 0, y = 0;
  uint16_t vehicle = 0;
  const char* key = nullptr;
};

std::string Describe(const Try& t) {
  char text[160];
  std::snprintf(text, sizeof text, "map %d cell %d %d, %s%s, key %s", t.map, t.x, t.y,
                t.vehicle ? "in vehicle " : "on foot", t.vehicle ? std::to_string(t.vehicle).c_str() : "", t.key);
  return text;
}

CGame* RunningGame() {
  CGameUI* ui = RunningGameUI();
  CGame* game = ui ? ui->Game() : nullptr;
  return game && game->playing ? game : nullptr;
}

const CGVehicleDef* VehicleDef(const CGame* game, uint16_t id) {
  if (!game->vehicleDefs || id < 1 || id > game->vehicleDefs->GetSize()) return nullptr;
  return static_cast<const CGVehicleDef*>(game->vehicleDefs->GetAt(id - 1));
}

uint16_t FootClass(const CGame* game) {
  const CGPC* active = game->activeChar;
  return active && active->body && active->body->def ? active->body->def->moveClass : 0;
}

// The return stack on each map that the demo's locations reach from the
// scenario's start map, by the first way found: a location that enters
// puts its cell on the stack, any other keeps the stack, and a way back
// leads to a map already reached.
std::map<int, std::vector<CExitPoint>> StacksOfTheWaysIn(const CGame* game) {
  std::map<int, std::vector<CExitPoint>> stacks;
  std::deque<int> next{game->startMap};
  stacks[game->startMap] = {};
  while (!next.empty()) {
    const int from = next.front();
    next.pop_front();
    CVPList* locations = nullptr;
    LoadObjectListDataMap(&locations, 'L', game->dataSet, static_cast<uint16_t>(from));
    for (int slot = 0; locations && slot < locations->GetSize(); ++slot) {
      const auto* location = static_cast<const CGLocation*>(locations->GetAt(slot));
      if (!location || location->linkMap == 0 || stacks.count(location->linkMap)) continue;
      const LocationStackUse use = StackUseOf(*location, game->locationDefs);
      if (use.exits) continue;
      std::vector<CExitPoint> stack = stacks[from];
      if (use.pushes) stack.push_back({static_cast<uint16_t>(from), location->head.x, location->head.y});
      stacks[location->linkMap] = stack;
      next.push_back(location->linkMap);
    }
    if (locations) FreeLocationList(locations);
  }
  return stacks;
}

// The return stack made the given one, bottom first.
void SetReturnStack(CGame* game, const std::vector<CExitPoint>& stack) {
  for (size_t left = std::size(game->exitPoints); left > 0; --left) PopReturnPosition(game);
  for (const CExitPoint& entry : stack) PushReturnPosition(game, entry.map, entry.column, entry.row);
}

class Sweeper : public KeyPlayer::Driver {
 public:
  Sweeper(const Options& options, const fs::path& transcript, const key_play::ErrorAllowList& allowed)
      : options_(options), transcript_(transcript), allowed_(allowed) {}

  int MoreKeys(KeyPlayer& player, const Waiting& waiting) override {
    if (!waiting.atCommand) {
      if (probed_ >= static_cast<int>(std::size(kProbeKeys))) {
        Fail(current_, "the probe did not bring back the command prompt");
        return 0;
      }
      player.Append("key " + std::string(kProbeKeys[probed_++]) + "\n");
      return 1;
    }
    probed_ = 0;
    if (waiting.uiMode == kUIModeTitleMenu || !RunningGame()) {
      // The game ended (the probe's M, or a key that quit): a new one.
      if (++newGames_ > 50) {
        Fail(current_, "the game ended again and again");
        return 0;
      }
      player.Append(kNewGame);
      return 1;
    }
    JudgeLines();
    JudgeState(waiting.uiMode);
    for (;;) {
      if (!NextTry()) return 0;
      if (Place()) break;
      ++unplaced_;
    }
    ++tried_;
    // Out of a vehicle and into it again: the next try finds it aboard.
    const bool exits = std::strcmp(current_.key, "X") == 0 && current_.vehicle;
    player.Append("key " + std::string(current_.key) + "\nwait 200\n" + (exits ? "key B\nwait 200\n" : ""));
    return 1;
  }

  int Tried() const { return tried_; }
  int Unplaced() const { return unplaced_; }
  const std::vector<std::string>& Failures() const { return failures_; }

 private:
  // The error lines the last try printed.
  void JudgeLines() {
    const std::vector<std::string> lines = key_play::ReadLines(transcript_);
    for (size_t at = judged_; at < lines.size(); ++at) {
      const std::string error = key_play::ErrorIn(lines[at]);
      if (error.empty() || allowed_.Allows(error)) continue;
      Fail(current_, error);
      // The first few with what came before them, to show how it came.
      if (failures_.size() <= kShownInFull)
        for (size_t before = at > judged_ + 8 ? at - 8 : judged_; before < at; ++before)
          std::fprintf(stderr, "sweep:     | %s\n", lines[before].c_str());
    }
    judged_ = lines.size();
  }

  // The game's state after every key; between commands, once a row, the
  // save that must load back. A fault the game's state keeps is reported
  // once, where it first showed.
  void JudgeState(uint8_t uiMode) {
    CGame* game = RunningGame();
    if (!game || !current_.key) return;
    std::vector<std::string> failures = CheckGameState(game);
    // A player loads from the overhead or first-person view only.
    const bool inView = uiMode == kUIModeOverhead || uiMode == kUIModeFirstPerson;
    if (current_.y != roundTripRow_ && !IsInNestedWait() && inView) {
      roundTripRow_ = current_.y;
      const std::vector<std::string> saved = CheckSaveRoundTrip(game);
      failures.insert(failures.end(), saved.begin(), saved.end());
      // The load made every object anew: the vehicle aboard is the loaded one.
      game = RunningGame();
      ours_ = game && game->activeChar ? game->activeChar->vehicle : nullptr;
    }
    for (const std::string& failure : failures) {
      if (!stateSeen_.insert(failure).second) continue;
      Fail(current_, "the game's state: " + failure);
      const std::vector<std::string> lines = key_play::ReadLines(transcript_);
      for (size_t at = lines.size() > 12 ? lines.size() - 12 : 0; at < lines.size(); ++at)
        std::fprintf(stderr, "sweep:     | %s\n", lines[at].c_str());
    }
  }

  void Fail(const Try& t, const std::string& what) {
    const std::string line = (t.key ? Describe(t) : std::string("the start")) + ": " + what;
    // The same fault on many cells is listed in full: the count tells how wide it is.
    failures_.push_back(line);
    std::fprintf(stderr, "sweep: %s\n", line.c_str());
  }

  // The next cell, mode and key in turn: 1, or 0 when all are done.
  bool NextTry() {
    if (!RunningGame()) {
      Fail(current_, "no game to go on with");
      return false;
    }
    for (;;) {
      if (!started_) {
        started_ = true;
        mapIndex_ = 0, mode_ = 0, x_ = 0, y_ = 0, keyIndex_ = 0;
      } else if (++keyIndex_ >= std::size(kKeys)) {
        keyIndex_ = 0;
        if (++x_ >= width_) {
          x_ = 0;
          if (++y_ >= height_) {
            y_ = 0;
            if (++mode_ > vehicleCount_) {
              mode_ = 0;
              if (++mapIndex_ >= options_.maps.size()) return false;
              width_ = 0;  // measured on arrival
            }
          }
        }
      }
      if (mapIndex_ >= options_.maps.size()) return false;
      if (width_ == 0 && !MeasureMap()) {
        Fail({options_.maps[mapIndex_], 0, 0, 0, "-"}, "the map cannot be entered");
        width_ = 0;
        if (++mapIndex_ >= options_.maps.size()) return false;
        started_ = true, mode_ = 0, x_ = 0, y_ = 0, keyIndex_ = 0;
        continue;
      }
      if ((x_ + y_) % options_.shares != options_.share) continue;
      // The planted run looks only around the planted cell.
      if (options_.plant && (y_ < kPlantedY - 1 || y_ > kPlantedY + 1 || x_ < kPlantedX - 2 || x_ > kPlantedX + 2))
        continue;
      current_ = {options_.maps[mapIndex_], x_, y_, static_cast<uint16_t>(mode_), kKeys[keyIndex_]};
      if (CanStand(RunningGame(), current_)) return true;
      if (!RunningGame()) {
        Fail(current_, "no game to go on with");
        return false;
      }
    }
  }

  // The map's size, with the party on it.
  bool MeasureMap() {
    CGame* game = RunningGame();
    if (!game || !LeaveSkirmish(game)) return false;
    if (!game->map || game->map->id != options_.maps[mapIndex_])
      if (ChangeMapPos(game, static_cast<uint16_t>(options_.maps[mapIndex_]), -1, -1, 0) != 1) return false;
    game = RunningGame();
    if (!game || !game->map || game->map->id != options_.maps[mapIndex_]) return false;
    width_ = game->mapWidth, height_ = game->mapHeight;
    vehicleCount_ = game->vehicleDefs ? game->vehicleDefs->GetSize() : 0;
    return width_ > 0 && height_ > 0;
  }

  static bool CanStand(const CGame* game, const Try& t) {
    if (!game) return false;
    if (t.vehicle == 0) return !IsCellTerrainBlocked(game, t.x, t.y, FootClass(game), nullptr);
    const CGVehicleDef* def = VehicleDef(game, t.vehicle);
    if (!def) return false;
    const uint16_t standClass = def->flightClass ? def->flightClass : def->moveClass;
    return !IsCellTerrainBlocked(game, t.x, t.y, standClass, nullptr);
  }

  // A skirmish or a battle built on the spot that a key began is left, as
  // its end leaves it; 1 when the party is on an ordinary map, no battle on.
  static bool InBattle(const CGame* game) { return !game->map || game->map->id == 0 || (game->mapBits & kMapBitBattle); }
  static bool LeaveSkirmish(CGame* game) {
    for (int tries = 0; tries < 3 && InBattle(game); ++tries) game_fuzz::RunStatementText(game, "ExitZM");
    return RunningGame() && !InBattle(game);
  }

  // The party on the try's cell, on foot or in its vehicle, whole again. 1
  // when it stands there.
  bool Place() {
    CGame* game = RunningGame();
    if (!game || !LeaveSkirmish(game)) return false;
    CGPC* active = game->activeChar;
    if (!active) return false;
    if (active->body && active->body->def && active->body->hp < active->body->def->hpMax)
      game_fuzz::RunStatementText(game, "Heal MAX");
    // A vehicle of the map that B boarded goes back onto the map, as X leaves it.
    if (active->vehicle && active->vehicle != ours_) game->ExitVehicle();
    game = RunningGame();
    if (!game || !(active = game->activeChar)) return false;
    const uint16_t aboard = active->vehicle ? active->vehicle->defID : 0;
    if (aboard != current_.vehicle) {
      if (aboard) {
        if (!LeaveVehicle(game)) return false;
        delete ours_;  // on no list: the next try makes its own
        ours_ = nullptr;
      }
      if (current_.vehicle) {
        CGVehicleDef* def = const_cast<CGVehicleDef*>(VehicleDef(game, current_.vehicle));
        auto* vehicle = new CGVehicle();
        if (!def || !vehicle->SetDef(kSweepVehicleID, def) || !BoardVehicle(game, vehicle)) {
          delete vehicle;
          return false;
        }
        ours_ = vehicle;
      }
    }
    // The map's list keeps room for the vehicle the party brought, as for
    // one it boarded there: X puts it back on the list.
    if (current_.vehicle && game->vehicles && game->vehicles->CountUsed() >= game->vehicles->GetSize()) {
      if (!game->vehicles->Resize(game->vehicles->GetSize() + 1)) return false;
    }
    if (!waysInRead_) {
      waysIn_ = StacksOfTheWaysIn(game);
      waysInRead_ = true;
    }
    if (ChangeMapPos(game, static_cast<uint16_t>(current_.map), current_.x, current_.y, 0) != 1) return false;
    game = RunningGame();
    if (!game || !game->map || game->map->id != current_.map || game->partyColumn != current_.x ||
        game->partyRow != current_.y)
      return false;
    SetReturnStack(game, waysIn_[current_.map]);
    game->RedrawAll();
    JudgeLines();  // what the placing printed is not the key's
    return true;
  }

  Options options_;
  fs::path transcript_;
  const key_play::ErrorAllowList& allowed_;
  bool started_ = false;
  size_t mapIndex_ = 0;
  int mode_ = 0, vehicleCount_ = 0;
  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  size_t keyIndex_ = 0;
  Try current_;
  int probed_ = 0;
  int newGames_ = 0;
  int tried_ = 0;
  int unplaced_ = 0;  // tries whose place the game refused
  CGVehicle* ours_ = nullptr;  // the vehicle the sweep made, aboard or on the map
  std::map<int, std::vector<CExitPoint>> waysIn_;  // the return stack of each map, by the demo's ways
  bool waysInRead_ = false;
  int roundTripRow_ = -1;
  std::set<std::string> stateSeen_;
  size_t judged_ = 0;
  std::vector<std::string> failures_;
};

bool ParseOptions(int argc, char** argv, Options* options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--plant") {
      options->plant = true;
    } else if (arg == "--maps" && i + 1 < argc) {
      options->maps.clear();
      for (const char* at = argv[++i]; *at;) {
        options->maps.push_back(std::atoi(at));
        while (*at && *at != ',') ++at;
        if (*at == ',') ++at;
      }
    } else if (arg == "--share" && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%d/%d", &options->share, &options->shares) != 2 || options->shares < 1 ||
          options->share < 0 || options->share >= options->shares)
        return false;
    } else {
      return false;
    }
  }
  return !options->maps.empty();
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) {
    std::fprintf(stderr, "usage: demo_sweep [--maps 1,2,...] [--plant] [--share N/M]\n");
    return 2;
  }
  key_play::ErrorAllowList allowed;
  if (!allowed.Read(fs::path(TARQUELL_SOURCE_DIR) / "tests" / "soak" / "expected_errors.txt")) {
    std::fprintf(stderr, "sweep: cannot read the list of the player's own error lines\n");
    return 2;
  }
  const fs::path root = FuzzTempDir("tarquell_sweep");
  const fs::path game = root / "game";
  std::error_code error;
  fs::create_directories(game, error);
  // TARQUELL_FUZZ_DEMO names another copy of the demo, as for the fuzz targets.
  const char* chosen = std::getenv("TARQUELL_FUZZ_DEMO");
  const fs::path demo = chosen && *chosen ? fs::path(chosen) : fs::path(TARQUELL_DEMO_DIR);
  fs::copy(demo, game / "DATA1", fs::copy_options::recursive, error);
  if (error) {
    std::fprintf(stderr, "sweep: cannot copy the demo from %s\n", demo.c_str());
    return 2;
  }
  if (options.plant) {
    // One more trigger on the Vale, at the end of its list.
    std::string list = FuzzReadFile((game / "DATA1" / "triglist1.dat").string());
    const size_t count = list.find("LIST: 22\n"), end = list.rfind("END");
    if (count == std::string::npos || end == std::string::npos) return 2;
    list.replace(end, 3, "T: 98 0 0\nP: " + std::to_string(kPlantedX) + " " + std::to_string(kPlantedY) +
                             "\nSCRIPT: 1\n10 M \"ERROR (PlantedCell): the sweep must find this cell\"\nEND\nEND");
    list.replace(count, 9, "LIST: 23\n");
    FuzzWriteFile((game / "DATA1" / "triglist1.dat").string(), list);
  }
  const fs::path transcript = root / "transcript.txt";
  Sweeper sweeper(options, transcript, allowed);
  KeyPlayer player;
  player.Play(game, kNewGame, transcript, &sweeper);
  std::fprintf(stderr, "sweep: %d keys tried (%d places refused) on maps", sweeper.Tried(), sweeper.Unplaced());
  for (int map : options.maps) std::fprintf(stderr, " %d", map);
  std::fprintf(stderr, ", share %d/%d: %zu failures\n", options.share, options.shares, sweeper.Failures().size());
  if (options.plant) {
    for (const std::string& failure : sweeper.Failures())
      if (failure.find("PlantedCell") != std::string::npos) {
        std::fprintf(stderr, "sweep: the planted cell was found: %s\n", failure.c_str());
        return 0;
      }
    std::fprintf(stderr, "sweep: the planted cell was NOT found\n");
    return 1;
  }
  return sweeper.Failures().empty() ? 0 : 1;
}
