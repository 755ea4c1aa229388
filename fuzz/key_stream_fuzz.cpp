// The demo played by keys, as a player plays it: each input chooses a start
// point and is decoded into keys (key_stream_decoder.h) drawn from the
// game's own key table, the answers its menus and prompts take, words and
// numbers typed at prompts (their field edges among them) and waits, played
// on the virtual clock by the whole program inside this process
// (key_play/key_play.h), from its title, in a copy of the unchanged demo.
//
// Start points are made once per run from key scripts, most of them the
// end-to-end tests' own (tests/e2e), cut where the party stands in a place
// of the demo; each is played once, saved under a name (F3) and left at the
// title, and its game directory kept. An input's run starts in a copy of
// that directory and loads the save from the title (4).
//
// The input's keys are fed a line at a time; between two commands the
// ledger rules hold across the one that ended (a good bought, by its
// store's own texts, costs its price, from the store's data and the
// buyer's price factor, and reaches the pack).
//
// A run fails (abort, so that libFuzzer keeps the input) on a sanitizer
// report; an ERROR, SCRIPT ERROR or WARNING line that
// tests/soak/expected_errors.txt does not list as the player's doing; a
// broken ledger rule; a game that cannot go on: when the input's keys are
// played out, a fixed probe of keys (Escape, Return, N, ...) fed one at a
// time must bring back the command prompt, then in three turns passed no
// error line may come every turn, and a move to some side, B, K or D must
// take the party on; a failed check of the game's state at the prompt or at the
// end menu (CheckGameState); a start point's load that gives back another
// game than the one saved; and, between commands, a save that does not
// load back or gives back another game, by the running save, a named save
// or a packed one (CheckSaveRoundTrip). Before the first input each
// start point is played with no input's keys: what that finds fails the
// target's start. With TARQUELL_FUZZ_KEEP_GOING=start, what the start
// points give is printed instead and not counted again for inputs from
// them; with TARQUELL_FUZZ_KEEP_GOING=1 the search also goes on past every
// later finding, each written once (its replay with it).
//
// Every failure writes a key script that the launcher replays on a fresh
// copy of the demo from its title (the start point's keys, its save and
// load, the input's keys and the probe's): into $TARQUELL_FUZZ_FINDINGS,
// else the working directory, as explore-<start>-<hash>.keys. Replay with
//   tarquell --headless --chdir GAMEDIR --keys FILE --transcript out.txt
// where GAMEDIR holds a copy of the build's data/DATA1 as DATA1.
//
// TARQUELL_FUZZ_SEEDS=DIR writes a seed of every start point, and the long
// seeds made of the end-to-end scripts, and ends;
// TARQUELL_FUZZ_STARTS=1 prints where each start point put the party;
// TARQUELL_FUZZ_START_POINTS=NAME,NAME... makes only those start points.
//
// Built a second time as key_stream_planted_check with PLANTED_KEY_FAULT:
// its copy of the demo has one more trigger in Brookholm, a step north of
// the gate, that prints an ERROR line, unless PLANTED_FAULT chooses one of
// the wrong states planted around engine functions
// (selftest/planted_key_faults.cpp); scripts/fuzz.sh requires the target
// to find each in bounded time.
//
// A ONCE trigger's own message printed again after its mark was seen set,
// with no load between, is a finding too (HoldOnceMessages).
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz_support.h"
#include "key_play/key_play.h"
#include "key_play/key_stream_decoder.h"
#include "ui/game_ui.h"
#include "framework/app_shell.h"
#include "framework/run_checks.h"
#include "framework/containers/vp_list.h"
#include "gamedata/character/character.h"
#include "framework/containers/vpi_list.h"
#include "framework/containers/vpt_list.h"
#include "gamedata/maps/trigger_list.h"
#include "gamedata/scripts/script_keywords.h"
#include "gamedata/scripts/script_lines.h"
#include "gamedata/objects/objects.h"
#include "gamedata/stores/stores.h"
#include "world/checks/game_digest.h"
#include "world/checks/save_round_trip.h"
#include "world/checks/state_check.h"
#include "world/game/game.h"
#include "world/party/party_split.h"
#include "world/stores/store_visit.h"
#include "world/travel/flight.h"

#ifndef TARQUELL_FUZZ_DEMO_DIR
#define TARQUELL_FUZZ_DEMO_DIR ""
#endif
#ifndef TARQUELL_SOURCE_DIR
#define TARQUELL_SOURCE_DIR ""
#endif

namespace {

namespace fs = std::filesystem;
using key_play::KeyPlayer;
using key_play::Waiting;

// ---- Start points ------------------------------------------------------------------------

struct StartPoint {
  const char* name;
  const char* script;  // under tests/e2e, or null
  int lines;           // the script's first lines to play; 0 all of them
  const char* more;    // keys after them
  // Played again before every input instead of saved and loaded: a place
  // the game cannot be saved in (the flight takes no F3).
  bool replays = false;
};

const char kNewGame[] = "key 1\nkey Y\nwait 2000\n";

const StartPoint kStartPoints[] = {
    {"new-game", nullptr, 0, kNewGame},
    {"brookholm", "party_join_hunter.keys", 10, "wait 500\n"},
    {"wren", "party_join_hunter.keys", 0, ""},
    {"dock", "demo_walkthrough.keys", 125, "wait 300\n"},
    {"boat", "demo_walkthrough.keys", 131, ""},
    {"mounted", nullptr, 0,
     "key 1\nkey Y\nwait 2000\nkey RIGHT\nkey RIGHT\nkey RIGHT\nkey RIGHT\nkey DOWN\nkey DOWN\nkey B\nwait 300\n"},
    {"sky", nullptr, 0,
     "key 1\nkey Y\nwait 2000\nkey DOWN\nkey RIGHT\nkey RIGHT\nkey RIGHT\nkey RIGHT\nkey RIGHT\nkey RIGHT\nkey DOWN\nkey B\n"
     "wait 300\nkey L\nwait 300\nkey UP\nwait 300\n",
     true},
    {"mine-torch", "demo_walkthrough.keys", 170, ""},
    {"skirmish", "demo_walkthrough.keys", 224, ""},
    {"lower-mine", "demo_walkthrough.keys", 270, ""},
    // Wren and Aldric split on the ambush's field, on foot: a battle takes no save.
    {"split", "zoom_party_mounted_retreat.keys", 107, "", true},
    {"sinkhole", "trigger_sinkhole.keys", 0, "wait 500\n"},
    {"amulet", "demo_walkthrough.keys", 497, ""},
};
constexpr size_t kStartCount = std::size(kStartPoints);

// After a start point's keys: saved under a name, and back to the title.
const char kSaveAndLeave[] = "key F3\ntext start\nkey RETURN\nwait 500\nkey F2\nkey M\nkey Y\nwait 500\n";
// An input's first keys: the start point's save loaded from the title.
const char kLoadStart[] = "key 4\nkey RETURN\nwait 2000\n";

// The start point's key script: its lines, comments and shots left out.
std::string StartKeys(const StartPoint& start) {
  std::string keys;
  if (start.script) {
    const fs::path file = fs::path(TARQUELL_SOURCE_DIR) / "tests" / "e2e" / start.script;
    const std::vector<std::string> lines = key_play::ReadLines(file);
    if (lines.empty()) {
      std::fprintf(stderr, "fuzz: no key script %s\n", file.c_str());
      std::abort();
    }
    const size_t count = start.lines > 0 ? std::min(lines.size(), static_cast<size_t>(start.lines)) : lines.size();
    for (size_t i = 0; i < count; ++i)
      if (!lines[i].empty() && lines[i][0] != '#' && lines[i].rfind("shot ", 0) != 0) keys += lines[i] + "\n";
  }
  return keys + start.more;
}

CGame* RunningGame() {
  CGameUI* ui = RunningGameUI();
  return ui ? ui->Game() : nullptr;
}

// The flight takes the player's keys in a loop of its own: there, as at
// the command prompt, the game goes on by the player's keys.
bool InFlight(const CGame* game) {
  const CGPC* active = game && game->playing ? game->activeChar : nullptr;
  return active && active->vehicle && active->vehicle->def && active->vehicle->def->head.type == kVehicleFlying;
}

// Where a game stands: the place a report names.
std::string Where(const CGame* game) {
  if (!game || !game->playing) return "no game";
  int members = 0;
  for (int slot = 0; game->party && slot < game->party->GetSize(); ++slot) members += game->party->GetAt(slot) != nullptr;
  char text[256];
  const CGPC* active = game->activeChar;
  std::snprintf(text, sizeof text, "map %d at %d %d, %s, party of %d%s", game->map ? game->map->id : -1,
                game->partyColumn, game->partyRow,
                InFlight(game) ? "in flight" : active && active->vehicle ? "in a vehicle" : "on foot",
                game->party ? members : 1, IsSplit(game) ? ", split" : "");
  return text;
}

// Plays a start point's keys once the title is there, then its save and the
// way back to the title, and ends there.
class StartMaker : public KeyPlayer::Driver {
 public:
  explicit StartMaker(bool replays) : replays_(replays) {}
  int MoreKeys(KeyPlayer& player, const Waiting& waiting) override {
    if (++calls_ > 1 && replays_) return 0;
    if (calls_ == 1) {
      const bool goesOn = waiting.atCommand || InFlight(RunningGame());
      where_ = goesOn ? Where(RunningGame()) : "at a prompt";
      reached_ = goesOn && waiting.uiMode != kUIModeTitleMenu;
      if (CGame* game = RunningGame()) saved_ = TakeGameDigest(game);
      if (replays_) {
        atTitle_ = true;  // nothing is kept of the run
        return 0;
      }
      player.Append(kSaveAndLeave);
      return 1;
    }
    atTitle_ = waiting.atCommand && waiting.uiMode == kUIModeTitleMenu;
    return 0;
  }
  bool Made() const { return reached_ && atTitle_; }
  const std::string& WhereItStood() const { return where_; }
  // What the game held when it was saved.
  const CGameDigest& Saved() const { return saved_; }

 private:
  CGameDigest saved_;
  bool replays_;
  int calls_ = 0;
  bool reached_ = false;
  bool atTitle_ = false;
  std::string where_;
};

#ifdef PLANTED_KEY_FAULT
}  // namespace
void PlantedKeyFaultsNewRun();  // selftest/planted_key_faults.cpp
namespace {
// One more trigger on Brookholm's street, a step north of the gate: the
// planted build's own seed steps there (WriteSeeds).
void PlantTrigger(const fs::path& list) {
  std::string text = FuzzReadFile(list.string());
  const size_t count = text.find("LIST: 3\n"), end = text.rfind("END");
  if (count == std::string::npos || end == std::string::npos) std::abort();
  text.replace(end, 3, "T: 9 0 0\nP: 12 15\nSCRIPT: 1\n10 M \"ERROR (PlantedKeys): the explorer must find this\"\nEND\nEND");
  text.replace(count, 8, "LIST: 4\n");
  FuzzWriteFile(list.string(), text);
}
#endif

// ---- The session --------------------------------------------------------------------------

class Session {
 public:
  void Enter() {
    // TARQUELL_FUZZ_DEMO names another copy of the demo, as for the other game targets.
    const char* chosen = std::getenv("TARQUELL_FUZZ_DEMO");
    const fs::path demo = chosen && *chosen ? fs::path(chosen) : fs::path(TARQUELL_FUZZ_DEMO_DIR);
    std::error_code error;
    if (!fs::is_regular_file(demo / "scenario.dat", error)) {
      std::fprintf(stderr, "fuzz: no demo data set at \"%s\"\n", demo.c_str());
      std::abort();
    }
    if (!allowed_.Read(fs::path(TARQUELL_SOURCE_DIR) / "tests" / "soak" / "expected_errors.txt")) {
      std::fprintf(stderr, "fuzz: cannot read tests/soak/expected_errors.txt under \"%s\"\n", TARQUELL_SOURCE_DIR);
      std::abort();
    }
    root_ = FuzzTempDir("tarquell_key_stream");
    fs::path data = demo;
#ifdef PLANTED_KEY_FAULT
    // The trigger is planted unless PLANTED_FAULT chooses a wrong state.
    const char* fault = std::getenv("PLANTED_FAULT");
    if (!fault || !*fault || std::strcmp(fault, "trigger") == 0) {
      data = fs::path(root_) / "planted" / "DATA1";
      fs::create_directories(data.parent_path(), error);
      fs::copy(demo, data, fs::copy_options::recursive, error);
      PlantTrigger(data / "triglist2.dat");
    }
#endif
    transcript_ = fs::path(root_) / "transcript.txt";
    const char* only = std::getenv("TARQUELL_FUZZ_START_POINTS");
    for (size_t i = 0; i < kStartCount; ++i) {
      startKeys_.push_back(StartKeys(kStartPoints[i]));
      const std::string listed = "," + std::string(only ? only : "") + ",";
      if (only && *only && listed.find("," + std::string(kStartPoints[i].name) + ",") == std::string::npos) {
        made_.push_back(false);
        continue;
      }
      const fs::path dir = fs::path(root_) / ("start-" + std::to_string(i)) / "game";
      fs::create_directories(dir, error);
      fs::copy(data, dir / "DATA1", fs::copy_options::recursive, error);
      if (error) std::abort();
      StartMaker maker(kStartPoints[i].replays);
      KeyPlayer player;
      player.Play(dir, startKeys_.back(), transcript_, &maker);
      // What the run left of a start point played again is not kept.
      if (kStartPoints[i].replays) {
        fs::remove_all(dir, error);
        fs::create_directories(dir, error);
        fs::copy(data, dir / "DATA1", fs::copy_options::recursive, error);
        if (error) std::abort();
      }
      // A start point that does not stand where it should is dropped, and
      // the run says so: an input that names it takes the next one.
      made_.push_back(maker.Made());
      startDigests_[i] = maker.Saved();
      if (std::getenv("TARQUELL_FUZZ_STARTS") || !maker.Made())
        std::fprintf(stderr, "fuzz: start point %-10s %s: %s\n", kStartPoints[i].name,
                     maker.Made() ? "made" : "NOT MADE", maker.WhereItStood().c_str());
    }
    work_ = fs::path(root_) / "work";
  }

  bool Made(size_t index) const { return made_[index]; }
  size_t StartFor(uint8_t byte) const {
    for (size_t step = 0; step < kStartCount; ++step) {
      const size_t index = (byte + step) % kStartCount;
      if (made_[index]) return index;
    }
    std::fprintf(stderr, "fuzz: no start point could be made\n");
    std::abort();
  }
  const fs::path& Work() const { return work_; }
  fs::path StartDir(size_t index) const { return fs::path(root_) / ("start-" + std::to_string(index)) / "game"; }
  const fs::path& Transcript() const { return transcript_; }
  const std::string& StartKeysOf(size_t index) const { return startKeys_[index]; }
  // What the start point's game held when it was saved under its name.
  const CGameDigest& StartDigest(size_t index) const { return startDigests_[index]; }
  const key_play::ErrorAllowList& Allowed() const { return allowed_; }
  // What the start point gives with no key of an input: found in every run
  // from it, it is reported once, when the session begins.
  bool Known(size_t start, const std::string& what) const {
    return std::find(known_[start].begin(), known_[start].end(), what) != known_[start].end();
  }
  void SetKnown(size_t start, std::vector<std::string> found) { known_[start] = std::move(found); }
  // Known from every start point.
  void AddKnown(const std::string& what) {
    for (std::vector<std::string>& known : known_) known.push_back(what);
  }

 private:
  std::string root_;
  fs::path work_;
  fs::path transcript_;
  std::vector<std::string> startKeys_;
  std::vector<bool> made_;
  std::vector<CGameDigest> startDigests_ = std::vector<CGameDigest>(kStartCount);
  std::vector<std::vector<std::string>> known_ = std::vector<std::vector<std::string>>(kStartCount);
  key_play::ErrorAllowList allowed_;
};

Session& TheSession() {
  static Session session;
  return session;
}

// ---- One input ----------------------------------------------------------------------------

// The keys fed one at a time once the input's are played out, until the
// program waits for a command again: they leave every prompt and menu the
// game has, the end menu (M) included.
const char* const kProbeKeys[] = {"ESCAPE", "ESCAPE", "N", "RETURN", "ESCAPE", "SPACE", "RETURN",
                                  "N",      "ESCAPE", "RETURN", "M", "ESCAPE", "RETURN", "ESCAPE"};
constexpr int kTurnsPassed = 3;
// While the game passes turns by itself (a slow step's turns, a sleep) it
// drops the keys it is given; the probe lets the clock run instead, up to
// this many times before it calls the game stuck.
constexpr int kPauseWaits = 400;

// Whether the command printed the text: a line that begins it (a long text
// is wrapped), of at least a dozen characters or the whole text.
bool PrintedText(const std::vector<std::string>& printed, const char* text) {
  if (!text || !*text) return false;
  const std::string whole(text);
  for (std::string line : printed) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    if (!line.empty() && whole.rfind(line, 0) == 0 && (line.size() >= 12 || line.size() == whole.size())) return true;
  }
  return false;
}

// The ledger rule of a purchase, from the stores' own data: a good whose
// message (or, for a good without one, its store's bought message) the
// command printed was bought, and the active character's purse must have
// lost its price, at the character's price factor, for each lot that
// reached the pack; a purchase that gave nothing is one too. A store that
// takes part payments (its storekeeper's credit pays first) and a command
// that changed the map or the active character are not judged: the purse
// is another's, or the price is the credit's.
std::vector<std::string> LedgerFailures(const CGame* game, const CGameDigest& before, const CGameDigest& after,
                                        const std::vector<std::string>& printed) {
  std::vector<std::string> failures;
  if (!game || !game->stores || before.where != after.where || before.activeID != after.activeID) return failures;
  const float factor = GetPriceFactor(game, 0);
  for (int id = 1; id <= game->stores->GetSize(); ++id) {
    if (game->stores->GetTypeAt(id) != kStoreOrdinary) continue;
    const auto* store = static_cast<const CGStore*>(game->stores->GetAt(id));
    if (!store || store->useCredit) continue;
    for (int slot = 1; slot <= store->count; ++slot) {
      const CGStoreEntry* entry = store->GetEntry(slot);
      if (!entry || entry->kind != kResultItem || entry->amount <= 0) continue;
      const bool bought = entry->message ? PrintedText(printed, entry->message)
                                         : PrintedText(printed, store->boughtMessage) &&
                                               after.activeUnits != before.activeUnits;
      if (!bought) continue;
      const auto was = before.activeUnits.find(entry->id), is = after.activeUnits.find(entry->id);
      const int64_t gained = (is == after.activeUnits.end() ? 0 : is->second) -
                             (was == before.activeUnits.end() ? 0 : was->second);
      const std::string what = std::string(entry->name ? entry->name : "a good") + " of store " + std::to_string(id);
      const int64_t unit = store->GetPrice(entry->price, factor, 0);
      const int64_t paid = static_cast<int64_t>(before.purse) - after.purse;
      if (gained > 0 && gained % entry->amount == 0) {
        const int64_t expected = static_cast<int64_t>(before.purse) - unit * (gained / entry->amount);
        if (after.purse != expected)
          failures.push_back("a purchase of " + what + " at " + std::to_string(unit * (gained / entry->amount)) +
                             " gold took the purse from " + std::to_string(before.purse) + " to " +
                             std::to_string(after.purse) + ", not to " + std::to_string(expected));
        continue;
      }
      // What a stack cannot hold past its maximum goes to the ground: the
      // lots paid for are then at least those the pack took, whole.
      const int64_t least = gained > 0 ? (gained + entry->amount - 1) / entry->amount : 1;
      if (unit > 0 && (paid <= 0 || paid % unit != 0 || paid / unit < least))
        failures.push_back("a purchase of " + what + " (" + std::to_string(unit) + " gold a lot of " +
                           std::to_string(entry->amount) + ") took the purse from " + std::to_string(before.purse) +
                           " to " + std::to_string(after.purse) + " and put " + std::to_string(gained) +
                           " in the pack");
    }
  }
  return failures;
}

// The ledger rule of a map change: the party takes its packs and purse
// along as they were. A turn passed on the way may use up food and burn a
// light, and so those are not compared; a battle's end hands out its
// spoils, and so a change from or to a battle map is not judged; anything
// else that changed was changed by the map change itself, for no command of
// the demo's entry, exit and set-up scripts gives or takes a good.
std::vector<std::string> MapChangeFailures(const CGameDigest& before, const CGameDigest& after) {
  std::vector<std::string> failures;
  const size_t map = before.where.find(" at "), other = after.where.find(" at ");
  if (before.activeID != after.activeID || before.battle || after.battle ||
      before.where.substr(0, map) == after.where.substr(0, other))
    return failures;
  if (before.purse != after.purse)
    failures.push_back("a map change (" + before.where + " to " + after.where + ") took the purse from " +
                       std::to_string(before.purse) + " to " + std::to_string(after.purse));
  for (const auto& [id, units] : before.keptUnits) {
    const auto found = after.keptUnits.find(id);
    const int64_t now = found == after.keptUnits.end() ? 0 : found->second;
    if (now != units) {
      failures.push_back("a map change (" + before.where + " to " + after.where + ") took the party's units of item " +
                         std::to_string(id) + " from " + std::to_string(units) + " to " + std::to_string(now));
      return failures;
    }
  }
  for (const auto& [id, units] : after.keptUnits)
    if (!before.keptUnits.count(id)) {
      failures.push_back("a map change (" + before.where + " to " + after.where + ") gave the party " +
                         std::to_string(units) + " of item " + std::to_string(id));
      return failures;
    }
  return failures;
}

// Feeds the input's keys a line at a time, and between commands holds the
// ledger rules across the command that ended; then feeds the probe, checks
// the game's state once the prompt is back (and, between commands, that
// its save loads back, by every path), passes the turns, marking where each
// turn's lines begin in the transcript, and last tries the party's ways on
// (a move to each side, B, K and D): one taken, or a prompt opened, and the game goes
// on; every one refused, and it is stuck. A game that ended (the party
// dead, the game won or given up) has its state checked at the end menu,
// before the probe leaves it.
class Prober : public KeyPlayer::Driver {
 public:
  // saved: what the start point held when it was saved, for a start point
  // loaded by name; null for one played again.
  // work: the game directory the run plays in.
  Prober(const fs::path& transcript, const fs::path& work, const std::string& inputKeys, const CGameDigest* saved)
      : transcript_(transcript), work_(work), saved_(saved) {
    if (saved) savedAt_["start"] = *saved;
    for (size_t at = 0; at < inputKeys.size();) {
      const size_t end = inputKeys.find('\n', at);
      inputLines_.push_back(end == std::string::npos ? inputKeys.substr(at) + "\n" : inputKeys.substr(at, end - at + 1));
      at = end == std::string::npos ? inputKeys.size() : end + 1;
    }
  }

  int MoreKeys(KeyPlayer& player, const Waiting& waiting) override {
    // The start point's named save, loaded from the title: the game it held
    // (where the load leaves a question open, the input's keys answer it,
    // and the check after them judges the game).
    if (saved_ && !loadChecked_) {
      loadChecked_ = true;
      CGame* game = RunningGame();
      const bool playing = game && game->playing && waiting.atCommand && !saved_->lines.empty();
      const std::string difference = playing ? FirstDigestDifference(*saved_, TakeGameDigest(game)) : "";
      if (!difference.empty()) {
        stateFailures_.push_back("the start point's load gives back another game: " + difference);
        playedAtCheck_ = player.Played().size();
      }
    }
    if (waiting.uiMode == kUIModeTitleMenu) passedTitle_ = true;
    if (next_ <= inputLines_.size() && !ledgerAfterInput_) {
      CGame* game = RunningGame();
      if (game && game->playing) HoldLoads(game, waiting.atCommand);
    }
    if (next_ < inputLines_.size()) {
      if (waiting.atCommand) HoldLedger(waiting);
      const std::string& line = inputLines_[next_];
      if (line == "key F4\n" || (line == "key L\n" && lastKey_ == "key F2\n")) loadPrompted_ = true;
      if (line.rfind("key ", 0) == 0) lastKey_ = line;
      player.Append(inputLines_[next_++]);
      return 1;
    }
    // The last command of the input is held to the rules as the others.
    if (!ledgerAfterInput_ && !inputLines_.empty()) {
      ledgerAfterInput_ = true;
      if (waiting.atCommand) HoldLedger(waiting);
    }
    if (!endChecked_ && GameEnded()) {
      endChecked_ = true;
      if (CGame* game = RunningGame()) {
        for (const std::string& failure : CheckGameState(game)) stateFailures_.push_back("at the end menu: " + failure);
        if (!stateFailures_.empty() && playedAtCheck_ == 0) playedAtCheck_ = player.Played().size();
      }
    }
    if (!waiting.atCommand && !InFlight(RunningGame())) {
      // A move that opened a question or a menu: the game goes on there.
      if (trying_ > 0) return 0;
      if (GetASleepDepth() != 0) {
        if (pauseWaits_ >= kPauseWaits) {
          stuck_ = true;
          return 0;
        }
        ++pauseWaits_;
        player.Append("wait 300\n");
        return 1;
      }
      if (probed_ >= static_cast<int>(std::size(kProbeKeys))) {
        stuck_ = true;
        return 0;
      }
      player.Append("key " + std::string(kProbeKeys[probed_++]) + "\n");
      return 1;
    }
    // At the title the game was left by the player's own keys: nothing to pass.
    if (waiting.uiMode == kUIModeTitleMenu) return 0;
    if (turns_ == 0 && !checked_) {
      checked_ = true;
      if (CGame* game = RunningGame()) {
        const size_t before = stateFailures_.size();
        const std::vector<std::string> state = CheckGameState(game);
        stateFailures_.insert(stateFailures_.end(), state.begin(), state.end());
        // A command in progress (the flight's loop) holds what a load
        // replaces, and so does the view map (V) or a picture shown: a
        // player loads from the overhead or first-person view only.
        const bool inView = waiting.uiMode == kUIModeOverhead || waiting.uiMode == kUIModeFirstPerson;
        if (!IsInNestedWait() && inView) {
          const std::vector<std::string> saved = CheckSaveRoundTrip(game);
          stateFailures_.insert(stateFailures_.end(), saved.begin(), saved.end());
        }
        if (stateFailures_.size() > before && playedAtCheck_ == 0) playedAtCheck_ = player.Played().size();
      }
    }
    if (turns_ < kTurnsPassed) {
      turnStarts_.push_back(key_play::ReadLines(transcript_).size());
      ++turns_;
      player.Append("key SPACE\nwait 300\n");
      return 1;
    }
    if (trying_ == 0) turnStarts_.push_back(key_play::ReadLines(transcript_).size());
    return TryWaysOn(player, waiting);
  }

  bool Stuck() const { return stuck_; }
  bool Immobile() const { return immobile_; }
  const std::string& ImmobileWhere() const { return immobileWhere_; }
  const std::vector<std::string>& StateFailures() const { return stateFailures_; }
  const std::vector<std::string>& LedgerFailuresFound() const { return ledgerFailures_; }
  // How much of the run's key script was played when the state was checked.
  size_t PlayedAtCheck() const { return playedAtCheck_; }
  // Where each passed turn's lines begin, and where the last one's end.
  const std::vector<size_t>& TurnStarts() const { return turnStarts_; }

 private:
  static bool GameEnded() {
    CGameUI* ui = RunningGameUI();
    return ui && ui->Control() && ui->Control()->gameEnded;
  }

  // A ONCE trigger fires once in a game: its own message (an M statement
  // of its script) printed again after its mark was seen set, with no load
  // between that could have taken the mark back, is a fault, however the
  // mark was lost (a map left and entered again, a save, or none at all).
  // A load makes every character anew and the title starts another game:
  // either forgets what was seen. A mark cleared while its map stood (a
  // script's TRIGGER) is forgotten too; one missing after the map was
  // entered again is not.
  void HoldOnceMessages(CGame* game, const std::vector<std::string>& lines, bool loaded) {
    if (loaded) onceFired_.clear();
    const int mapID = game->map ? game->map->id : -1;
    const bool sameList = game->triggers == lastTriggers_ && !loaded;
    lastTriggers_ = game->triggers;
    static const uint16_t kMessage = GetScriptCommandID("M");
    std::vector<std::string> marked, unmarked;
    for (int slot = 0; game->triggers && slot < game->triggers->GetSize(); ++slot) {
      const auto* trigger = static_cast<const CGTrigger*>(game->triggers->GetAt(slot));
      if (!trigger || !(trigger->flags & kTriggerOnce)) continue;
      const std::string key =
          "trigger " + std::to_string(game->triggers->GetIDAt(slot)) + " of map " + std::to_string(mapID);
      (trigger->flags & kTriggerFired ? marked : unmarked).push_back(key);
      for (int at = 0; trigger->script && at < trigger->script->GetSize(); ++at) {
        const auto* line = static_cast<const CScriptLine*>(trigger->script->GetAt(at));
        if (line && line->GetCommandID() == kMessage && line->GetArg(0) && std::strlen(line->GetArg(0)) >= 12)
          onceTexts_.emplace(key, line->GetArg(0));
      }
    }
    if (lines.size() >= onceLines_ && !loaded) {
      const std::vector<std::string> printed(lines.begin() + static_cast<long>(onceLines_), lines.end());
      for (const auto& [key, text] : onceTexts_)
        if (onceFired_.count(key) && PrintedText(printed, text.c_str())) {
          const std::string failure = "a ONCE trigger fired twice: " + key + " printed \"" + text + "\" again";
          if (std::find(ledgerFailures_.begin(), ledgerFailures_.end(), failure) == ledgerFailures_.end())
            ledgerFailures_.push_back(failure);
        }
    }
    onceLines_ = lines.size();
    onceFired_.insert(marked.begin(), marked.end());
    if (sameList)
      for (const std::string& key : unmarked) onceFired_.erase(key);
  }

  // Whether the command may have loaded a game: the title passed, or the
  // active character is none of the characters the game held before (a load
  // makes every one anew). Where the game stood is kept for the next.
  bool MadeAnew(const CGame* game) {
    bool anew = passedTitle_ || game != lastGame_;
    if (!anew && game->activeChar)
      anew = std::find(members_.begin(), members_.end(), game->activeChar) == members_.end();
    passedTitle_ = false;
    lastGame_ = game;
    members_.assign(1, game->activeChar);
    for (int slot = 0; game->party && slot < game->party->GetSize(); ++slot)
      members_.push_back(static_cast<const CGPC*>(game->party->GetAt(slot)));
    return anew;
  }

  // The named saves in the save area and a hash of their files: a name
  // whose hash changed over a command was saved by it.
  static std::map<std::string, uint64_t> NamedSaves(const fs::path& saves) {
    std::map<std::string, uint64_t> found;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(saves, error)) {
      std::string name = entry.path().filename().string();
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
      if (name.rfind("default", 0) == 0 || name.rfind("buffer", 0) == 0 || name == "game.dat" ||
          name.find(".tmp") != std::string::npos)
        continue;
      if (name.size() > 3 && name.compare(name.size() - 3, 3, ".cf") == 0) name.resize(name.size() - 3);
      uint64_t hash = 1469598103934665603ull;
      const auto add = [&hash](const std::string& bytes) {
        for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
      };
      if (entry.is_directory(error)) {
        int files = 0;
        for (const fs::directory_entry& file : fs::directory_iterator(entry.path(), error))
          if (++files <= 64 && file.is_regular_file(error))
            add(file.path().filename().string() + FuzzReadFile(file.path().string()));
      } else if (entry.is_regular_file(error)) {
        add(FuzzReadFile(entry.path().string()));
      }
      found[name] ^= hash;
    }
    return found;
  }

  // The ledger of a player's load by the load prompt (F4, options L): the
  // pack and purse it gives back are those the game held when that save
  // was made, by the start point or by this input. A named save whose files
  // changed since the last look was made then; a load that made every
  // character anew after the prompt's key is judged once the game waits for
  // a command again. Loads by the title, the options' restart and the end
  // menu are left to the start point's own check, for the name the game
  // holds then may be one saved earlier than the running save they load.
  void HoldLoads(const CGame* game, bool atCommand) {
    const CGameDigest now = TakeGameDigest(game, DigestReach::kCurrentMap);
    std::map<std::string, uint64_t> named = NamedSaves(work_ / "save");
    if (savesSeen_)
      for (const auto& [name, hash] : named) {
        const auto was = namedSaves_.find(name);
        if (was == namedSaves_.end() || was->second != hash) savedAt_[name] = now;
      }
    namedSaves_ = std::move(named);
    savesSeen_ = true;
    bool anew = game != loadGame_;
    if (!anew && game->activeChar)
      anew = std::find(loadMembers_.begin(), loadMembers_.end(), game->activeChar) == loadMembers_.end();
    loadGame_ = game;
    loadMembers_.assign(1, game->activeChar);
    for (int slot = 0; game->party && slot < game->party->GetSize(); ++slot)
      loadMembers_.push_back(static_cast<const CGPC*>(game->party->GetAt(slot)));
    if (anew && loadPrompted_ && game->loadedSaveName) {
      std::string name = game->loadedSaveName;
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
      if (name.size() > 3 && name.compare(name.size() - 3, 3, ".cf") == 0) name.resize(name.size() - 3);
      pendingLoad_ = name;
    }
    if (anew) loadPrompted_ = false;
    if (!atCommand || pendingLoad_.empty()) return;
    const std::string name = std::move(pendingLoad_);
    pendingLoad_.clear();
    const auto saved = savedAt_.find(name);
    if (saved == savedAt_.end() || saved->second.lines.empty()) return;
    std::string difference;
    if (saved->second.purse != now.purse)
      difference = "the purse " + std::to_string(saved->second.purse) + " when saved, " + std::to_string(now.purse) +
                   " loaded";
    else if (saved->second.packs != now.packs)
      for (size_t i = 0; i < saved->second.packs.size() || i < now.packs.size(); ++i) {
        const std::string was = i < saved->second.packs.size() ? saved->second.packs[i] : "nothing";
        const std::string is = i < now.packs.size() ? now.packs[i] : "nothing";
        if (was != is) {
          difference = "\"" + was + "\" when saved, \"" + is + "\" loaded";
          break;
        }
      }
    if (!difference.empty()) {
      const std::string failure = "a load of the save \"" + name + "\" gave back another pack or purse: " + difference;
      if (std::find(ledgerFailures_.begin(), ledgerFailures_.end(), failure) == ledgerFailures_.end())
        ledgerFailures_.push_back(failure);
    }
  }

  // Between two commands in play: the ledger of the one that ended.
  void HoldLedger(const Waiting& waiting) {
    CGame* game = RunningGame();
    const std::vector<std::string> lines = key_play::ReadLines(transcript_);
    const bool anew = game && game->playing && MadeAnew(game);
    if (game && game->playing) HoldOnceMessages(game, lines, anew);
    const bool inView = waiting.uiMode == kUIModeOverhead || waiting.uiMode == kUIModeFirstPerson;
    if (!game || !game->playing || !inView || GameEnded()) {
      hasLast_ = false;
      return;
    }
    CGameDigest now = TakeGameDigest(game, DigestReach::kCurrentMap);
    if (hasLast_ && lines.size() >= lastLines_) {
      const std::vector<std::string> printed(lines.begin() + static_cast<long>(lastLines_), lines.end());
      std::vector<std::string> found = LedgerFailures(game, last_, now, printed);
      for (const std::string& failure : MapChangeFailures(last_, now)) found.push_back(failure);
      for (const std::string& failure : found)
        if (std::find(ledgerFailures_.begin(), ledgerFailures_.end(), failure) == ledgerFailures_.end())
          ledgerFailures_.push_back(failure);
    }
    last_ = std::move(now);
    lastLines_ = lines.size();
    hasLast_ = true;
  }

  // The moves (each side, by turns in first person) and K and D, one at a
  // time, until one takes the party on.
  int TryWaysOn(KeyPlayer& player, const Waiting& waiting) {
    CGame* game = RunningGame();
    // The view map (V) or a picture takes no move; the flight its own keys.
    const bool inView = waiting.uiMode == kUIModeOverhead || waiting.uiMode == kUIModeFirstPerson;
    if (!game || !game->playing || InFlight(game) || !inView) return 0;
    const std::string where = Where(game);
    if (trying_ == 0) {
      startWhere_ = where;
    } else if (where != startWhere_) {
      return 0;
    }
    // Overhead each arrow moves; in first person LEFT and RIGHT turn, so
    // a turn and an advance try each of the four sides. B boards what
    // stands on the party's cell: a party that left its boat on open water
    // goes on by it.
    static const char* const kWaysOn[] = {"UP", "DOWN", "LEFT", "UP", "LEFT", "UP", "LEFT", "UP", "RIGHT", "B", "K", "D"};
    if (trying_ >= static_cast<int>(std::size(kWaysOn))) {
      immobile_ = true;
      immobileWhere_ = startWhere_;
      return 0;
    }
    player.Append("key " + std::string(kWaysOn[trying_++]) + "\nwait 300\n");
    return 1;
  }

  fs::path transcript_;
  fs::path work_;
  const CGameDigest* saved_;
  bool loadChecked_ = false;
  std::vector<std::string> inputLines_;
  size_t next_ = 0;
  CGameDigest last_;
  size_t lastLines_ = 0;
  bool hasLast_ = false;
  // What HoldOnceMessages has seen: the messages of the ONCE triggers met,
  // those seen marked fired since the last load, and where it stood.
  std::multimap<std::string, std::string> onceTexts_;
  std::set<std::string> onceFired_;
  size_t onceLines_ = 0;
  bool passedTitle_ = false;
  bool ledgerAfterInput_ = false;
  const CGame* lastGame_ = nullptr;
  const CVPIList* lastTriggers_ = nullptr;
  std::vector<const CGPC*> members_;
  // What HoldLoads has seen: the named saves and their hashes, the game at
  // each save's making by name (the start point's under "start"), and the
  // load under way.
  std::map<std::string, uint64_t> namedSaves_;
  bool savesSeen_ = false;
  std::map<std::string, CGameDigest> savedAt_;
  bool loadPrompted_ = false;   // the load prompt's key given since the last load
  std::string lastKey_;         // the input's last key line
  std::string pendingLoad_;     // the save a load took, judged at the next command
  const CGame* loadGame_ = nullptr;
  std::vector<const CGPC*> loadMembers_;
  std::vector<std::string> ledgerFailures_;
  int probed_ = 0;
  int pauseWaits_ = 0;
  int turns_ = 0;
  int trying_ = 0;
  std::string startWhere_;
  bool stuck_ = false;
  bool immobile_ = false;
  std::string immobileWhere_;
  bool checked_ = false;
  bool endChecked_ = false;
  size_t playedAtCheck_ = 0;
  std::vector<std::string> stateFailures_;
  std::vector<size_t> turnStarts_;
};

// What a run found wrong, each a line that names the class and the fault.
std::vector<std::string> Judge(const std::vector<std::string>& lines, const Prober& prober,
                               const key_play::ErrorAllowList& allowed) {
  std::vector<std::string> found;
  for (const std::string& line : lines) {
    const std::string error = key_play::ErrorIn(line);
    if (!error.empty() && !allowed.Allows(error)) found.push_back("an error line: " + error);
  }
  for (const std::string& failure : prober.StateFailures()) found.push_back("the game's state: " + failure);
  for (const std::string& failure : prober.LedgerFailuresFound()) found.push_back("the ledger: " + failure);
  if (prober.Stuck()) found.push_back("the probe did not bring back the command prompt");
  if (prober.Immobile())
    found.push_back("a stuck game: every move, B, K and D refused at " + prober.ImmobileWhere());
  // One error line in every turn passed: the game cannot go on.
  const std::vector<size_t>& starts = prober.TurnStarts();
  if (starts.size() == kTurnsPassed + 1) {
    for (size_t at = starts[0]; at < starts[1] && at < lines.size(); ++at) {
      const std::string error = key_play::ErrorIn(lines[at]);
      if (error.empty()) continue;
      bool everyTurn = true;
      for (size_t turn = 1; turn < kTurnsPassed && everyTurn; ++turn) {
        bool seen = false;
        for (size_t other = starts[turn]; other < starts[turn + 1] && other < lines.size(); ++other)
          seen = seen || key_play::ErrorIn(lines[other]) == error;
        everyTurn = seen;
      }
      if (everyTurn) found.push_back("an error line every turn: " + error);
    }
  }
  return found;
}

// The input's keys and the probe's, as a key script that the launcher
// replays from the title on a fresh copy of the demo, written; its path.
fs::path WriteReplay(const std::string& what, size_t start, const std::string& played) {
  const Session& session = TheSession();
  std::string keys = "# " + what + "\n# start point " + kStartPoints[start].name +
                     " (replay with --check-state for the state and the save)\n" + session.StartKeysOf(start) +
                     (kStartPoints[start].replays ? "" : kSaveAndLeave) + "# the input\n" + played;
  const char* dir = std::getenv("TARQUELL_FUZZ_FINDINGS");
  const std::string name = "explore-" + std::string(kStartPoints[start].name) + "-" +
                           std::to_string(std::hash<std::string>{}(played) % 1000000007u) + ".keys";
  const fs::path path = fs::path(dir && *dir ? dir : ".") / name;
  FuzzWriteFile(path.string(), keys);
  return fs::absolute(path);
}

// A finding: its replay written, and the run ends.
[[noreturn]] void Found(const std::string& what, size_t start, const std::string& played) {
  const fs::path path = WriteReplay(what, start, played);
  std::fprintf(stderr, "==fuzz== %s\n==fuzz== replay: %s\n", what.c_str(), path.c_str());
  std::abort();
}

// TARQUELL_FUZZ_KEEP_GOING: "start" lets only what the start points give
// pass; any other value searches on past every finding.
bool KeepGoingPastStart() { return std::getenv("TARQUELL_FUZZ_KEEP_GOING") != nullptr; }
bool KeepGoing() {
  const char* value = std::getenv("TARQUELL_FUZZ_KEEP_GOING");
  return value && std::strcmp(value, "start") != 0;
}

// One run from a start point with the input's keys; what it found, and
// the keys that replay it after the start point's.
std::vector<std::string> PlayFrom(size_t start, const std::string& inputKeys, std::string* replay) {
  Session& session = TheSession();
  // A start point played again gives its keys first, a saved one its load.
  const std::string lead = kStartPoints[start].replays ? session.StartKeysOf(start) : std::string(kLoadStart);
  std::error_code error;
  // libFuzzer's timer signal can interrupt the copy (EINTR): made again whole.
  for (int tries = 0; tries < 5; ++tries) {
    fs::remove_all(session.Work(), error);
    if (error) std::fprintf(stderr, "fuzz: cannot clear %s: %s\n", session.Work().c_str(), error.message().c_str());
    fs::copy(session.StartDir(start), session.Work(), fs::copy_options::recursive, error);
    if (error != std::errc::interrupted) break;
  }
  if (error) {
    std::fprintf(stderr, "fuzz: cannot copy start point %s to %s: %s\n", kStartPoints[start].name,
                 session.Work().c_str(), error.message().c_str());
    std::abort();
  }
#ifdef PLANTED_KEY_FAULT
  PlantedKeyFaultsNewRun();
#endif
  Prober prober(session.Transcript(), session.Work(), inputKeys,
                kStartPoints[start].replays ? nullptr : &session.StartDigest(start));
  KeyPlayer player;
  player.Play(session.Work(), lead, session.Transcript(), &prober);
  // The keys that brought the start point back are the session's. A fault
  // of the state replays up to the check that saw it: the launcher's
  // --check-state checks where its keys end.
  const size_t end = prober.StateFailures().empty() ? std::string::npos : prober.PlayedAtCheck() - lead.size();
  *replay = (kStartPoints[start].replays ? "" : kLoadStart) + player.Played().substr(lead.size(), end);
  return Judge(key_play::ReadLines(session.Transcript()), prober, session.Allowed());
}

void RunInput(const uint8_t* data, size_t size) {
  Session& session = TheSession();
  const size_t start = session.StartFor(data[0]);
  std::string replay;
  std::string fresh;
  for (const std::string& what : PlayFrom(start, key_stream::DecodeKeys(data + 1, size - 1), &replay)) {
    if (session.Known(start, what)) continue;
    if (!KeepGoing()) Found(what, start, replay);
    // Searching on: each finding once, known from then on, the run's together in one replay.
    std::fprintf(stderr, "==fuzz== found, searching on: %s\n", what.c_str());
    fresh += (fresh.empty() ? "" : "\n# ") + what;
    session.AddKnown(what);
  }
  if (!fresh.empty())
    std::fprintf(stderr, "==fuzz== replay: %s\n", WriteReplay(fresh, start, replay).c_str());
}

// Lines from..to (1-based, both kept) of an end-to-end test's key script.
std::string ScriptLines(const char* script, size_t from, size_t to) {
  const std::vector<std::string> lines = key_play::ReadLines(fs::path(TARQUELL_SOURCE_DIR) / "tests" / "e2e" / script);
  std::string keys;
  for (size_t i = from; i <= to && i <= lines.size(); ++i) keys += lines[i - 1] + "\n";
  return keys;
}

// Long seeds: what a player does over many commands, from the end-to-end
// tests' scripts, each from the start point where its keys begin.
struct LongSeed {
  const char* name;
  size_t start;  // into kStartPoints
  std::string keys;
};

std::vector<LongSeed> LongSeeds() {
  const std::string buy = ScriptLines("store_buy_sell.keys", 30, 38);
  const std::string saveAs = "key F3\ntext alpha\nkey RETURN\nwait 500\n";
  return {
      // Up to Hedda's counter, two purchases, saved under a name, and a
      // sale; a step away and back.
      {"store-twice", 0, ScriptLines("store_buy_sell.keys", 9, 29) + buy + buy + saveAs +
                             ScriptLines("store_buy_sell.keys", 39, 46) + "key DOWN\nkey UP\n"},
      // Inside Brookholm's gate, on the square's ONCE trigger: a step north
      // and back onto it, where its message must not come again.
      {"square-again", 1, "key UP\nwait 300\nkey DOWN\nwait 300\n"},
      // Saved under a name at the start and loaded again by the load prompt.
      {"save-load-prompt", 0,
       "key F3\ntext alpha\nkey RETURN\nwait 500\nkey F4\ntext alpha\nkey RETURN\nwait 2000\nkey UP\n"},
      // Saved by name at the gate, back to the title, loaded, and on.
      {"save-load", 0, ScriptLines("games_save_and_load.keys", 9, 24)},
      // The inn, Wren asked to join, and out again.
      {"wren-joins", 1, ScriptLines("party_join_hunter.keys", 11, 200) + "key DOWN\nkey DOWN\nkey RIGHT\n"},
      // The walkthrough on from the dock, the mine and the lower mine.
      {"dock-on", 3, ScriptLines("demo_walkthrough.keys", 126, 215)},
      {"mine-on", 7, ScriptLines("demo_walkthrough.keys", 171, 260)},
      {"lower-mine-on", 9, ScriptLines("demo_walkthrough.keys", 271, 360)},
      {"amulet-on", 12, ScriptLines("demo_walkthrough.keys", 498, 600)},
  };
}

void WriteSeeds(const char* dir) {
  std::error_code error;
  fs::create_directories(dir, error);
  for (size_t i = 0; i < kStartCount; ++i) {
    const std::vector<uint8_t> seed = key_stream::EncodeSeed(static_cast<uint8_t>(i));
    FuzzWriteFile((fs::path(dir) / ("start-" + std::string(kStartPoints[i].name))).string(), seed.data(), seed.size());
  }
#ifdef PLANTED_KEY_FAULT
  // A step north from inside Brookholm's gate, onto the planted trigger:
  // the test command requires every run to find it, which a search from a
  // seed a mutation away did in 55 s once and not in ten minutes another time.
  const uint8_t planted[] = {1, 5, 0};
  FuzzWriteFile((fs::path(dir) / "planted-trigger").string(), planted, sizeof planted);
#endif
  for (const LongSeed& seed : LongSeeds()) {
    const std::vector<uint8_t> bytes = key_stream::EncodeScript(static_cast<uint8_t>(seed.start), seed.keys);
    FuzzWriteFile((fs::path(dir) / ("long-" + std::string(seed.name))).string(), bytes.data(), bytes.size());
  }
}

}  // namespace

extern "C" const char* __asan_default_options() {
  return "max_malloc_fill_size=0:allocator_release_to_os_interval_ms=-1";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* seeds = std::getenv("TARQUELL_FUZZ_SEEDS")) {
    WriteSeeds(seeds);
    std::exit(0);
  }
  Session& session = TheSession();
  session.Enter();
  // Each start point played with no key of an input: what it finds fails
  // the run at once, unless TARQUELL_FUZZ_KEEP_GOING is set, when it is
  // reported here and the search looks for what else there is.
  const bool keepGoing = KeepGoingPastStart();
  for (size_t start = 0; start < kStartCount; ++start) {
    if (!session.Made(start)) continue;
    std::string replay;
    std::vector<std::string> found = PlayFrom(start, "", &replay);
    for (const std::string& what : found) {
      if (!keepGoing) Found(what, start, replay);
      std::fprintf(stderr, "fuzz: start point %s already gives: %s\n", kStartPoints[start].name, what.c_str());
    }
    session.SetKnown(start, std::move(found));
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  RunInput(data, size);
  return 0;
}
