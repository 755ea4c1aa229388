/*
 * Runs the console dialogues that save a character to a file or load one from it. Each entry point
 * checks its arguments and the scenario's ID first, then the save and load dialogues ask for a
 * name again and again until the player gives up or an attempt ends the loop. Both turn the name
 * into a path in the same way, so a name typed for loading finds the file saved under it. The ID
 * written with a save is compared on loading, which ties a character to its scenario. Creation
 * hands its new character on to the save dialogue.
 */
#include "world/party/character_files.h"

#include <cstring>

#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "gamedata/saves/character_file.h"
#include "gamedata/saves/save_area.h"
#include "world/game/game.h"
#include "world/party/creation/character_creation.h"
#include "world/party/pc_loading.h"
#include "world/party/stats/stats_pages.h"

namespace {

// A game and the caller's argument, and a scenario that names itself
// (character files carry its SCENARIOID); else the reason and 0.
int CanUseCharacterFiles(const CGame* game, const void* argument, const char* caller) {
  if (!game || !argument) {
    TDPrintLine("ERROR (%s): Missing param(s)", caller);
    return 0;
  }
  if (game->scenarioID && *game->scenarioID) return 1;
  TDPrintLine("This scenario does not allow this option (scenario missing required setup)");
  return 0;
}

// "(Return to cancel)", "File? " and the name typed into *typed, its path in
// the saves root into *path: a usable name, refused (said why), or cancelled.
enum class [[nodiscard]] FileNameAnswer { kCancelled, kUsable, kRefused };
FileNameAnswer AskFileName(std::string* typed, std::string* path) {
  TDPrintLine("(Return to cancel)");
  TDPrint("File? ");
  // A null answer is treated like an empty line, and both cancel.
  const char* text = TDEditString(0);
  *typed = text ? text : "";
  if (typed->empty()) return FileNameAnswer::kCancelled;
  return MakeCharacterFilePath(typed->c_str(), path) ? FileNameAnswer::kUsable : FileNameAnswer::kRefused;
}

// The record itself must not be null; UILoadChar tests that before it asks here.
int IsUsableCharacter(const CGPC* pc) { return pc->body && pc->body->def && pc->body->def->hpMax > 0; }

}  // namespace

int MakeCharacterFilePath(const char* typed, std::string* path) {
  std::string name = TrimTypedFileName(typed);
  if (!CheckSaveAreaFileName(name.c_str())) return 0;  // before ".dat" could hide a name of blanks
  // "hero" becomes "hero.dat", while "hero.chr" keeps its own ending.
  if (!strchr(name.c_str(), '.')) name += ".dat";
  // The name with its ending is the one that reaches the disk, so it has to pass the check as
  // well.
  if (!CheckSaveAreaFileName(name.c_str())) return 0;
  *path = std::string(GetSaveDir()) + "\\" + name;
  return 1;
}

int UISaveChar(CGame* game, CGPC* pc) {
  if (!CanUseCharacterFiles(game, pc, "UISaveChar")) return 0;
  for (;;) {
    std::string typed, path;
    const FileNameAnswer asked = AskFileName(&typed, &path);
    if (asked == FileNameAnswer::kCancelled) return 1;
    if (asked == FileNameAnswer::kRefused || !CheckTypedNameReplacesNoSave(path.c_str())) continue;
    if (FileExists(path.c_str())) {
      TDPrintLine("Save to: %s", path.c_str());
      TDPrint("File exists, overwrite? ");
      // A no leads back to the name prompt, not out of the dialogue.
      if (!AskYesNo()) continue;
    }
    // A failed write ends the dialogue with 0, unlike a refused name, which is asked for again.
    if (!SavePC(pc, path.c_str(), game->scenarioID)) return 0;
    if (path != typed) TDPrintLine("%s", path.c_str());
    TDPrintLine("Done");
    return 1;
  }
}

int UILoadChar(CGame* game, CGPC** holder) {
  if (!CanUseCharacterFiles(game, holder, "UILoadChar")) return 0;
  for (;;) {
    std::string typed, path;
    const FileNameAnswer asked = AskFileName(&typed, &path);
    if (asked == FileNameAnswer::kCancelled) return 1;
    if (asked == FileNameAnswer::kRefused) {
      PressAnyKey();
      continue;
    }
    if (!FileExists(path.c_str())) {
      TDPrintLine("File does not exist");
      PressAnyKey();
      continue;
    }
    std::string scenarioID;
    // The character stays in a local pointer until it has passed the tests below, so *holder is
    // untouched when the player cancels or a file is refused.
    CGPC* pc = LoadPCAside(game, path.c_str(), &scenarioID);
    const char* fault = nullptr;
    // The order matters: the first fault found is the one reported, and the null test keeps
    // IsUsableCharacter from reading a missing record.
    if (!pc) fault = "ERROR: Failed to load";
    else if (!IsUsableCharacter(pc)) fault = "ERROR: Invalid character";
    else if (scenarioID != game->scenarioID) fault = "ERROR: Scenario mismatch of character";
    if (fault) {
      // pc is null after a failed load, and deleting null does nothing.
      delete pc;
      TDPrintLine("%s", fault);
      PressAnyKey();
      continue;
    }
    *holder = pc;
    return 1;
  }
}

CharacterCreation UICreateAndSaveChar(CGame* game, CGPC** out) {
  if (!game || !out) return CharacterCreation::kFailed;
  // Tested before creation starts, so nobody works through the menus for a character that this
  // scenario could not save.
  if (!CanUseCharacterFiles(game, out, "UICreateAndSaveChar")) return CharacterCreation::kFailed;
  CGPC* made = nullptr;
  const CharacterCreation created = CreateCharacter(game, &made);
  if (created != CharacterCreation::kDone) return created;
  TDPrintLine("Save %s:", GetPCName(made));
  // The result is not looked at: the new character goes to the caller even when the player cancels
  // the saving.
  UISaveChar(game, made);
  *out = made;
  return CharacterCreation::kDone;
}
