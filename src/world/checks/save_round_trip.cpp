// The round trip of the running save: saved, loaded, saved again, and the
// two saves compared, in scratch copies of the running save.
#include "world/checks/save_round_trip.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "display/maps/map.h"
#include "framework/run_checks.h"
#include "framework/files/combined_file.h"
#include "framework/files/files.h"
#include "framework/utilities/utilities.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "gamedata/saves/save_area.h"
#include "platform/files.h"
#include "platform/transcript.h"
#include "world/checks/game_digest.h"
#include "world/game/game.h"
#include "world/game/saves/game_load.h"
#include "world/game/saves/game_save.h"
#include "world/objects/object_list_support.h"
#include "world/zoom/zoom_encounter.h"

namespace {

const std::string kPrefix = "save round trip: ";
// A save's file is far below this; a larger one is a failure of its own.
constexpr size_t kFileLimit = 64u << 20;
// A save's directories lie one level deep at most; a bound costs nothing.
constexpr int kDepthLimit = 8;

using CSaveFiles = std::map<std::string, std::string>;  // relative path -> bytes

int ReadTree(const plat::NativePath& directory, const std::string& relative, int depth, CSaveFiles* files,
             std::vector<std::string>* failures) {
  std::vector<plat::DirEntry> entries;
  if (!plat::ListDir(directory, &entries)) {
    failures->push_back(kPrefix + std::string("cannot list ") + directory.text);
    return 0;
  }
  for (const plat::DirEntry& entry : entries) {
    const plat::NativePath path = plat::JoinNative(directory, entry.name);
    const std::string name = relative.empty() ? entry.name : relative + "/" + entry.name;
    if (entry.isDirectory) {
      if (depth >= kDepthLimit || !ReadTree(path, name, depth + 1, files, failures)) return 0;
      continue;
    }
    std::string bytes;
    if (!plat::ReadFileBytes(path, &bytes, kFileLimit)) {
      failures->push_back(kPrefix + name + ": cannot be read back");
      return 0;
    }
    (*files)[name] = std::move(bytes);
  }
  return 1;
}

// A line of a file for a message: at most 160 characters, controls shown as '?'.
std::string Shown(const std::string& bytes, size_t start) {
  std::string line;
  for (size_t i = start; i < bytes.size() && bytes[i] != '\n' && line.size() < 160; ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);  // narrow: a character of a text
    if (c != '\r') line += c < 32 || c > 126 ? '?' : static_cast<char>(c);  // narrow: a character of a text
  }
  return line;
}

std::string FirstDifference(const std::string& name, const std::string& first, const std::string& second) {
  size_t at = 0;
  while (at < first.size() && at < second.size() && first[at] == second[at]) ++at;
  size_t lineStart = at;
  while (lineStart > 0 && first[lineStart - 1] != '\n') --lineStart;
  int line = 1;
  for (size_t i = 0; i < lineStart; ++i) line += first[i] == '\n';
  return kPrefix + name + ": the save made after the load differs at line " + std::to_string(line) + " (byte " +
         std::to_string(at) + "): \"" + Shown(first, lineStart) + "\" was saved, \"" + Shown(second, lineStart) +
         "\" after the load";
}

bool StartsWith(const std::string& line, const char* prefix) { return line.rfind(prefix, 0) == 0; }

std::string LineText(const std::string& line) {
  std::string text = line;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// A load holds every TEMPDEF creature of the map it enters off the map
// until a script makes its definition again, as the map's loader does on
// every entry: one that stood on the map when the game was saved is saved
// off the map (CSTATEOFF) after the load. The first save's file of that map,
// so changed, is what the second must be; the files of the maps the load
// does not enter (the overland map kept while a battle runs) stay as saved.
std::string HeldAsLoaded(const std::string& name, const std::string& bytes, uint16_t enteredMap) {
  const std::string base = name.substr(name.rfind('/') + 1);
  if (base != "map" + std::to_string(enteredMap) + ".dat") return bytes;
  std::vector<std::string> lines;
  for (size_t at = 0; at < bytes.size();) {
    const size_t end = bytes.find('\n', at);
    const size_t next = end == std::string::npos ? bytes.size() : end + 1;
    lines.push_back(bytes.substr(at, next - at));
    at = next;
  }
  std::string held;
  held.reserve(bytes.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    held += lines[i];
    if (!StartsWith(lines[i], "C: ")) continue;
    bool temporary = false, off = false;
    for (size_t j = i + 1; j < lines.size() && !StartsWith(lines[j], "C: ") && !StartsWith(lines[j], "END"); ++j) {
      temporary = temporary || LineText(lines[j]) == "TEMPDEF";
      off = off || LineText(lines[j]) == "CSTATEOFF";
    }
    if (temporary && !off) held += "CSTATEOFF\n";
  }
  return held;
}

void CompareSaves(const CSaveFiles& first, const CSaveFiles& second, uint16_t enteredMap,
                  std::vector<std::string>* failures) {
  for (const auto& [name, saved] : first) {
    auto other = second.find(name);
    if (other == second.end()) {
      failures->push_back(kPrefix + name + ": saved, but not saved again after the load");
      return;
    }
    const std::string bytes = HeldAsLoaded(name, saved, enteredMap);
    if (other->second != bytes) {
      failures->push_back(FirstDifference(name, bytes, other->second));
      return;
    }
  }
  for (const auto& [name, bytes] : second)
    if (!first.count(name)) {
      failures->push_back(kPrefix + name + ": saved after the load only");
      return;
    }
}

// The error lines printed while the check ran, each a failure of the step.
void TakeErrorLines(const char* step, std::vector<std::string>* lines, std::vector<std::string>* failures) {
  for (const std::string& line : *lines)
    if (line.rfind("ERROR", 0) == 0 || line.rfind("SCRIPT ERROR", 0) == 0 || line.rfind("WARNING", 0) == 0 ||
        line.rfind("The game could not be saved", 0) == 0)
      failures->push_back(kPrefix + step + " printed \"" + line + "\"");
  lines->clear();
}

// A scratch copy of the running save, made empty first.
int MakeScratch(const std::string& running, const std::string& scratch, std::vector<std::string>* failures) {
  if (FileExists(scratch.c_str()) && !ADeleteDir(scratch.c_str())) {
    failures->push_back(kPrefix + "cannot clear " + scratch);
    return 0;
  }
  if (!MakeDir(scratch.c_str()) || (plat::IsDirectory(running.c_str()) && !ACopyDir(running.c_str(), scratch.c_str()))) {
    failures->push_back(kPrefix + "cannot copy " + running + " to " + scratch);
    return 0;
  }
  return 1;
}

// The game saved through a stage over the scratch directory, its files read
// to *files; with load, the game is then loaded from them while the stage
// still names the scratch directory as the running save.
// With a kept directory given, the save's files are copied there before
// the load (the stage's directory goes with the stage).
int SaveInto(CGame* game, const std::string& scratch, const char* step, int load, CSaveFiles* files,
             std::vector<std::string>* lines, std::vector<std::string>* failures, const std::string& kept = "") {
  CSaveStage stage;
  if (!stage.BeginWith(game->dataSet, scratch)) {
    failures->push_back(kPrefix + "cannot open a stage over " + scratch);
    return 0;
  }
  const int saved = SaveGame(game);
  TakeErrorLines(step, lines, failures);
  if (!saved) {
    failures->push_back(kPrefix + step + " failed");
    return 0;
  }
  if (!ReadTree(plat::ToNative(scratch.c_str()), "", 0, files, failures)) return 0;
  if (!kept.empty() && !MakeScratch(scratch, kept, failures)) return 0;
  if (!load) return 1;
  const int loaded = LoadSavedGameState(game, nullptr);
  TakeErrorLines("the load", lines, failures);
  if (!loaded) failures->push_back(kPrefix + "the save does not load");
  return loaded;
}

// A creature of the map still bound to a definition a script deleted: the
// definition stays with it until the map's next set-up and is in no file,
// so no save holds it, and a load, itself a set-up, holds the creature off
// the map with its message (the map's next set-up removes it in any case).
bool HoldsDeletedDefinition(const CGame* game) {
  for (int position = 1; game->creatures && position <= game->creatures->GetSize(); ++position) {
    const auto* creature = ObjectAt<CGCreature>(game->creatures, position);
    if (creature && creature->def && !(creature->flags2 & kCreatureOwnsDef) &&
        !DefinitionByID<CGCreatureDef>(game->creatureDefs, creature->defID))
      return true;
  }
  return false;
}

// What the game held before its save and holds after a load of it: the
// same, or one failure naming the path and the first difference.
void CompareDigests(const CGameDigest& before, const CGame* game, const char* path,
                    std::vector<std::string>* failures) {
  const std::string difference = FirstDigestDifference(before, TakeGameDigest(game));
  if (!difference.empty()) failures->push_back(kPrefix + path + " gives back another game: " + difference);
}

// The first save loaded again as a player loads a named save: from its
// directory (copied aside, then put in place of the running save), and
// packed into one file and unpacked. The running save is put back after
// each, for the check makes no save of the player's.
void CheckNamedLoads(CGame* game, const std::string& running, const std::string& named, const CGameDigest& before,
                     std::vector<std::string>* lines, std::vector<std::string>* failures) {
  const std::string kept = running + ".check-kept.tmp", packed = running + ".check.cf.tmp";
  for (const int pack : {0, 1}) {
    if (!MakeScratch(running, kept, failures)) return;
    std::string from = named;
    if (pack) {
      if (FileExists(packed.c_str())) plat::RemoveFile(packed.c_str());
      const int combined = CFCombineDirFiles(named.c_str(), packed.c_str(), running.c_str());
      TakeErrorLines("the packing of the save", lines, failures);
      if (!combined || SetupLoadFromArchive(packed.c_str(), game->dataSet) != LoadSetup::kUnpacked) {
        TakeErrorLines("the unpacking of the save", lines, failures);
        failures->push_back(kPrefix + "the save packed into one file does not unpack");
        return;
      }
      from = FormatLoadDir(game->dataSet);
    }
    const int loaded = LoadSavedGameState(game, from.c_str());
    TakeErrorLines(pack ? "the load of the packed save" : "the load of the named save", lines, failures);
    if (!loaded) failures->push_back(kPrefix + (pack ? "the packed save" : "the named save") + " does not load");
    else CompareDigests(before, game, pack ? "the packed save's load" : "the named save's load", failures);
    if (FileExists(packed.c_str())) plat::RemoveFile(packed.c_str());
    // The running save as it was before the load took its place.
    if (!ReplaceSaveDir(kept.c_str(), running.c_str(), "the save round trip")) {
      TakeErrorLines("putting the running save back", lines, failures);
      failures->push_back(kPrefix + "cannot put " + running + " back");
      return;
    }
    if (!failures->empty()) return;
  }
}

}  // namespace

std::vector<std::string> CheckSaveRoundTrip(CGame* game) {
  std::vector<std::string> failures;
  // The game saves no split party, no battle (its field would load as a
  // plain map, the parked vehicle lost) and no field built on the spot;
  // nor can a save hold a definition a script deleted under its creatures.
  if (!game || !game->map || !game->mapGameData || !game->activeChar || game->splitSlot != 0 ||
      (game->mapBits & kMapBitBattle) || !CanSaveCurrentMap(game) || HoldsDeletedDefinition(game))
    return failures;
  const std::string running = FormatDefaultSaveDir(game->dataSet);
  const std::string firstDir = running + ".check1.tmp", secondDir = running + ".check2.tmp";
  const std::string namedDir = running + ".check-named.tmp";
  if (!VerifyCreateBaseDirs()) {
    failures.push_back(kPrefix + "no save area");
    return failures;
  }
  // Nothing of it reaches the transcript; the lines are looked at instead.
  std::vector<std::string> lines;
  plat::TranscriptCapture(&lines);
  const uint8_t playing = game->playing, cheatMode = game->cheatMode;
  const uint16_t entered = game->map->id;  // the map the load goes back to
  CSaveFiles first, second;
  const CGameDigest before = TakeGameDigest(game);
  if (MakeScratch(running, firstDir, &failures) && MakeScratch(running, secondDir, &failures) &&
      SaveInto(game, firstDir, "the first save", 1, &first, &lines, &failures, namedDir)) {
    CompareDigests(before, game, "the running save's load", &failures);
    if (failures.empty() && SaveInto(game, secondDir, "the save after the load", 0, &second, &lines, &failures))
      CompareSaves(first, second, entered, &failures);
    if (failures.empty()) CheckNamedLoads(game, running, namedDir, before, &lines, &failures);
  }
  // What a load does not set, the game keeps as it was.
  game->playing = playing;
  game->cheatMode = cheatMode;
  plat::TranscriptCapture(nullptr);
  for (const std::string* directory : {&firstDir, &secondDir, &namedDir})
    if (FileExists(directory->c_str()) && !ADeleteDir(directory->c_str()))
      failures.push_back(kPrefix + "cannot delete " + *directory);
  return failures;
}

std::vector<std::string> CheckGameAndSave(CGame* game, const CStateCheckOptions& options) {
  std::vector<std::string> failures = CheckGameState(game, options);
  // A command in progress holds objects a load would replace.
  if (!game || !game->playing || IsInNestedWait()) return failures;
  const std::vector<std::string> saved = CheckSaveRoundTrip(game);
  failures.insert(failures.end(), saved.begin(), saved.end());
  if (!saved.empty()) return failures;
  const std::vector<std::string> before = failures;
  for (const std::string& failure : CheckGameState(game, options))
    if (std::find(before.begin(), before.end(), failure) == before.end())
      failures.push_back("after the save round trip: " + failure);
  return failures;
}
