// Named saves: the running game's directory copied under a name (or packed
// into one combined file with CFSAVE), and a named save loaded in its place.
// Neither ever leaves the player without a whole save: a copy is made under
// a temporary name and put in place only when it is complete, and a named
// save is loaded from a copy that replaces the running save only once the
// load is complete.
#include <string>

#include "framework/files/files.h"
#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/objects.h"
#include "gamedata/saves/save_area.h"
#include "platform/save_sync.h"
#include "platform/system_errors.h"
#include "world/game/game.h"
#include "world/game/saves/game_save.h"
#include "world/party/party_map.h"
#include "world/turns/turn_cycle.h"

namespace {

// Beside the named save while its new copy is written; a save name never
// ends in ".tmp", so it cannot be a save of its own.
constexpr const char* kCopySuffix = ".save.tmp";

int RemoveDir(const std::string& directory) {
  return !FileExists(directory.c_str()) || ADeleteDir(directory.c_str());
}

int HasCFExtension(const std::string& path) {
  const char* extension = GetFileExtension(path.c_str() + path.find_last_of('\\') + 1);
  return extension && (extension[0] == 'c' || extension[0] == 'C') && (extension[1] == 'f' || extension[1] == 'F') &&
         extension[2] == 0;
}

// The running save (written at from) copied to target through a temporary
// directory; messages name it as the player knows it. 1 / 0.
int CopyRunningSave(const std::string& from, const std::string& running, const std::string& target) {
  const std::string copy = target + kCopySuffix;
  std::string why;
  if (!RemoveDir(copy)) why = "Could not delete " + copy + ": " + plat::ErrorText(plat::LastError());
  if (!why.empty() || !CopySaveFiles(from.c_str(), copy.c_str(), SaveCopy::kWrite, running.c_str(), "SaveNamedGame", &why)) {
    // One line: the copy's own text, with why it failed.
    TDPrintLine("ERROR (SaveNamedGame): Could not copy directory %s to %s: %s", running.c_str(), target.c_str(),
                why.c_str());
    const plat::CKeepLastError reason;
    RemoveDir(copy);
    return 0;
  }
  if (!ReplaceSaveDir(copy.c_str(), target.c_str(), "SaveNamedGame")) {
    const plat::CKeepLastError reason;
    RemoveDir(copy);
    return 0;
  }
  return 1;
}

}  // namespace

NamedSaveResult CGame::SaveNamedGame() {
  const char* refusal = nullptr;
  if (IsSaveRefusedHere(this)) refusal = "NOT HERE!";
  else if (splitSlot != 0) refusal = "NOT WHEN PARTY SPLIT!";
  else if (closestTarget && IsDangerNearby(this, 0)) refusal = "NOT WHEN DANGER NEARBY!";
  if (refusal) {
    TDPrintLine("%s", refusal);
    PromptCommand(this);
    return NamedSaveResult::kNotSaved;
  }
  std::string target;
  if (!PromptSaveName(&target, &saveName)) {
    PromptCommand(this);
    return NamedSaveResult::kNotSaved;
  }
  if (combinedSaves && !HasCFExtension(target)) target += ".cf";
  // A save of the name in either form is the save the name loads: the new
  // one replaces it whole, and nothing else (an input of the run, a file
  // that is no save) is replaced, or asked about, as if it were one.
  const NamedSaveSlot slot = FindNamedSaveSlot(target.c_str(), combinedSaves);
  if (!slot.fault.empty()) {
    TDPrintLine("Will not write %s: %s", target.c_str(), slot.fault.c_str());
    PromptCommand(this);
    return NamedSaveResult::kNotSaved;
  }
  if (slot.exists) {
    TDPrint("Save exists, overwrite? ");
    if (!AskYesNo()) {
      PromptCommand(this);
      return NamedSaveResult::kNotSaved;
    }
  }
  // The save is staged and the named copy made from the stage. A game that
  // ended in the party's death is saved under the name only: the running
  // save keeps the game before it, which the end menu's restart loads.
  const std::string running = FormatDefaultSaveDir(dataSet);
  CSaveStage stage;
  StartSaveReport();
  if (!stage.Begin(dataSet)) ReportGameNotSaved();  // SaveGame says why itself
  if (!stage.IsOpen() || !SaveGame(this)) {
    TDPrintLine("ERROR (SaveNamedGame): Could not save game");
    PromptCommand(this);
    return NamedSaveResult::kFailed;
  }
  const int partyDead = activeChar && activeChar->body && activeChar->body->hp <= 0;
  const std::string staged = FormatDefaultSaveDir(dataSet);
  // The named save is no file of the stage, whose syncs wait for its
  // commit (and a dead party's stage is never committed): it is on the disk
  // before it is renamed into place.
  int named = 0;
  {
    plat::CSyncEachFile synced;
    // The packer writes beside the archive and renames only a whole file.
    if (combinedSaves) {
      named = PackSaveFiles(staged.c_str(), target.c_str(), running.c_str(), "SaveNamedGame");
      if (!named) TDPrintLine("ERROR (SaveNamedGame): Failed to combine %s to %s", running.c_str(), target.c_str());
    } else {
      named = CopyRunningSave(staged, running, target);
    }
  }
  // The save of the name in the other form would be found in its place.
  if (named && !RemoveOtherSaves(slot.others, "SaveNamedGame")) named = 0;
  if (!named) {
    ReportGameNotSaved();
    PromptCommand(this);
    return NamedSaveResult::kFailed;
  }
  if (partyDead) stage.Drop();
  else if (!stage.Commit("SaveNamedGame")) {
    ReportGameNotSaved();
    PromptCommand(this);
    return NamedSaveResult::kFailed;
  }
  if (!loadedSaveName) SetLoadedSaveName(saveName);
  PromptCommand(this);
  return NamedSaveResult::kSaved;
}

int CGame::LoadNamedGame(const char* path) {
  if (!path) return 0;
  const std::string running = FormatDefaultSaveDir(dataSet);
  const std::string copy = FormatLoadDir(dataSet);
  // A combined file was unpacked there already; a directory save is copied,
  // held to what a combined file may hold.
  if (copy != path) {
    std::string why;
    if (!RemoveDir(copy)) why = "Could not delete " + copy + ": " + plat::ErrorText(plat::LastError());
    if (why.empty() && CopySaveFiles(path, copy.c_str(), SaveCopy::kRead, path, "LoadNamedGame", &why) &&
        !FileExists(copy.c_str()))
      why = "No file in " + std::string(path);
    if (!why.empty()) {
      TDPrintLine("ERROR (LoadNamedGame): Could not copy directory %s to %s: %s", path, running.c_str(), why.c_str());
      RemoveDir(copy);
      return 0;
    }
  }
  return LoadGameInPlace(copy, "LoadNamedGame");
}

int CGame::LoadGameInPlace(const std::string& directory, const char* caller) {
  CSaveStage stage;
  if (!stage.BeginWith(dataSet, directory)) {
    RemoveDir(directory);
    return 0;
  }
  if (!LoadCurrentGame()) return 0;
  return stage.Commit(caller);
}

int CGame::LoadGameFrom(const char* path) { return path ? LoadNamedGame(path) : LoadCurrentGame(); }
