// Generated scripts run inside a started game of the demo scenario, in the
// places where the engine holds something across a script run.
//
// Each input is decoded (fuzz/script_game/script_decoder.h) into a context,
// a random seed and a short script of statements drawn from the script
// keyword table, each with option words of its own command (gathered from
// the command sources at build time) and values from a dictionary of field
// edges, the demo's IDs, its maps and cells inside them, the script's own
// tags and tags that do not exist. The script, between two marks the
// target's plug-in counts, is written into the file the demo's object of
// that context names, a new game is started, and the command that runs the
// script is driven through the game's own functions, the prompts answered
// from the key script. A run fails on a sanitizer report, a crash, a leak,
// more than kStepBudget script steps over the whole nest of engines
// (libFuzzer's -timeout bounds the wall clock), a context that did not run
// its script, a broken invariant after it (every entry of the object map
// names a live object of the current map, no stack loops, the party stands
// on the map), or a failed check of the whole game's state or of its save
// loaded back (CheckStateAndSave).
//
// Every game is new, from the same running save and the input's seed;
// what it reads that no input changes in the usual case (the tile and frame
// sets, the definitions and rule tables) is kept from the game before while
// a record of its memory proves it as read (game_session.h), and the start
// of the target proves that a game with what was kept runs as one that read
// everything afresh (CheckStart). The demo's data set is changed for every
// input alike (kBasePatches): the objects the contexts need are there.
//
// Reproducer: with TARQUELL_FUZZ_REPRO=DIR, each input given on the command
// line writes DIR/DATA1/<the context's file> (the decoded script, readable)
// (and scenario-local.dat, which allows the script console, the demo's
// files every input's data set changes, the target's plug-in) and
// DIR/repro.keys; copy the demo's DATA1 (the build's, with its plug-in)
// to a game directory, copy DIR/DATA1 over it, and run
//   tarquell --headless --chdir GAMEDIR --keys DIR/repro.keys --transcript out.txt
// which starts a new game, puts the party where the target put it (through
// the script console) and presses the keys of the context's command, then
// the keys the target fed to the prompts; a "seed" line before the command
// gives the launcher's game the random numbers the run drew from there on (a
// map's start script runs before it, on the launcher's own numbers). An
// input decodes alike on every machine: the dictionary is read in a fixed
// order. TARQUELL_FUZZ_SEEDS=DIR writes the
// seeds instead (every script of the demo and of the end-to-end tests, each
// encoded into the input format) and ends; TARQUELL_FUZZ_ENCODE="CONTEXT
// SCRIPT-FILE INPUT" encodes one script file written by hand.
//
// Built a second time as script_game_planted_check with
// PLANTED_SCRIPT_FAULTS: stand-in command handlers with a signed overflow, a
// use after free, a loop no safety stops and a trigger's script handed to
// another map's trigger after a teleport
// (PLANTED_FAULT=overflow|freed|loop|wrongmap), for scripts/fuzz.sh to show
// that each is found.
#include <dlfcn.h>
#include <strings.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "display/maps/map.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/scripts/script_keywords.h"
#include "gamedata/scripts/script_lines.h"
#include "gamedata/tables/encounter_table.h"
#include "script/dispatch/script_dispatch.h"
#include "script/engine/script_engine.h"
#include "script/runners/script_runners.h"
#include "framework/utilities/utilities.h"
#include "fuzz_support.h"
#include "script_game/game_session.h"
#include "script_game/script_decoder.h"
#include "tools/consoles/consoles.h"
#include "world/game/current_map.h"
#include "world/game/saves/game_save.h"
#include "world/turns/random_encounters.h"

#ifdef PLANTED_SCRIPT_FAULTS
#include "script_game/planted_script_faults.h"
#endif

namespace {

using game_fuzz::GameSession;
using game_fuzz::RunStatementText;
namespace fs = std::filesystem;

// Steps over every engine of one input; a run past it is a hang.
constexpr uint64_t kStepBudget = 200000;
uint64_t g_stepsAtStart = 0;

void WatchSteps(uint64_t steps) {
  if (steps - g_stepsAtStart > kStepBudget) {
    std::fprintf(stderr, "==fuzz== script step budget of %llu ran out: a script that never ends\n",
                 static_cast<unsigned long long>(kStepBudget));
    std::abort();
  }
}

// ---- The dictionary -----------------------------------------------------------------------

struct OptionWordsRow {
  const char* handler;
  std::vector<const char*> words;
};
const OptionWordsRow kOptionWords[] = {
#include "script_option_words.inc"
};

struct KeywordHandlerRow {
  const char* keyword;
  const char* handler;
};
const KeywordHandlerRow kKeywordHandlers[] = {
#define TQ_SCRIPT_KEYWORD(keyword, id, messageName, minArgs, kind, handler) {#keyword, #handler},
#include "gamedata/scripts/script_keyword_list.h"
#undef TQ_SCRIPT_KEYWORD
};

// The statements a holder must survive: they move the party, free objects,
// replace tables and sets, end battles and change the party. A change of
// map most of all, which every holder on the map left must meet.
const char* const kHolderKeywords[] = {
    "Teleport",     "RemoveMapObj", "MakeMapObj", "DeleteCreatureDef", "CreateCreatureDef", "DeleteNPCDef",
    "CreateNPCDef", "DeleteFrame",  "DeleteTile", "DeleteSound",       "ExitZM",            "EnterZM",
    "Util",         "Party",        "Script",     "RunCommands",       "PICMD",             "MoveMapObj",
    "Teleport",     "RemoveMapObj", "Util",       "ExitZM",            "Party",             "MakeMapObj",
    "Teleport",     "Teleport",     "Teleport",   "Teleport",          "Pos",               "PosItem",
};

// Every field's edges: a byte's, a word's (signed and not), a long's, and past
// them; the long's also as the amounts that add to what a field holds.
const char* const kEdges[] = {"0",           "1",           "-1",         "255",        "256",
                              "32767",       "32768",       "65535",      "65536",      "65537",
                              "2147483647",  "-2147483648", "4294967297", "9223372036854775807",
                              "+2147483647", "-2147483647"};
// Words a script writes that are no option of one command: positions,
// directions, plug-in commands, tags that name nothing.
const char* const kWords[] = {"PC",     "TARGET",    "N",        "E",          "S",          "W",  "NE",
                              "SW",     "C",         "I",        "L",          "V",          "Creature",
                              "Item",   "chronicle", "selftest", "remember x", "$1",         "$999",
                              "N999",   "P999",      "!100",     "2d6+2",      "pcwren.dat", "x y",
                              "NOSUCH", "1d1000000", "S1",       "+5",         "-5"};

// The keywords that take a map or a cell, and where.
struct PlaceRow {
  const char* keyword;
  game_fuzz::PlaceArgs places;
};
const PlaceRow kPlaceRows[] = {
    {"Teleport", {0, 1}},    {"CheckPos", {0, 1}},    {"Pos", {-1, 0}},           {"PosItem", {-1, 0}},
    {"MakeMapObj", {-1, 2}}, {"MoveMapObj", {-1, 2}}, {"CheckCollision", {-1, 1}}, {"CheckTile", {-1, 1}},
    {"AlterTiles", {-1, 1}}, {"CAlterTiles", {-1, 1}}, {"PlaceMapItem", {-1, 2}},
};

// Every map of the demo's map set with its size, in the order of their IDs;
// then the current map (0), and maps that are none.
std::vector<game_fuzz::MapPlace> DemoMaps() {
  std::vector<game_fuzz::MapPlace> maps;
  const std::string set = GameSession::Instance().ReadDemoFile("MAPSET.dat");
  std::vector<int> ids;
  for (size_t at = 0; (at = set.find("M:", at)) != std::string::npos; at += 2)
    if (at == 0 || set[at - 1] == '\n') ids.push_back(std::atoi(set.c_str() + at + 2));
  std::sort(ids.begin(), ids.end());
  for (int id : ids) {
    CGMap* map = nullptr;
    if (id <= 0 || id > UINT16_MAX || !LoadMap(&map, 1, static_cast<uint16_t>(id)) || !map) continue;
    maps.push_back({std::to_string(id), map->GetWidth(), map->GetHeight()});
    delete map;
  }
  if (maps.empty()) {
    std::fprintf(stderr, "fuzz: the demo's map set lists no map that loads\n");
    std::abort();
  }
  const int none = std::atoi(maps.back().id.c_str()) + 1;
  for (const char* id : {"0", "999"}) maps.push_back({id, 0, 0});
  maps.push_back({std::to_string(none), 0, 0});
  return maps;
}

game_fuzz::Dictionary MakeDictionary() {
  game_fuzz::Dictionary dictionary;
  const std::span<const ScriptKeywordInfo> table = GetScriptKeywordTable();
  dictionary.words.resize(table.size());
  dictionary.places.resize(table.size());
  dictionary.maps = DemoMaps();
  for (size_t row = 0; row < table.size(); ++row) {
    for (const PlaceRow& place : kPlaceRows)
      if (std::strcmp(place.keyword, table[row].keyword) == 0) dictionary.places[row] = place.places;
    for (const KeywordHandlerRow& handler : kKeywordHandlers) {
      if (std::strcmp(handler.keyword, table[row].keyword) != 0) continue;
      // The engine's own commands have no game handler: their rows are
      // named after the engine's handler, which is the keyword's name.
      const std::string engineRow = "engine:" + std::string(table[row].keyword);
      for (const OptionWordsRow& words : kOptionWords)
        if (table[row].kind == ScriptCommandKind::kEngine ? strcasecmp(words.handler, engineRow.c_str()) == 0
                                                          : std::strcmp(words.handler, handler.handler) == 0)
          for (const char* word : words.words) dictionary.words[row].push_back(word);
    }
    for (const char* keyword : kHolderKeywords)
      if (std::strcmp(keyword, table[row].keyword) == 0) dictionary.holderRows.push_back(static_cast<uint16_t>(row));
  }
  std::set<std::string> values;
  for (const char* edge : kEdges) dictionary.edges.push_back(edge), values.insert(edge);
  for (const char* word : kWords) dictionary.general.push_back(word), values.insert(word);
  // The demo's IDs, tags and places: every number its scripts and object
  // lists write.
  // By name, not in the directory's order: an input decodes alike on every
  // file system.
  std::error_code error;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(GameSession::Instance().DataDir(), error))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (name.size() < 5 || name.substr(name.size() - 4) != ".dat") continue;
    const std::string text = GameSession::Instance().ReadDemoFile(name);
    std::string number;
    for (size_t i = 0; i <= text.size(); ++i) {
      const char c = i < text.size() ? text[i] : ' ';
      if (c >= '0' && c <= '9') {
        number.push_back(c);
      } else {
        if (!number.empty() && number.size() < 6 && values.insert(number).second) dictionary.ids.push_back(number);
        number.clear();
      }
    }
  }
  return dictionary;
}

const game_fuzz::Dictionary& Words() {
  static const game_fuzz::Dictionary dictionary = MakeDictionary();
  return dictionary;
}

// ---- Contexts ----------------------------------------------------------------------------

// A change to one of the demo's files that makes an object of it run a
// script file of the target's.
struct DataPatch {
  const char* file = nullptr;
  const char* was = nullptr;
  const char* now = nullptr;
};

struct Context {
  const char* name;
  // The file that holds the script (DATA1\...), and for a trigger list the
  // trigger's script block it takes the place of (from its SCRIPT: line on).
  const char* file;
  const char* block;
  // The file is one the tables of the game are read from: the game reads
  // them anew, not the ones kept from the game before.
  bool inTables;
  // Console statements that bring the party to the place, the key of the
  // command (for the reproducer), the keys its prompts are given first, and
  // the command as the game runs it.
  std::vector<const char*> setup;
  const char* commandKeys;
  const char* answers;
  int (*run)(CGame* game);
};

// The map the context's script starts on: the one its set-up teleports to.
std::string HomeMap(const Context& context) {
  for (const char* statement : context.setup)
    if (std::strncmp(statement, "Teleport ", 9) == 0) return std::to_string(std::atoi(statement + 9));
  return "1";
}

int RunConsole(CGame* game) { return ScriptConsole(game); }
int RunNothing(CGame*) { return 1; }  // the map's start script ran when the game started
int RunTurn(CGame* game) { return game->PassTurn(); }
int RunGroundUse(CGame* game) { return game->Use(0); }
int RunStep(CGame* game) { return game->MoveStep(1, 0, "East"); }
int RunTalk(CGame* game) { return game->Talk(); }
int RunEncounter(CGame* game) {
  const CGEncEntry* entry = game->encounters ? game->encounters->GetEntry(2) : nullptr;
  return entry ? GenerateRandomEnc(game, entry) : 1;
}
int RunNested(CGame* game) {
  RunStatementText(game, "Script 9001");
  return 1;
}
int RunInventoryUse(CGame* game) { return game->Use(1); }
int RunGet(CGame* game) { return game->Get(); }
// A torch lit first: the mine is dark.
int RunLook(CGame* game) {
  game->Ignite();
  return game->Look();
}
int RunPower(CGame* game) {
  RunStatementText(game, "Effect 17");
  return 1;
}
// Blows at the bat ahead (the mine is seen in the first person, where the
// attack key strikes ahead) until it falls and its kill script ran, or
// kMostBlows were struck.
int ScriptBegan();
constexpr int kMostBlows = 40;
int RunKill(CGame* game) {
  for (int blow = 0; blow < kMostBlows && game->playing && !IsClosing() && !ScriptBegan(); ++blow) {
    GameSession::Instance().RecordKeys("key A\n");  // as many blows in the reproducer
    game->displayType == kDisplayFirstPerson ? game->AttackAhead() : game->Attack();
  }
  return 1;
}
int RunSkirmish(CGame* game) {
  RunStatementText(game, "EnterZM -REDRAW");
  RunStatementText(game, "CreateZMEnemies -CTYPE 1 -EGTAB 1 -DIRPOS N");
  return game->PassTurn();
}
// The skirmish has played its first turn when the script runs; a turn follows it.
int RunAfterFirstTurn(CGame* game) {
  RunStatementText(game, "EnterZM -REDRAW");
  RunStatementText(game, "CreateZMEnemies -CTYPE 1 -EGTAB 1 -DIRPOS N");
  if (!game->playing || IsClosing()) return 1;
  game->PassTurn();
  if (!game->playing || IsClosing()) return 1;
  RunStatementText(game, "Script 9005");
  return game->playing && !IsClosing() ? game->PassTurn() : 1;
}
// The target's plug-in runs the statements through the plug-in interface, inside PICMD.
int RunPlugIn(CGame* game) {
  RunStatementText(game, "PICMD fuzzplay");
  return 1;
}

const char kTrigger2[] =
    "SCRIPT: 1\n10 M \"The old bridge creaks under your feet. The river runs down from the lake in the north.\"\nEND\n";

// The bag by the road, moved one step south of the start, runs its script when it is taken from.
const DataPatch kScriptBag = {"map1.dat", "I: 2 18 11 17; 1 0\n", "I: 2 18 10 16; 1 0\nIREFTYPE: SCRIPT\nIREFID: 9003\n"};
// The target's plug-in is loaded after the demo's.
const DataPatch kFuzzPlugIn = {"plugins.dat", "PLUGIN: DATA1\\plugins\\chronicle.so\n",
                               "PLUGIN: DATA1\\plugins\\chronicle.so\nPLUGIN: DATA1\\plugins\\fuzzplay.so\n"};
// The giant bats of the mine's lower level have a kill script.
const DataPatch kBatKillScript = {"objdefs.dat", "C: 4 \"Giant Bat\" 108 0 LAND HOSTILE 4 38 8 1 2 0 5 4\n",
                                  "C: 4 \"Giant Bat\" 108 0 LAND HOSTILE 4 38 8 1 2 0 5 4\nKILLSCRIPT: 9004\n"};
// Every game has all three: the tables kept from one game to the next are one data set's.
const DataPatch kBasePatches[] = {kScriptBag, kFuzzPlugIn, kBatKillScript};
// The script files of the contexts that the demo lacks stand there from the
// start, doing nothing: a run that writes one then changes no folder, whose
// listing the platform keeps.
const char kIdleScript[] = "SCRIPT: 1\n10 NOOP\nEND\n";

const Context kContexts[] = {
    {"console", nullptr, nullptr, false, {}, "key SHIFT+F12\n", "", RunConsole},
    {"map start script", "script1.dat", nullptr, false, {}, "", "", RunNothing},
    {"map turn script", "script2.dat", nullptr, false, {}, "key COMMA\n", "", RunTurn},
    {"ground item's use script", "script21.dat", nullptr, false, {"Teleport 1 27 7 -DIR S"}, "key CTRL+U\n",
     "key DOWN\n", RunGroundUse},
    {"trigger", "triglist1.dat", kTrigger2, false, {"Teleport 1 30 16 -DIR E"}, "key RIGHT\n", "", RunStep},
    {"NPC conversation", "script80.dat", nullptr, false, {"Teleport 2 8 6 -DIR N"}, "key T\n", "key UP\n", RunTalk},
    {"encounter script", "script40.dat", nullptr, false, {},
     "key SHIFT+F12\ntext Util -ENCTABLE 1\nkey RETURN\nkey RETURN\n", "", RunEncounter},
    {"skirmish start script", "script6.dat", nullptr, false, {},
     "key SHIFT+F12\ntext EnterZM -REDRAW\nkey RETURN\ntext CreateZMEnemies -CTYPE 1 -EGTAB 1 -DIRPOS N\nkey "
     "RETURN\nkey RETURN\nkey COMMA\n",
     "", RunSkirmish},
    {"nested script", "script9001.dat", nullptr, false, {},
     "key SHIFT+F12\ntext Script 9001\nkey RETURN\nkey RETURN\n", "", RunNested},
    {"item's use script", "script20.dat", nullptr, false, {"GiveItem 4 1"}, "key CTRL+U\nkey I\n",
     "text 1\nkey RETURN\n", RunInventoryUse},
    {"container's script on Get", "script9003.dat", nullptr, false, {"Teleport 1 10 16"}, "key G\n", "", RunGet},
    {"item's look script", "script22.dat", nullptr, false, {"Teleport 4 7 15 -DIR N"}, "key I\nkey H\n",
     "key UP\n", RunLook},
    {"power's script", "script41.dat", nullptr, true, {},
     "key SHIFT+F12\ntext Effect 17\nkey RETURN\nkey RETURN\n", "", RunPower},
    {"creature's kill script", "script9004.dat", nullptr, false, {"Teleport 4 11 5 -DIR N"},
     "", "", RunKill},
    {"script after a skirmish's first turn", "script9005.dat", nullptr, false, {},
     "key SHIFT+F12\ntext EnterZM -REDRAW\nkey RETURN\ntext CreateZMEnemies -CTYPE 1 -EGTAB 1 -DIRPOS N\nkey "
     "RETURN\nkey RETURN\nkey COMMA\nkey SHIFT+F12\ntext Script 9005\nkey RETURN\nkey RETURN\nkey COMMA\n",
     "", RunAfterFirstTurn},
    {"plug-in's call", "plugplay.txt", nullptr, false, {},
     "key SHIFT+F12\ntext PICMD fuzzplay\nkey RETURN\nkey RETURN\n", "", RunPlugIn},
};
constexpr size_t kContextCount = std::size(kContexts);

// ---- The marks -----------------------------------------------------------------------------

// Every generated script begins and ends with a statement that the target's
// plug-in counts: a run whose context never reached the first ran nothing of
// its input, and the start's proof must reach the last in every context.
const char* const kBeginMark = "PICMD fuzzbegin";
const char* const kEndMark = "PICMD fuzzend";

struct Marks {
  int began = 0;
  int ended = 0;
};

// The marks reached since the plug-in was last asked, added to those of
// the run so far.
Marks g_marks;
void CollectMarks() {
  using Take = void (*)(int*, int*);
  static const Take take = reinterpret_cast<Take>(dlsym(RTLD_DEFAULT, "FuzzPlayTakeMarks"));
  if (!take) {
    std::fprintf(stderr, "fuzz: the target's plug-in is not loaded (FuzzPlayTakeMarks)\n");
    std::abort();
  }
  Marks marks;
  take(&marks.began, &marks.ended);
  g_marks.began += marks.began;
  g_marks.ended += marks.ended;
}
int ScriptBegan() {
  CollectMarks();
  return g_marks.began > 0;
}
// The marks of the run, cleared for the next.
Marks TakeMarks() {
  CollectMarks();
  const Marks marks = g_marks;
  g_marks = {};
  return marks;
}

// The script as it is played: the generated statements between the marks.
// The marks' tag is one a jump can reach (0 would end the script), which
// the generated statements seldom carry.
constexpr uint16_t kMarkTag = 65535;
game_fuzz::DecodedScript Marked(game_fuzz::DecodedScript script) {
  auto mark = [](const char* text) {
    const CConsoleStatement statement = SplitConsoleStatement(text);
    return game_fuzz::DecodedStatement{kMarkTag, statement.keyword, statement.args};
  };
  script.statements.insert(script.statements.begin(), mark(kBeginMark));
  script.statements.push_back(mark(kEndMark));
  return script;
}

// With TARQUELL_FUZZ_STATS set, how many runs of each context began and
// ended their scripts and left the map they began on, printed at the end:
// how far the generated scripts get, and how often a holder meets a change
// of map.
struct RunCounts {
  struct Row {
    unsigned long long runs = 0, began = 0, ended = 0, left = 0;
  };
  Row rows[kContextCount];
  ~RunCounts() {
    if (!std::getenv("TARQUELL_FUZZ_STATS")) return;
    for (size_t context = 0; context < kContextCount; ++context) {
      const Row& row = rows[context];
      std::fprintf(stderr, "fuzz: %-40s %6llu runs, %6llu ran their script, %6llu to its end, %6llu left its map\n",
                   kContexts[context].name, row.runs, row.began, row.ended, row.left);
    }
  }
};
RunCounts g_counts;

// The statements one a line, as the target's plug-in reads them.
std::string PlugInPlayText(const game_fuzz::DecodedScript& script) {
  std::string text;
  for (const game_fuzz::DecodedStatement& statement : script.statements) text += game_fuzz::StatementText(statement) + "\n";
  return text;
}

// The script's file as the context needs it.
std::string ContextFileText(const Context& context, const std::string& script) {
  if (!context.block) return script;
  std::string text = GameSession::Instance().ReadDemoFile(context.file);
  const size_t at = text.find(context.block);
  if (at == std::string::npos) std::abort();
  return text.replace(at, std::strlen(context.block), script);
}

std::string PatchedText(const DataPatch& patch) {
  std::string text = GameSession::Instance().ReadDemoFile(patch.file);
  const size_t at = text.find(patch.was);
  if (at == std::string::npos) std::abort();
  return text.replace(at, std::strlen(patch.was), patch.now);
}

// The files by which every run's data set differs from the demo's, by name.
std::vector<std::pair<std::string, std::string>>& BaseFiles() {
  static std::vector<std::pair<std::string, std::string>> files;
  return files;
}

// Written once, before the first game.
void PutBaseFiles() {
  GameSession& session = GameSession::Instance();
  for (const DataPatch& patch : kBasePatches) BaseFiles().emplace_back(patch.file, PatchedText(patch));
  for (const Context& context : kContexts) {
    std::error_code error;
    if (context.file && !fs::exists(session.DataDir() / context.file, error))
      BaseFiles().emplace_back(context.file, context.run == RunPlugIn ? "" : kIdleScript);
  }
  for (const auto& [name, text] : BaseFiles()) session.PutDataFile(name, text);
}

// ---- The reproducer -----------------------------------------------------------------------

// Written before the run; the keys played are added as they are asked for.
void WriteReproducer(const char* dir, const Context& context, const std::string& fileText, uint16_t seed) {
  std::error_code error;
  fs::create_directories(fs::path(dir) / "DATA1", error);
  std::string keys = "# " + std::string(context.name) + ": a new game of the default character\nkey 1\nkey Y\nwait 2000\n";
  // The data set of every run (the plug-in's library with it), then the context's file.
  for (const auto& [name, text] : BaseFiles())
    if (FILE* out = std::fopen((fs::path(dir) / "DATA1" / name).c_str(), "wb"))
      std::fwrite(text.data(), 1, text.size(), out), std::fclose(out);
  fs::create_directories(fs::path(dir) / "DATA1" / "plugins", error);
  fs::copy_file(GameSession::Instance().Root() / "DATA1" / "plugins" / "fuzzplay.so",
                fs::path(dir) / "DATA1" / "plugins" / "fuzzplay.so", fs::copy_options::overwrite_existing, error);
  if (context.file) {
    FILE* out = std::fopen((fs::path(dir) / "DATA1" / context.file).c_str(), "wb");
    if (out) std::fwrite(fileText.data(), 1, fileText.size(), out), std::fclose(out);
  }
  // The script console answers only in a game that allows the debugging aids.
  if (FILE* out = std::fopen((fs::path(dir) / "DATA1" / "scenario-local.dat").c_str(), "wb")) {
    std::fputs("# The script console for the reproducer.\nCHEAT\n", out);
    std::fclose(out);
  }
  if (!context.setup.empty()) {
    keys += "key SHIFT+F12\n";
    for (const char* statement : context.setup) keys += "text " + std::string(statement) + "\nkey RETURN\n";
    keys += "key RETURN\n";
  }
  // The console's statements are its keys; the other contexts press the
  // command's keys, then what the prompts were given. The game draws the
  // numbers of the run from the command on.
  keys += "seed " + std::to_string(GameSession::kStartSeed + seed) + "\n";
  keys += context.commandKeys;
  keys += "# the keys played\n";
  const std::string keysPath = (fs::path(dir) / "repro.keys").string();
  FILE* out = std::fopen(keysPath.c_str(), "wb");
  if (out) std::fwrite(keys.data(), 1, keys.size(), out), std::fclose(out);
  GameSession::Instance().SetReproKeys(keysPath);
  std::fprintf(stderr, "fuzz: reproducer of the %s context (random seed %u) in %s\n", context.name,
               static_cast<unsigned>(seed), dir);
}

// ---- Seeds ----------------------------------------------------------------------------------

// The start's hostile script: it moves the party, frees and makes objects,
// changes sets and the party. Each statement must succeed, so that the whole
// script runs: the proof fails when a context's run does not reach its end.
const char* const kHostile[] = {"Teleport 2 8 6",   "RemoveMapObj C 1-50 -FAILOK", "MakeMapObj I 3 10 15",
                                "DeleteTile 1",     "DeleteFrame 1",               "GiveItem 4 3",
                                "Party -ADDPC pcwren.dat 901", "SetFlag 5 +7"};

// The hostile script as an input of the context; onItsMap: the party is
// moved on the context's own map instead of to another.
std::vector<uint8_t> HostileInput(size_t context, bool onItsMap) {
  std::vector<uint8_t> input;
  game_fuzz::EncodeHead(&input, static_cast<uint8_t>(context), 0);
  for (const char* text : kHostile) {
    const std::string onMap = "Teleport " + HomeMap(kContexts[context]) + " 5 5";
    const CConsoleStatement statement = SplitConsoleStatement(text == kHostile[0] && onItsMap ? onMap : text);
    game_fuzz::EncodeStatement(&input, 10, statement.keyword, statement.args, Words());
  }
  return input;
}

// Every script file's statements (the lines after SCRIPT: up to END).
// written: the statements as the input holds them, for the check that it
// decodes to them.
std::vector<uint8_t> EncodeScriptFile(const std::string& text, uint8_t context,
                                      std::vector<std::string>* written = nullptr) {
  std::vector<uint8_t> out;
  game_fuzz::EncodeHead(&out, context, 0);
  size_t at = text.find("SCRIPT:");
  if (at == std::string::npos) return {};
  at = text.find('\n', at);
  while (at != std::string::npos && at + 1 < text.size()) {
    const size_t end = text.find('\n', at + 1);
    std::string line = text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
    at = end;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "END") break;
    const size_t space = line.find(' ');
    if (line.empty() || line[0] == '#' || space == std::string::npos) continue;
    const CConsoleStatement statement = SplitConsoleStatement(line.substr(space + 1));
    const size_t before = out.size();
    game_fuzz::EncodeStatement(&out, static_cast<uint16_t>(std::atoi(line.c_str())), statement.keyword,
                               statement.args, Words());
    if (written && out.size() > before) {
      game_fuzz::DecodedStatement kept{0, statement.keyword, statement.args};
      const ScriptKeywordInfo* info = FindScriptKeyword(GetScriptCommandID(statement.keyword.c_str()));
      if (info && info->minArgs > 0 && kept.args.size() < static_cast<size_t>(info->minArgs))
        kept.args.resize(static_cast<size_t>(info->minArgs));
      written->push_back(game_fuzz::StatementText(kept));
    }
  }
  return out;
}

void WriteSeeds(const char* dir) {
  std::error_code error;
  fs::create_directories(dir, error);
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(GameSession::Instance().DataDir(), error))
    if (entry.path().filename().string().rfind("script", 0) == 0) files.push_back(entry.path());
  const char* source = std::getenv("TARQUELL_FUZZ_SOURCE");
  if (source)
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(source) / "tests" / "e2e", error))
      if (entry.path().filename().string().rfind("script", 0) == 0 && entry.path().extension() == ".dat")
        files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  int written = 0;
  for (const fs::path& file : files) {
    std::string text;
    FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) continue;
    for (int c; (c = std::getc(in)) != EOF;) text.push_back(static_cast<char>(c));
    std::fclose(in);
    // Each in a context of its own, in turn.
    const uint8_t context = static_cast<uint8_t>(written % kContextCount);
    std::vector<std::string> statements;
    const std::vector<uint8_t> seed = EncodeScriptFile(text, context, &statements);
    if (seed.size() < 4) continue;
    // The seed must decode to the script it was made from (long words are cut).
    const game_fuzz::DecodedScript decoded =
        game_fuzz::DecodeScript(seed.data(), seed.size(), Words(), HomeMap(kContexts[context]));
    for (size_t i = 0; i < statements.size(); ++i) {
      const std::string got = i < decoded.statements.size() ? game_fuzz::StatementText(decoded.statements[i]) : "";
      if (i < decoded.statements.size() && got != statements[i] && statements[i].size() < 32)
        std::fprintf(stderr, "fuzz: %s: \"%s\" decodes as \"%s\"\n", file.filename().c_str(), statements[i].c_str(),
                     got.c_str());
    }
    FILE* out = std::fopen((fs::path(dir) / ("seed-" + std::to_string(written++))).c_str(), "wb");
    if (out) std::fwrite(seed.data(), 1, seed.size(), out), std::fclose(out);
  }
  // And in every context the start's hostile script, once as the proof runs
  // it (to another map) and once on the context's own map.
  for (size_t context = 0; context < kContextCount; ++context)
    for (const bool onItsMap : {false, true}) {
      const std::vector<uint8_t> seed = HostileInput(context, onItsMap);
      const std::string name = "seed-hostile-" + std::to_string(context) + (onItsMap ? "-here" : "");
      FILE* out = std::fopen((fs::path(dir) / name).c_str(), "wb");
      if (out) std::fwrite(seed.data(), 1, seed.size(), out), std::fclose(out), ++written;
    }
#ifdef PLANTED_SCRIPT_FAULTS
  // Each planted command a step from its fault: the test command requires
  // every run to find it, and a search from the scripts alone may take an
  // hour to type a quantity past 2^30.
  const char* const kPlantedSeeds[] = {"SCRIPT: 1\n10 GiveItem 3 1073741824\nEND\n", "SCRIPT: 1\n10 CheckItem 3 1\nEND\n",
                                       "SCRIPT: 1\n10 Heal 1\nEND\n"};
  for (const char* text : kPlantedSeeds) {
    const std::vector<uint8_t> seed = EncodeScriptFile(text, 0);
    FILE* out = std::fopen((fs::path(dir) / ("seed-planted-" + std::to_string(written++))).c_str(), "wb");
    if (out) std::fwrite(seed.data(), 1, seed.size(), out), std::fclose(out);
  }
#endif
  std::fprintf(stderr, "fuzz: %d seeds written to %s\n", written, dir);
}

// "CONTEXT SCRIPT-FILE INPUT": the script file's statements encoded as an
// input of that context (its number in kContexts), for a case written by hand.
void EncodeOne(const char* request) {
  char script[4096] = {}, input[4096] = {};
  unsigned context = 0;
  if (std::sscanf(request, "%u %4095s %4095s", &context, script, input) != 3) std::abort();
  std::string text;
  FILE* in = std::fopen(script, "rb");
  if (!in) std::abort();
  for (int c; (c = std::getc(in)) != EOF;) text.push_back(static_cast<char>(c));
  std::fclose(in);
  const std::vector<uint8_t> bytes = EncodeScriptFile(text, static_cast<uint8_t>(context));
  FILE* out = std::fopen(input, "wb");
  if (!out) std::abort();
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fclose(out);
}

// How a run's game comes to be: with the sets and tables kept from the
// games before (what every input gets), or for the start's proof all of it
// read afresh. With a proof file, what the run printed once its game was
// there and the running save it leaves are written into it.
struct RunOptions {
  GameSession::Reuse reuse = GameSession::Reuse::kKept;
  const char* proof = nullptr;
};

void RunInput(const uint8_t* data, size_t size, const RunOptions& options);
bool g_checkingStart = false;  // no reproducer is written for the proof's own runs

// The proof's record of a run: what it printed, then every file of the
// running save with its size.
void BeginProof(const char* proof) {
  if (!std::freopen((std::string(proof) + ".printed").c_str(), "w", stdout)) std::abort();
}
void EndProof(const char* proof) {
  GameSession& session = GameSession::Instance();
  std::fflush(stdout);
  std::string record = "saved: " + std::to_string(session.Game() ? SaveGame(session.Game()) : -1) + "\n";
  for (const auto& [name, bytes] : session.TreeBytes(session.Root() / "save"))
    record += name + " " + std::to_string(bytes.size()) + "\n" + bytes + "\n";
  FILE* out = std::fopen((std::string(proof) + ".saved").c_str(), "wb");
  if (!out || std::fwrite(record.data(), 1, record.size(), out) != record.size()) std::abort();
  std::fclose(out);
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
}

// The proof that every input starts from the same game, and that the sets
// and tables kept from game to game are the ones a game would read for
// itself. For each context a hostile script (it moves the party, frees and
// makes objects, changes sets and the party) runs twice, first in a game
// with what is kept, then in one that reads everything afresh (sets, tables,
// the save, the start); both must print the same and leave the same running
// save, byte for byte. The kept game runs after the fresh game of the
// context before, so what a hostile run left in the kept loads is what the
// next is given. After every run the game directory must be the start's
// again. Run at every start of the target, so every fuzz run checks it; a
// difference aborts the target.
void CheckStart() {
  GameSession& session = GameSession::Instance();
  const auto start = session.TreeBytes(session.Root());
  const fs::path proofs = session.Root().string() + ".proof";
  std::error_code error;
  fs::create_directories(proofs, error);

  g_checkingStart = true;
  for (size_t context = 0; context < kContextCount; ++context) {
    // The map's turn script is the map's own and ends when the party leaves
    // it: there the party is moved on the map.
    const std::vector<uint8_t> input = HostileInput(context, kContexts[context].run == RunTurn);
    std::string records[3];
    for (int run = 0; run < 3; ++run) {
      const GameSession::Reuse reuse = run < 2 ? GameSession::Reuse::kKept : GameSession::Reuse::kFresh;
      const std::string proof = (proofs / (std::to_string(context) + "-" + std::to_string(run))).string();
      RunInput(input.data(), input.size(), {reuse, proof.c_str()});
      const auto now = session.TreeBytes(session.Root());
      if (now != start) {
        for (const auto& [name, bytes] : start)
          if (!now.count(name) || now.at(name) != bytes) std::fprintf(stderr, "==fuzz== not restored: %s\n", name.c_str());
        for (const auto& [name, bytes] : now)
          if (!start.count(name)) std::fprintf(stderr, "==fuzz== left behind: %s\n", name.c_str());
        std::fprintf(stderr, "==fuzz== the %s context left the game directory changed\n", kContexts[context].name);
        std::abort();
      }
      records[run] = FuzzReadFileIfThere(proof + ".printed") + "\n==== the running save ====\n" +
                     FuzzReadFileIfThere(proof + ".saved");
    }
    for (int run = 0; run < 2; ++run) {
      if (records[run] == records[2]) continue;
      const std::string& kept = records[run];
      size_t at = 0;
      while (at < kept.size() && at < records[2].size() && kept[at] == records[2][at]) ++at;
      const size_t from = at < 200 ? 0 : at - 200;
      std::fprintf(stderr,
                   "==fuzz== the %s context's run with the kept sets and tables (run %d) differs from one that read "
                   "them afresh, from byte %zu:\n---- kept\n%s\n---- afresh\n%s\n",
                   kContexts[context].name, run + 1, at, kept.substr(from, 400).c_str(),
                   records[2].substr(from, 400).c_str());
      std::abort();
    }
  }
  g_checkingStart = false;
  fs::remove_all(proofs, error);
}

// ---- The statement sweep -------------------------------------------------------------------

// Every field's edges as the sweep puts them in each argument position.
const char* const kSweepEdges[] = {"0",          "1",           "-1",         "255",
                                   "256",        "32767",       "32768",      "65535",
                                   "65536",      "65537",       "2147483647", "-2147483648",
                                   "4294967297", "9223372036854775807", ""};
// Arguments before the swept position hold a small number that most fields take.
constexpr const char* kSweepFiller = "1";
// The positions swept after the lead word: one past what the keyword needs,
// at least two and at most four.
int SweepPositions(const ScriptKeywordInfo& row) { return std::clamp<int>(row.minArgs + 1, 2, 4); }
// The nested script's context: the statement runs in a game already started.
constexpr uint8_t kSweepContext = 8;

// Every statement of the sweep, in its order: each keyword of the table, bare
// and led by each of its option words, with each edge in each position after
// the lead (those before it the filler), once as the statement's last
// argument and once followed by the filler up to the last position swept. An
// option of two numbers or more takes its edge in the first only with the
// rest given: a statement that ends at the edge is refused for want of an
// argument before any arithmetic on the edge is done.
std::vector<game_fuzz::DecodedStatement> SweepStatements() {
  std::vector<game_fuzz::DecodedStatement> statements;
  const std::span<const ScriptKeywordInfo> table = GetScriptKeywordTable();
  for (size_t row = 0; row < table.size(); ++row) {
    std::vector<std::vector<std::string>> leads{{}};
    for (const std::string& word : Words().words[row]) leads.push_back({word});
    for (const std::vector<std::string>& lead : leads)
      for (int position = 0; position < SweepPositions(table[row]); ++position)
        for (const char* edge : kSweepEdges) {
          game_fuzz::DecodedStatement statement;
          statement.tag = 10;
          statement.keyword = table[row].keyword;
          statement.args = lead;
          for (int i = 0; i < position; ++i) statement.args.push_back(kSweepFiller);
          statement.args.push_back(edge);
          const bool followed = position + 1 < SweepPositions(table[row]);
          if (followed) {
            game_fuzz::DecodedStatement filled = statement;
            for (int i = position + 1; i < SweepPositions(table[row]); ++i) filled.args.push_back(kSweepFiller);
            statements.push_back(std::move(filled));
          }
          statements.push_back(std::move(statement));
        }
  }
  return statements;
}

// TARQUELL_FUZZ_SWEEP="SHARE [PART [FIRST [KEYWORD]]]": the statements from
// index FIRST on (default 0) whose index leaves PART (default 0) over SHARE,
// and, given a KEYWORD, only its statements, each alone in a new game as an
// input of its own, under the sanitizers and the checks after every run; "1"
// runs them all. Each is printed with its index before it runs, so the last
// line before a report names it, and FIRST goes on after it.
void RunSweep(const char* request) {
  long share = 1, part = 0, first = 0;
  char only[64] = "";
  if (std::sscanf(request, "%ld %ld %ld %63s", &share, &part, &first, only) < 1 || share < 1) share = 1;
  const std::vector<game_fuzz::DecodedStatement> statements = SweepStatements();
  long ran = 0;
  for (size_t index = 0; index < statements.size(); ++index) {
    if (static_cast<long>(index) < first || static_cast<long>(index % static_cast<size_t>(share)) != part % share)
      continue;
    const game_fuzz::DecodedStatement& statement = statements[index];
    if (only[0] && statement.keyword != only) continue;
    std::fprintf(stderr, "sweep %zu/%zu: %s\n", index, statements.size(),
                 game_fuzz::StatementText(statement).c_str());
    // The input's head (context and seed) first: without the seed the
    // decoder took the statement's first two bytes for it and ran another
    // statement than the one named. Each input must decode to its statement,
    // or the sweep would pass over what it names.
    std::vector<uint8_t> input;
    game_fuzz::EncodeHead(&input, kSweepContext, 0);
    game_fuzz::EncodeStatement(&input, statement.tag, statement.keyword, statement.args, Words());
    const game_fuzz::DecodedScript decoded =
        game_fuzz::DecodeScript(input.data(), input.size(), Words(), HomeMap(kContexts[kSweepContext]));
    // The decoder gives a statement short of its keyword's arguments empty
    // ones, as a script file reads it.
    game_fuzz::DecodedStatement padded = statement;
    const ScriptKeywordInfo* info = FindScriptKeyword(GetScriptCommandID(statement.keyword.c_str()));
    if (info && info->minArgs > 0 && padded.args.size() < static_cast<size_t>(info->minArgs))
      padded.args.resize(static_cast<size_t>(info->minArgs));
    const std::string named = game_fuzz::StatementText(padded);
    if (decoded.statements.empty() || game_fuzz::StatementText(decoded.statements.front()) != named) {
      std::fprintf(stderr, "==fuzz== sweep statement \"%s\" decodes as \"%s\"\n", named.c_str(),
                   decoded.statements.empty() ? "" : game_fuzz::StatementText(decoded.statements.front()).c_str());
      std::abort();
    }
    RunInput(input.data(), input.size(), {});
    ++ran;
  }
  std::fprintf(stderr, "sweep: %ld of %zu statements ran, none failed\n", ran, statements.size());
}

}  // namespace

// Each input allocates the whole game: filling every new block costs more
// than the rest of the allocation, and what a block held is no finding here.
extern "C" const char* __asan_default_options() {
  return "max_malloc_fill_size=0:allocator_release_to_os_interval_ms=-1";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Every input runs much of the engine: the entropic schedule's count of
  // each feature's frequency took a third of the time. Off unless asked for.
  static std::vector<char*> args;
  bool chosen = false;
  for (int i = 0; i < *argc; ++i) {
    args.push_back((*argv)[i]);
    chosen = chosen || std::strncmp((*argv)[i], "-entropic=", 10) == 0;
  }
  static char entropicOff[] = "-entropic=0";
  if (!chosen && *argc > 0) args.insert(args.begin() + 1, entropicOff);
  args.push_back(nullptr);
  *argc = static_cast<int>(args.size()) - 1;
  *argv = args.data();
  GameSession& session = GameSession::Instance();
  session.Enter();
  Words();
  if (const char* seeds = std::getenv("TARQUELL_FUZZ_SEEDS")) {
    WriteSeeds(seeds);
    std::exit(0);
  }
  if (const char* encode = std::getenv("TARQUELL_FUZZ_ENCODE")) {
    EncodeOne(encode);
    std::exit(0);
  }
  PutBaseFiles();
  // The first game, made as a player makes one, leaves the start every
  // input's game is loaded from.
  session.NewGame(GameSession::Reuse::kKept);
  session.FreeGame();
  session.RestoreFiles();
  SetScriptStepWatch(WatchSteps);
  if (const char* sweep = std::getenv("TARQUELL_FUZZ_SWEEP")) {
    RunSweep(sweep);
    std::exit(0);
  }
  CheckStart();
#ifdef PLANTED_SCRIPT_FAULTS
  PlantScriptFaults();
#endif
  return 0;
}

namespace {

void RunInput(const uint8_t* data, size_t size, const RunOptions& options) {
  GameSession& session = GameSession::Instance();
  game_fuzz::Phase("decode");
  const Context& context = kContexts[(size ? data[0] : 0) % kContextCount];
  const game_fuzz::DecodedScript script = Marked(game_fuzz::DecodeScript(data, size, Words(), HomeMap(context)));
  const std::string scriptText = game_fuzz::ScriptFileText(script);
  std::string fileText;
  if (context.file) {
    fileText = context.run == RunPlugIn ? PlugInPlayText(script) : ContextFileText(context, scriptText);
    session.PutDataFile(context.file, fileText);
  }
  if (const char* repro = std::getenv("TARQUELL_FUZZ_REPRO"); repro && !g_checkingStart)
    WriteReproducer(repro, context, fileText, script.seed);
  g_stepsAtStart = GetScriptStepTotal();
  const GameSession::Reuse reuse =
      context.inTables && options.reuse == GameSession::Reuse::kKept ? GameSession::Reuse::kOwnTables : options.reuse;
  TakeMarks();
  if (session.NewGame(reuse, GameSession::kStartSeed + script.seed)) {
    if (options.proof) BeginProof(options.proof);
    CGame* game = session.Game();
    game_fuzz::Phase("setup");
    for (const char* statement : context.setup) RunStatementText(game, statement);
    if (!context.file) {
      std::string keys;
      for (const game_fuzz::DecodedStatement& statement : script.statements)
        keys += "text " + game_fuzz::StatementText(statement) + "\nkey RETURN\n";
      session.QueueKeys(keys + "key RETURN\n");
    } else if (*context.answers) {
      session.QueueKeys(context.answers);
    }
    game_fuzz::Phase("run");
    // Drawn again from the input's seed where the reproducer's key script
    // seeds the launcher's game, just before the command.
    SeedRandomWith(GameSession::kStartSeed + script.seed);
    const uint16_t mapBefore = CurrentMapID(game);
    if (game->playing) context.run(game);
    const Marks marks = TakeMarks();
    RunCounts::Row& counts = g_counts.rows[&context - kContexts];
    ++counts.runs;
    counts.began += marks.began > 0;
    counts.ended += marks.ended > 0;
    counts.left += CurrentMapID(game) != mapBefore;
    if (marks.began == 0) {
      std::fflush(stdout);
      std::fprintf(stderr, "==fuzz== the %s context did not run its script\n", context.name);
      std::abort();
    }
    if (options.proof && marks.ended == 0) {
      std::fprintf(stderr, "==fuzz== the start's proof script stopped before its end in the %s context\n",
                   context.name);
      std::abort();
    }
    game_fuzz::Phase("invariants");
    game_fuzz::CheckInvariants(game);
    if (options.proof) EndProof(options.proof);
    // The generated scripts may heal past the maximum (-EXTRA).
    game_fuzz::CheckStateAndSave(game, {.extraHealing = true});
  }
  game_fuzz::Phase("free");
  session.FreeGame();
  session.RestoreFiles();
  // What the run changed of the kept sets and tables is read again from the
  // restored files, within the run.
  game_fuzz::Phase("renew");
  if (!session.RenewKept(true)) std::abort();
  // Keys no prompt took stay out of the next input's queue.
  game_fuzz::Phase("platform");
  session.StopPlatform();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  RunInput(data, size, {});
  game_fuzz::Phase("libfuzzer");
  return 0;
}
